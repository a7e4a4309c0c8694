// "Open Special": the channel to take from a data file that holds data on more than one channel.
#pragma once

#include <array>
#include <string>
#include <wx/dialog.h>

class wxCommandEvent;
class wxRadioButton;
class wxTextCtrl;

// The recording's duration as the dialog shows it: seconds up to 30 s, then minutes, hours, days.
std::string DataDurationText(int seconds);

class Cselectch : public wxDialog {
public:
    enum {
        IDD = 242,
        IDC_DURATION_TEXT = 1123,
        IDC_CHANNEL1_RADIO = 1184,
        IDC_CHANNEL2_RADIO = 1185,
        IDC_CHANNEL3_RADIO = 1186,
        IDC_CHANNEL1_NAME = 1187,
        IDC_CHANNEL2_NAME = 1188,
        IDC_CHANNEL3_NAME = 1189,
        IDC_FILE_NAME = 1190,
        IDC_CHANNEL4_RADIO = 1191,
        IDC_CHANNEL4_NAME = 1192,
    };

    explicit Cselectch(wxWindow* parent);

    int m_nSelectedChannel = 1;  // 1 to 4; channel 1 when the dialog opens
    int m_nDuration = 0;         // seconds, set by the caller
    std::string m_strFileName;
    std::array<std::string, 4> m_strChannelNames;  // Windows-1252 bytes

    bool TransferDataToWindow() override;
    wxRadioButton* Radio(int channel) const;

private:
    void OnChannelRadio(wxCommandEvent& event);
    std::array<wxRadioButton*, 4> m_pRadios{};
    std::array<wxTextCtrl*, 4> m_pNames{};
    wxTextCtrl* m_pFileName = nullptr;
    wxTextCtrl* m_pDuration = nullptr;
};
