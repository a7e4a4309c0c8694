// The "View Data" dialog of the A and B views: which channels (1 to 6) are shown as A and as B.
#include "shell/dialogs/channel_pair_dialog.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "platform/dialog_buttons.h"
#include "platform/wx_services.h"
#include "shell/dialogs/tool_dialog_support.h"

namespace {

// Shows two columns of six radio buttons and keeps the chosen channel numbers in m_nChannelA and
// m_nChannelB. The caller sets these, the title and m_bProcessedChannels before opening, and
// OnInitDialog brings the controls into line. A click writes its number at once, before OK, so the
// caller must check the dialog's result before using the members. Captions are indexed by channel
// minus one.
constexpr const char* kChannelCaptions[6] = {"Channel 1",
                                             "Channel 2",
                                             "Channel 3",
                                             "Channel 4 (Processed Data)",
                                             "Channel 5 (Processed Data)",
                                             "Channel 6 (Processed Data)"};

}  // namespace

DlgTestData::DlgTestData(wxWindow* parent) : wxDialog(parent, wxID_ANY, "View Data") {
    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    auto makeGroup = [this, groups](const char* caption, const std::array<int, 6>& ids,
                                    std::array<wxRadioButton*, 6>& radios, int* choice) {
        auto* group = new wxStaticBoxSizer(wxVERTICAL, this, caption);
        for (size_t k = 0; k < 6; ++k) {
            // Only the first radio of a column starts a group, so A and B are independent and may
            // show the same channel.
            radios[k] = new wxRadioButton(group->GetStaticBox(), ids[k], kChannelCaptions[k], wxDefaultPosition,
                                          wxDefaultSize, k == 0 ? wxRB_GROUP : 0);
            group->Add(radios[k], 0, wxALL, 4);
            const int channel = static_cast<int>(k) + 1;
            radios[k]->Bind(wxEVT_RADIOBUTTON, [choice, channel](wxCommandEvent&) { *choice = channel; });
        }
        groups->Add(group, 1, wxEXPAND | wxALL, 8);
    };
    makeGroup("Channel A", kChannelARadios, m_pRadioA, &m_nChannelA);
    makeGroup("Channel B", kChannelBRadios, m_pRadioB, &m_nChannelB);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(groups, 0, wxEXPAND);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OnInitDialog();
        // Skip lets the standard initialisation of wxDialog run as well.
        event.Skip();
    });
}

// Gives null when the id belongs to no radio button of this dialog.
wxRadioButton* DlgTestData::Radio(int id) const { return dynamic_cast<wxRadioButton*>(FindWindow(id)); }

void DlgTestData::OnInitDialog() {
    SetTitle(platform::ToWx(m_strTitle));
    // 1 to 5 check their own radio; any other choice shows "Channel 6 (Processed Data)" checked.
    auto check = [](std::array<wxRadioButton*, 6>& radios, int choice) {
        const size_t k = choice >= 1 && choice <= 5 ? static_cast<size_t>(choice - 1) : 5;
        radios[k]->SetValue(true);
    };
    // SetValue raises no radio event, so the member keeps its number until a click: 0 is shown as
    // channel 6 but stays 0.
    check(m_pRadioB, m_nChannelB);
    check(m_pRadioA, m_nChannelA);
    // Indexes 3 to 5 are channels 4 to 6. Disabling them does not move a selection already there.
    for (size_t k = 3; k < 6; ++k) {
        m_pRadioB[k]->Enable(m_bProcessedChannels);
        m_pRadioA[k]->Enable(m_bProcessedChannels);
    }
}
