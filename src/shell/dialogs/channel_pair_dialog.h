// The "View Data" dialog of the A and B views: which channels (1 to 6) are shown as A and as B.
#pragma once

#include <array>
#include <string>
#include <wx/dialog.h>

class wxRadioButton;

class DlgTestData : public wxDialog {
public:
    enum { IDD = 288 };
    // The radio buttons of the Channel B group (right) and of the Channel A group (left), channels 1 to 6.
    static constexpr std::array<int, 6> kChannelBRadios{1079, 1080, 1153, 1268, 1278, 1279};
    static constexpr std::array<int, 6> kChannelARadios{1275, 1082, 1154, 1277, 1280, 1281};

    explicit DlgTestData(wxWindow* parent);

    // Set by the caller before running it and read back after OK; a click sets its group's choice.
    int m_nChannelB = 0;
    int m_nChannelA = 0;
    std::string m_strTitle;
    // The processed channels 4 to 6 are offered only once the calculator has stored results.
    bool m_bProcessedChannels = false;

    wxRadioButton* Radio(int id) const;

private:
    void OnInitDialog();

    std::array<wxRadioButton*, 6> m_pRadioB{};
    std::array<wxRadioButton*, 6> m_pRadioA{};
};
