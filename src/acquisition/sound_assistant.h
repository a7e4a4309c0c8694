// The sound set-up assistant's pages and its volume-control guide, as data and page mechanics without windows.
#pragma once

#include <functional>
#include <string>

// Where the support contact is kept in the registry store (HKEY_CURRENT_USER).
inline constexpr const char* kAssistantSettingsKey = "Software\\Vantiro\\Assistant";
inline constexpr const char* kSupportContactValue = "SupportContact";
inline constexpr const char* kDefaultSupportContact = "For help, please contact your Vantiro supplier.";
// The support contact the further-assistance pages show: the setting, else the default.
std::string SupportContactText();

inline constexpr int kAssistantProblems = 9;

// The texts the volume-control guide is run with.
struct GuideTexts {
    std::string volumeSteps;
    std::string recordingSteps;
    std::string inputName;  // "Microphone", "Line-In" or empty
};

// What the assistant's window shows; the dialog copies it to its controls.
struct AssistantView {
    std::string problemCaption;                                   // 1103
    std::string solutionCaption;                                  // 1106
    std::string solutionText;                                     // 1063
    int picture = 0;                                              // 1107: a bitmap number, 0 none
    std::string previousLabel = "Previous Solution";              // 1064
    std::string nextLabel = "Next Solution";                      // 1112
    std::string hint = "Click <DONE> once problem is solved...";  // 1109
    bool previousEnabled = true;
    bool nextEnabled = true;
    std::string doneText = "DONE";  // button 2
};

// The assistant's page mechanics for one problem (1 to 9). The guide pages run the guide through
// runGuide, which returns when the guide has closed.
class AssistantPages {
public:
    using GuideRunner = std::function<void(const GuideTexts&)>;
    AssistantPages(int problem, GuideRunner runGuide);

    // The opening page.
    void OnInitDialog();
    void OnNext();
    void OnPrevious();

    const AssistantView& View() const { return m_View; }
    int Page() const { return m_Page; }
    int Problem() const { return m_Problem; }
    // The number of pages of a problem (0 for a problem number outside 1 to 9).
    static int PageCount(int problem);

private:
    void SetUpPage(int page);

    int m_Problem;
    int m_Page = 0;
    GuideRunner m_RunGuide;
    AssistantView m_View;
};

// What the guide shows.
struct GuideView {
    std::string title = "Steps for setting the Volume / Play Control";  // 1103
    std::string intro =                                                 // 1063
        "Please follow the steps provided in <Settings Details> below to ensure that the Volume/Play Control is "
        "configured properly.";
    std::string volumeSteps;                                               // 1065
    std::string recordingSteps;                                            // 1066
    std::string hint = "Click Next >> to continue with the setting ....";  // 1064
    std::string okText = "Next >>";                                        // button 1
    bool recordingPage = false;
};

// The guide's two pages. It starts the desktop's mixer program through startMixer when it opens and
// when it turns to the recording page.
class InputSelectGuide {
public:
    using MixerStarter = std::function<void()>;
    InputSelectGuide(GuideTexts texts, MixerStarter startMixer);

    void OnInitDialog();
    // True when the guide closes with OK.
    bool OnOK();
    // However the guide closes, the next one starts on its first page.
    void OnClosed();

    const GuideView& View() const { return m_View; }
    // 1 on the first page, 2 on the recording page.
    int PageState() const { return m_PageState; }

private:
    void ShowRecordingPage(const std::string& intro);

    GuideTexts m_Texts;
    MixerStarter m_StartMixer;
    GuideView m_View;
    int m_PageState = 1;  // replaces g_GuidePageState
};
