// The generator set-up, harmonics, playback and manual-input dialogs.
#pragma once

#include <array>
#include <string>
#include <wx/dialog.h>

#include "state/file_state.h"

class wxChoice;
class wxRadioButton;
class wxScrollBar;
class wxScrollEvent;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

// Template 306, "Generator Settings": a tone or pulse and its loudness for the control panel's button.
class CGeneratorSetup : public wxDialog {
public:
    enum { IDD = 306, IDC_SIGNAL = 1176, IDC_LOUDNESS = 1102, IDC_LOUDNESS_BAR = 1195 };
    explicit CGeneratorSetup(wxWindow* parent);

    std::string m_strChoice;  // the chosen text
    int m_nLoudness = 0;      // percent
    int m_nPulse = 0;         // results of OK
    int m_nFrequency = 0;

    int ShowModal() override;
    bool OnInitDialog();
    void OnOK(wxCommandEvent& event);
    // The loudness edit changed: limited to 0 to 100, the bar follows.
    void OnLoudnessChanged();
    void OnLoudnessScroll(wxScrollEvent& event);

    wxTextCtrl* LoudnessEdit() const { return m_pLoudness; }
    wxScrollBar* LoudnessBar() const { return m_pBar; }
    wxChoice* SignalChoice() const { return m_pSignal; }

private:
    wxChoice* m_pSignal = nullptr;
    wxTextCtrl* m_pLoudness = nullptr;
    wxScrollBar* m_pBar = nullptr;
};

// Template 169, "Harmonics Generator": the modeless panel of the harmonics mode. It holds the
// fundamental and the six amplitudes in the files' harmonic settings, which the generator reads on every refill.
class CHarmonic : public wxDialog {
public:
    enum {
        IDD = 169,
        IDC_FUNDAMENTAL = 1088,
        IDC_HARMONIC2 = 1083,  // to 1087: harmonics 2 to 6
        IDC_SLIDER1 = 1053,    // to 1058: amplitudes of harmonics 1 to 6
        IDC_LABEL1 = 1101,     // to 1106: the sliders' values
        IDC_BACK = 1061,
    };
    CHarmonic(wxWindow* parent, FileState& files);

    // Shows the harmonic settings in the panel.
    void ShowSettings();
    // The fundamental edit changed: a value outside 0 to 1500 gets the range message; 0 or less
    // becomes 1, above 1500 becomes 1500; the harmonics follow.
    void OnFundamentalChanged();
    void OnSliderMoved(int harmonic);

    wxTextCtrl* FundamentalEdit() const { return m_pFundamental; }
    wxTextCtrl* HarmonicEdit(int harmonic) const { return m_pHarmonics[static_cast<size_t>(harmonic - 2)]; }
    wxSlider* Slider(int harmonic) const { return m_pSliders[static_cast<size_t>(harmonic - 1)]; }
    wxStaticText* SliderLabel(int harmonic) const { return m_pLabels[static_cast<size_t>(harmonic - 1)]; }

private:
    FileState& m_Files;
    wxTextCtrl* m_pFundamental = nullptr;
    std::array<wxTextCtrl*, 5> m_pHarmonics{};
    std::array<wxSlider*, 6> m_pSliders{};
    std::array<wxStaticText*, 6> m_pLabels{};
};

// Template 225, "Playback Options": which channel to play and how loud.
class Cplayback : public wxDialog {
public:
    enum {
        IDD = 225,
        IDC_CHANNEL1 = 1079,
        IDC_CHANNEL2 = 1080,
        IDC_CHANNEL3 = 1153,
        IDC_CHANNEL4 = 1268,
        IDC_NORMAL = 1155,
        IDC_AUTO_AMPLIFY = 1156,
    };
    explicit Cplayback(wxWindow* parent);

    int m_nPlay = 1;              // 1: nothing plays (the PLAY form)
    int m_nChannel = 1;           // 1 to 4
    int m_nVolumeMode = 0;        // 0 normal, 1 auto amplify
    int m_nChannelsWithData = 0;  // 0 to 3

    int ShowModal() override;
    bool OnInitDialog();
    void OnOK(wxCommandEvent& event);
    wxRadioButton* ChannelRadio(int channel) const { return m_pChannels[static_cast<size_t>(channel - 1)]; }
    wxRadioButton* VolumeRadio(int mode) const { return mode ? m_pAutoAmplify : m_pNormal; }

private:
    std::array<wxRadioButton*, 4> m_pChannels{};
    wxRadioButton* m_pNormal = nullptr;
    wxRadioButton* m_pAutoAmplify = nullptr;
};

// Template 274, "Input data": readings of channels 1 to 3 typed in during manual sampling.
class CInputData : public wxDialog {
public:
    enum { IDD = 274, IDC_CH1 = 1184, IDC_CH2 = 1185, IDC_CH3 = 1186, IDC_UNIT1 = 1106 };
    explicit CInputData(wxWindow* parent);

    std::array<double, 3> m_dValues{};
    std::array<std::string, 3> m_strUnits;

    int ShowModal() override;
    // A value that is not a number gets the data exchange's message and the dialog stays open.
    void OnOK(wxCommandEvent& event);
    wxTextCtrl* ValueEdit(int channel) const { return m_pValues[static_cast<size_t>(channel - 1)]; }

private:
    std::array<wxTextCtrl*, 3> m_pValues{};
    std::array<wxStaticText*, 3> m_pUnits{};
};
