// The channel choices of data analysis: "Data Analysis" (Csel_da_ch) and "Transformation" (CSelReoriCh).
#pragma once

#include <array>
#include <wx/dialog.h>

class wxCommandEvent;
class wxRadioButton;

// A column of channel radios under a group title, with OK and CANCEL; the choice is the channel of the
// checked radio (1 when the dialog opens).
class ChannelChoiceDialog : public wxDialog {
public:
    enum {
        IDC_CHANNEL1_RADIO = 1079,
        IDC_CHANNEL2_RADIO = 1080,
        IDC_CHANNEL3_RADIO = 1153,
        IDC_CHANNEL4_RADIO = 1268,
        IDC_DIGITAL2_RADIO = 1275,
    };

    int m_nChoice = 1;

    bool TransferDataToWindow() override;
    // The radio of choice 1 to 5; nullptr where the dialog has none.
    wxRadioButton* Radio(int choice) const;

protected:
    // withDigital: a fifth radio "Digital Channel 2", hidden.
    ChannelChoiceDialog(wxWindow* parent, const char* caption, const char* group, bool withDigital);

private:
    void OnChannelRadio(wxCommandEvent& event);
    std::array<wxRadioButton*, 5> m_pRadios{};
};

// "Data Analysis" (template 245): the channel that analysis mode takes as its original data.
class Csel_da_ch : public ChannelChoiceDialog {
public:
    enum { IDD = 245 };
    explicit Csel_da_ch(wxWindow* parent);
};

// "Transformation" (template 277): the channel a re-orientation works on.
class CSelReoriCh : public ChannelChoiceDialog {
public:
    enum { IDD = 277 };
    explicit CSelReoriCh(wxWindow* parent);
};
