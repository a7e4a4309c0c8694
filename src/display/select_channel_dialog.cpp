// "Open Special": the channel to take from a data file that holds data on more than one channel.
#include "display/select_channel_dialog.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/dialog_buttons.h"
#include "platform/wx_services.h"

// The limits are inclusive, and integer division drops the remainder: 1800 reads "30 min", 7300
// reads "2 hour" and 200000 reads "2 day".
std::string DataDurationText(int seconds) {
    if (seconds <= 30) return "Data Duration = " + std::to_string(seconds) + " sec";
    if (seconds <= 1800) return "Data Duration = " + std::to_string(seconds / 60) + " min";
    if (seconds <= 36000) return "Data Duration = " + std::to_string(seconds / 3600) + " hour";
    return "Data Duration = " + std::to_string(seconds / 86400) + " day";
}

Cselectch::Cselectch(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Open Special") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(new wxStaticText(this, wxID_ANY, "Selected File:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pFileName = new wxTextCtrl(this, IDC_FILE_NAME, "", wxDefaultPosition, wxSize(300, -1), wxTE_READONLY);
    file->Add(m_pFileName, 1);
    sizer->Add(file, 0, wxEXPAND | wxALL, 10);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Please select a channel");
    // The ids are listed because they are not consecutive: channel 4's two ids come after the file
    // name's, so they cannot be computed from the channel number.
    const int radios[4] = {IDC_CHANNEL1_RADIO, IDC_CHANNEL2_RADIO, IDC_CHANNEL3_RADIO, IDC_CHANNEL4_RADIO};
    const int names[4] = {IDC_CHANNEL1_NAME, IDC_CHANNEL2_NAME, IDC_CHANNEL3_NAME, IDC_CHANNEL4_NAME};
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    for (int c = 0; c < 4; ++c) {
        // wxRB_GROUP on the first button alone starts one group, which makes the four exclude each
        // other. The static box is the parent, as wxStaticBoxSizer expects for controls inside it.
        m_pRadios[c] = new wxRadioButton(group->GetStaticBox(), radios[c], "Channel " + std::to_string(c + 1) + " -",
                                         wxDefaultPosition, wxDefaultSize, c == 0 ? wxRB_GROUP : 0);
        m_pNames[c] =
            new wxTextCtrl(group->GetStaticBox(), names[c], "", wxDefaultPosition, wxSize(240, -1), wxTE_READONLY);
        grid->Add(m_pRadios[c], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pNames[c], 1, wxEXPAND);
        m_pRadios[c]->Bind(wxEVT_RADIOBUTTON, &Cselectch::OnChannelRadio, this);
    }
    group->Add(grid, 1, wxEXPAND | wxALL, 6);
    sizer->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    m_pDuration = new wxTextCtrl(this, IDC_DURATION_TEXT, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    sizer->Add(m_pDuration, 0, wxEXPAND | wxALL, 10);

    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}

// wxWidgets calls this as the dialog initialises, so the caller must set the duration, file name
// and channel names before showing it. The selection goes back to 1 by hand to match the first
// button, because SetValue sends no radio event.
bool Cselectch::TransferDataToWindow() {
    m_pDuration->ChangeValue(DataDurationText(m_nDuration));
    m_nSelectedChannel = 1;
    m_pFileName->ChangeValue(platform::ToWx(m_strFileName));
    for (size_t c = 0; c < 4; ++c) m_pNames[c]->ChangeValue(platform::ToWx(m_strChannelNames[c]));
    m_pRadios[0]->SetValue(true);
    return true;
}

// Returns null for a channel outside 1 to 4, so callers must test the result.
wxRadioButton* Cselectch::Radio(int channel) const {
    return channel >= 1 && channel <= 4 ? m_pRadios[static_cast<size_t>(channel - 1)] : nullptr;
}

// Finds the channel by comparing ids. The member changes at the click and not at OK, so the
// dialog's result tells whether the choice counts.
void Cselectch::OnChannelRadio(wxCommandEvent& event) {
    for (int c = 0; c < 4; ++c)
        if (event.GetId() == m_pRadios[static_cast<size_t>(c)]->GetId()) m_nSelectedChannel = c + 1;
}
