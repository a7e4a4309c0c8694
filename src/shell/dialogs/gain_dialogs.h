// The gain dialogs: the modeless "Gain Control" panel with four sliders on mixer lines, the "Gain Tuning"
// slider dialog of the guided tuning, and the chooser "Gain Tuning (Advanced)".
#pragma once

#include <array>
#include <functional>
#include <string>
#include <wx/dialog.h>

class wxButton;
class wxSlider;
class wxStaticText;

class CGaincontrol : public wxDialog {
public:
    enum {
        IDD = 210,
        IDC_GENERATOR_MASTER = 1117,
        IDC_GENERATOR_SLAVE = 1118,
        IDC_SCOPE_MASTER = 1119,
        IDC_SCOPE_SLAVE = 1120,
        IDC_CLOSE_BUTTON = 1001,
    };

    // onClose runs when the user closes the panel by its title bar: the menu item's own command.
    CGaincontrol(wxWindow* parent, std::function<void()> onClose);

    // Reads the four lines' levels and places the sliders.
    bool TransferDataToWindow() override;
    wxSlider* Slider(int id) const;
    // The recording destination has no volume of its own: its master slider stays at the top.
    bool NoRecordVolume() const { return m_bNoRecordVolume; }
    // The four levels read when the panel opened (1117 to 1120).
    const std::array<int, 4>& OpeningLevels() const { return m_OpeningLevels; }
    // A slider moved to a position, as the user moves it.
    void OnSliderMoved(int id, int position);

private:
    std::array<wxSlider*, 4> m_Sliders{};
    std::array<int, 4> m_OpeningLevels{};
    bool m_bNoRecordVolume = false;
    std::function<void()> m_OnClose;
};

class Cgainslider : public wxDialog {
public:
    enum {
        IDD = 246,
        IDC_GENERATOR_GAIN = 1203,
        IDC_SCOPE_GAIN = 1204,
        IDC_INSTRUCTIONS = 1196,
        IDC_EXAMPLES = 1061,
    };

    explicit Cgainslider(wxWindow* parent);

    int m_nMode = 0;            // 1 to 4
    int m_nGeneratorStart = 0;  // start levels, percent
    int m_nScopeStart = 0;
    int m_nFirstResult = 0;  // results after OK, percent
    int m_nSecondResult = 0;
    std::string m_strText;  // the instructions (Windows-1252)

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxSlider* GeneratorSlider() const { return m_pGenerator; }
    wxSlider* ScopeSlider() const { return m_pScope; }
    wxButton* ExamplesButton() const { return m_pExamples; }
    wxStaticText* Instructions() const { return m_pInstructions; }
    // A slider moved to a position, as the user moves it.
    void OnSliderMoved(int id, int position);

private:
    wxSlider* m_pGenerator = nullptr;
    wxSlider* m_pScope = nullptr;
    wxButton* m_pExamples = nullptr;
    wxStaticText* m_pInstructions = nullptr;
};

class Cadvgaintuning : public wxDialog {
public:
    enum {
        IDD = 247,
        IDC_LOW_TONE = 1204,
        IDC_MID_TONE = 1205,
        IDC_HIGH_TONE = 1206,
        IDC_VOICE = 1207,
        IDC_BOX = 1208,
    };

    explicit Cadvgaintuning(wxWindow* parent);

    // 1 low tone, 2 mid tone, 3 high tone, 4 voice, 5 the box; 0 "Done".
    int m_nChoice = 0;
};
