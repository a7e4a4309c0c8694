// The channel choices of data analysis: "Data Analysis" (Csel_da_ch) and "Transformation" (CSelReoriCh).
#include "shell/dialogs/analysis_dialogs.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "platform/dialog_buttons.h"

// Builds a column of channel radios and keeps the chosen channel as a number from 1 up. The two
// derived dialogs differ only in caption, group title and whether the fifth radio exists. Callers
// read m_nChoice, which is reset on opening and then follows the radio events.
ChannelChoiceDialog::ChannelChoiceDialog(wxWindow* parent, const char* caption, const char* group, bool withDigital)
    : wxDialog(parent, wxID_ANY, caption) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, group);
    struct Radio {
        int id;
        const char* text;
    };
    const Radio radios[5] = {{IDC_CHANNEL1_RADIO, "Channel 1"},
                             {IDC_CHANNEL2_RADIO, "Channel 2"},
                             {IDC_CHANNEL3_RADIO, "Channel 3"},
                             {IDC_CHANNEL4_RADIO, "Channel 4"},
                             {IDC_DIGITAL2_RADIO, "Digital Channel 2"}};
    const int count = withDigital ? 5 : 4;
    for (int k = 0; k < count; ++k) {
        // Only the first radio carries wxRB_GROUP; the ones after it join its group, so checking
        // one clears the others.
        auto* radio = new wxRadioButton(box->GetStaticBox(), radios[k].id, radios[k].text, wxDefaultPosition,
                                        wxDefaultSize, k == 0 ? wxRB_GROUP : 0);
        radio->Bind(wxEVT_RADIOBUTTON, &ChannelChoiceDialog::OnChannelRadio, this);
        box->Add(radio, 0, wxALL, 4);
        m_pRadios[static_cast<size_t>(k)] = radio;
    }
    // The hidden radio still sits in the array, so Radio(5) returns it here, while the dialog
    // without it returns null.
    if (withDigital) m_pRadios[4]->Hide();
    sizer->Add(box, 0, wxEXPAND | wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this, "OK", "CANCEL").row, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM,
               10);
    SetSizerAndFit(sizer);
}

// wxWidgets calls this when the dialog is initialised, so an earlier choice does not carry over.
// SetValue sends no radio event, which is why m_nChoice is set by hand.
bool ChannelChoiceDialog::TransferDataToWindow() {
    m_pRadios[0]->SetValue(true);
    m_nChoice = 1;
    return true;
}

wxRadioButton* ChannelChoiceDialog::Radio(int choice) const {
    return choice >= 1 && choice <= 5 ? m_pRadios[static_cast<size_t>(choice - 1)] : nullptr;
}

// Finds the sender by its id: the third radio, IDC_CHANNEL3_RADIO, gives choice 3. The null test
// is needed because the fifth slot may be empty.
void ChannelChoiceDialog::OnChannelRadio(wxCommandEvent& event) {
    for (size_t k = 0; k < m_pRadios.size(); ++k)
        if (m_pRadios[k] && event.GetId() == m_pRadios[k]->GetId()) m_nChoice = static_cast<int>(k) + 1;
}

Csel_da_ch::Csel_da_ch(wxWindow* parent)
    : ChannelChoiceDialog(parent, "Data Analysis", "Perform Data Analysis on", true) {}

CSelReoriCh::CSelReoriCh(wxWindow* parent)
    : ChannelChoiceDialog(parent, "Transformation", "Perform Transformation on", false) {}
