// The sound set-up assistant's pages and its volume-control guide, as data and page mechanics without windows.
#include "acquisition/sound_assistant.h"

#include <utility>
#include <vector>

#include "platform/registry.h"

// Holds a help assistant's pages as a table and applies them to view data that a window can show.
// AssistantPages keeps a problem and a page number; Next and Previous change the number, and
// SetUpPage finds the matching row and changes only the parts of the view that the row names. The
// view thus carries state from page to page, and what is shown depends on the path taken. A guide
// page calls the runner given by the owner with the row's texts, and InputSelectGuide turns such
// texts into one or two steps. The contact text is read from the user's registry settings at each
// use, with the built-in default when the value is absent or empty.
std::string SupportContactText() {
    const auto value = platform::Registry::User().GetValue(platform::RegistryRoot::CurrentUser, kAssistantSettingsKey,
                                                           kSupportContactValue);
    return value && !value->empty() ? *value : std::string(kDefaultSupportContact);
}

namespace {

// Stands for the button and label changes SetUpPage makes on entering a page. Plain makes none, so
// such a page depends on what the page before it left. Guide and FurtherAssistance both end on the
// contact text, but only Guide runs the step-by-step guide first.
enum class PageKind { First, BackOn, Plain, NextLabel, ToGuide, Guide, FurtherAssistance };

// Set-ups beyond the page's kind.
enum Extra : unsigned {
    kNone = 0,
    kNextLabelNext = 1,       // label 1112 "Next Solution"
    kNextLabelEmpty = 2,      // label 1112 empty
    kPreviousLabelShown = 4,  // label 1064 "Previous Solution"
    kPreviousLabelEmpty = 8,  // label 1064 empty
    kNextOn = 16,
    kPreviousOn = 32,
    // Makes Previous lead to page 1 instead of one page back. On problem 7's page 3 the page
    // number becomes 0; OnPrevious then skips its subtraction and OnNext raises 0 to 1, so page 2
    // is passed over.
    kPageToZero = 64,
};

// A picture of 0 keeps the one shown; texts of guide pages are the guide's.
struct PageRow {
    int problem, page;
    const char* caption;
    const char* text;
    int picture;
    PageKind kind;
    unsigned extra = kNone;
    GuideTexts guide{};
};

// Indexed by problem number minus 1, so the order must match the problem numbers in the page
// table.
const char* const kProblemCaptions[kAssistantProblems] = {
    "NO SOUND HEARD",
    "VERY SOFT SOUND HEARD",
    "NO SOUND WAVEFORM DISPLAYED",
    "WEAK SOUND WAVEFORM DISPLAYED",
    "NO OR WEAK EMF WAVEFORM DISPLAYED",
    "CLIPPED SOUND WAVEFORM DISPLAYED",
    "NO SERIAL PORT (COM PORT) FOUND",
    "qLINKER - NOISY OR WRONG WAVEFORM DISPLAYED",
    "qLINKER - NO USB PORT FOUND",
};

const char* const kPs2PortCheck =
    "Check whether your computer has a PS2 Port as shown below.  If there is a PS2 Port, please proceed to the next "
    "step.  Otherwise, your computer does not meet the specifications of Vantiro Software.";
// Shared by the guide pages of problems 5 and 8, so an edit here changes both.
const char* const kMicrophoneGuideSteps =
    "1. Ensure that the <Microphone> Control is Selected (or UnMuted) \n2. Increase the Volume level";

std::vector<PageRow> BuildPages() {
    using K = PageKind;
    // Rows are looked up by problem and page, so their order is free, but a pair must occur once
    // because FindPage returns the first match. Page numbers of a problem have to run from 1
    // without gaps, since OnNext moves on by one and a missing row would leave the old page on
    // view.
    std::vector<PageRow> rows = {
        {1, 1, "Solution 1",
         "Ensure that a loudspeaker is connected to 'Speaker-out' or 'Line-out' of your computer/soundcard.", 199,
         K::First},
        {1, 2, "Solution 2",
         "Ensure that you have switched on the Generator, and the 'Amplitude' of the Generator is not set to '0'. ",
         200, K::BackOn},
        {1, 3, "Solution 3",
         "If the loudspeaker is not installed with batteries, ensure that the left button (the power ON/OFF button) "
         "of the loudspeaker is not pressed down.  Otherwise, ensure that the left button of the loudspeaker is "
         "pressed down, and the right button (the Volume button) is not set to 'MIN'.  ",
         200, K::Plain},
        {1, 4, "Solution 4",
         "If your computer has an external volume control, ensure that it is set to Maximum Volume.", 200,
         K::NextLabel},
        {1, 5, "Solution 5",
         "Connect a pair of loudspeakers to your computer instead of just one loudspeaker. You should hear a tone "
         "from one of the loudspeakers.",
         200, K::NextLabel},
        {1, 6, "Solution 6",
         "Finally, please ensure that the sound output of your system is selected.\n\nClick <Next> to show the step "
         "by step guide.",
         0, K::ToGuide},
        {1,
         7,
         nullptr,
         nullptr,
         0,
         K::Guide,
         kNone,
         {"1. Ensure that the <Wave Control> is Selected (or UnMuted).  \n2. Ensure that the <Volume Control> or "
          "<Play Control> is Selected (or UnMuted).\n3. Ensure that the <Wave Control> and the <Volume "
          "Control>/<Play Control> Volume levels are not Zero",
          "", ""}},

        {2, 1, "Solution 1", "Increase the 'Amplitude' of the Generator. ", 200, K::First},
        {2, 2, "Solution 2",
         "If the loudspeaker is installed with batteries, increase the volume of the loudspeaker by turning the right "
         "button (the Volume button) towards 'Max'.",
         199, K::BackOn},
        {2, 3, "Solution 3",
         "If your computer has an external volume control, ensure that it is set to Maximum Volume.", 200,
         K::NextLabel},
        {2, 4, "Solution 4",
         "Finally, please increase the sound output volume of your system.\n\nClick <Next> to show the step by step "
         "guide.",
         200, K::ToGuide},
        {2,
         5,
         nullptr,
         nullptr,
         0,
         K::Guide,
         kNone,
         {"1. Increase the volume of the <Wave Control> \n2. Increase the volume of the <Volume Control> or <Play "
          "Control>",
          "", ""}},

        {3, 1, "Solution 1",
         "Ensure that a sound sensor is connected to 'Mic-in' of your computer/soundcard as shown below.", 198,
         K::First},
        {3, 2, "Solution 2", "Ensure that you have selected 'Sound Sensor' from 'Sensor' menu.", 200, K::BackOn},
        {3, 3, "Solution 3", "Ensure that you have switched on the Scope.", 200, K::Plain},
        {3, 4, "Solution 4",
         "Ensure that the sound sensor is not too far away from the sound source.  The sound source is a loudspeaker "
         "if you are capturing sound from a loudspeaker, or your mouth if you are speaking into the sound sensor.",
         200, K::Plain},
        {3, 5, "Solution 5",
         "The 'volt/div' setting might not be appropriate for the captured sound signal.  Reduce the value of "
         "'volt/div'.",
         200, K::NextLabel},
        {3, 6, "Solution 6",
         "Finally, ensure that the Sound Input of your system is selected.\n\nClick <Next> to show the step by step "
         "guide.",
         200, K::ToGuide},
        {3,
         7,
         nullptr,
         nullptr,
         0,
         K::Guide,
         kNone,
         {"",
          "1. Ensure that the <Microphone> Control is Selected (or UnMuted). \n2. Ensure that the Volume level is not "
          "set to zero",
          "Microphone"}},

        {4, 6, "Solution 6",
         "Finally, increase the sound input volume of your system.\n\nClick <Next> to show the step by step guide.",
         200, K::ToGuide},
        {4,
         7,
         nullptr,
         nullptr,
         0,
         K::Guide,
         kNextLabelEmpty,
         {"", "1. Increase the volume of the <Microphone> Control", "Microphone"}},

        {5, 1, "Solution 1",
         "Ensure that the Audio Plug is connected to Mic-in of your computer/soundcard, the 'D'-plug to Serial Port "
         "(COM Port)   of the computer, and the 2 crocodile clips to a 7-layer coil as shown below:",
         202, K::First},
        {5, 2, "Solution 2", "Ensure that you have selected 'Induced E.M.F. Sensor' from 'Sensor' menu.", 200,
         K::BackOn},
        {5, 3, "Solution 3", "Ensure that you have switched on the Scope.", 200, K::Plain},
        {5, 4, "Solution 4", "Ensure that you insert the magnet holder into the coil with a reasonably high speed.",
         200, K::Plain},
        {5, 5, "Solution 5",
         "The 'volt/div' setting might not be appropriate for the captured E.M.F. signal.  Reduce the value of "
         "volt/div.",
         200, K::Plain},
        {5, 6, "Solution 6",
         "Finally, ensure that E.M.F. Input is selected.\n\nClick <Next> to show the step by step guide.", 200,
         K::ToGuide},
        {5, 7, nullptr, nullptr, 0, K::Guide, kNextLabelEmpty, {"", kMicrophoneGuideSteps, "Microphone"}},

        {6, 1, "Solution 1", "Ensure that the sound sensor is not too near the sound source.", 200, K::First,
         kNextLabelNext | kNextOn},
        {6, 2, "Solution 2",
         "Reduce the Generator Gain or Scope Gain by lowering the slider in the Vantiro Gain Control.\nThe Vantiro "
         "Gain Control can be activated by clicking 'Options', then 'Advanced', followed by 'Gain Control'."
         "\nNote that the adjusted gain can be saved in a .vq3 file by clicking 'File' followed by 'Save'.",
         200, K::BackOn},
        {6, 3, "Solution 3",
         "Ensure that all '3D Effect' controls in the <Volume Control> is NOT enabled."
         "\nThe <Volume Control> can be activated by 'Options|Advanced|Volume Control'. Click 'Options|Advanced' in "
         "the Volume Control Panel to show all advanced controls. Disable any '3D Effect' equivalent control.",
         200, K::BackOn},
        {6, 4, nullptr, nullptr, 200, K::FurtherAssistance, kNextLabelEmpty | kPreviousLabelShown | kPreviousOn},

        {7, 1, "Solution 1",
         "Although the Serial Port (COM Port) shown in the connection diagram on the left has 9 pins, a Serial Port "
         "(COM Port) could have 25 pins as shown on the right.",
         211, K::First, kNextLabelEmpty | kNextOn},
        {7, 2, "Solution 1 ...cont",
         "If a 25-Pin Serial Port (COM Port) is found, please connect the 'D'-Plug of the Induced E.M.F. Sensor to "
         "such a Serial Port using a <9 to 25 Pin Adaptor> as shown below.",
         212, K::BackOn, kPreviousLabelEmpty},
        {7, 3, nullptr, nullptr, 200, K::FurtherAssistance,
         kPreviousLabelEmpty | kNextLabelEmpty | kPreviousOn | kPageToZero},

        {8, 1, "Solution 1", "Ensure that the qLinker is properly connected to the computer as shown below.", 252,
         K::First},
        {8, 2, "Solution 2",
         "If you are using an Adaptor Cable for connecting a sensor to the qLinker, ensure that the Adaptor Cable and "
         "sensor belongs to the same group.",
         200, K::BackOn},
        {8, 3, "Solution 3",
         "In the 'qLinker Sensors Selection' window, ensure that you have correctly selected the following:\n 1.  "
         "the Group Number of the sensor,\n 2.  the sensor name.\n(The window can be activated by selecting "
         "'qLinker...' from the Sensor Menu.)",
         200, K::Plain},
        {8, 4, "Solution 4",
         "Ensure that the qLinker Signal Input is selected.\n\nClick <Next> to show the step by step guide.", 200,
         K::ToGuide},
        {8, 5, nullptr, nullptr, 0, K::Guide, kNextLabelEmpty, {"", kMicrophoneGuideSteps, "Microphone"}},

        {9, 1, "Solution 1", nullptr, 251, K::First, kNextLabelEmpty | kNextOn},
        {9, 2, "Solution 1 ...cont",
         "Exchange your DC cable with us or our distributors.    \n\nConnect one end of the DC cable to the PS2 Port "
         "(instead of the USB Port) of your computer, and the other end to the 'DC IN' of the qLinker.",
         200, K::BackOn, kPreviousLabelEmpty},
        {9, 3, nullptr, nullptr, 200, K::FurtherAssistance,
         kPreviousLabelEmpty | kNextLabelEmpty | kPreviousOn | kPageToZero},
    };
    // Problem 4 shares problem 3's first five pages.
    std::vector<PageRow> shared;
    // The copies are collected in a second vector because appending to rows inside this loop could
    // move its storage and invalidate the iteration. With its own pages 6 and 7, problem 4 ends up
    // with seven pages; a change to problem 3's pages 1 to 5 shows up in both.
    for (const PageRow& row : rows) {
        if (row.problem == 3 && row.page <= 5) {
            PageRow copy = row;
            copy.problem = 4;
            shared.push_back(copy);
        }
    }
    rows.insert(rows.end(), shared.begin(), shared.end());
    return rows;
}

const std::vector<PageRow>& Pages() {
    // Built on the first call and constant from then on, so the row pointers handed out by
    // FindPage stay valid.
    static const std::vector<PageRow> rows = BuildPages();
    return rows;
}

// Returns null for an unknown problem or a page outside its range, which SetUpPage takes as no
// change.
const PageRow* FindPage(int problem, int page) {
    for (const PageRow& row : Pages()) {
        if (row.problem == problem && row.page == page) return &row;
    }
    return nullptr;
}

std::string PageText(const PageRow& row) {
    // Of the rows SetUpPage sends here, only page 1 of problem 9 has no text of its own; its text
    // is put together below, so a changed contact setting shows the next time the page is set up.
    if (row.text) return row.text;
    // Problem 9's first page ends with the supplier's contact.
    if (row.kind == PageKind::First) return std::string(kPs2PortCheck) + "\n" + SupportContactText();
    return SupportContactText();
}

}  // namespace

AssistantPages::AssistantPages(int problem, GuideRunner runGuide)
    : m_Problem(problem), m_RunGuide(std::move(runGuide)) {
    // A number outside the range leaves the caption at its default. No row matches such a problem
    // either, so the page moves then change nothing in the view but the number.
    if (problem >= 1 && problem <= kAssistantProblems) m_View.problemCaption = kProblemCaptions[problem - 1];
}

// Guide and further-assistance pages are counted too: problem 1 gives 7 and problem 7 gives 3. An
// unknown problem gives 0.
int AssistantPages::PageCount(int problem) {
    int count = 0;
    for (const PageRow& row : Pages()) {
        if (row.problem == problem) ++count;
    }
    return count;
}

void AssistantPages::OnInitDialog() {
    m_View.previousLabel.clear();
    m_View.previousEnabled = false;
    SetUpPage(1);
    // Runs after SetUpPage so that the page's own changes cannot put the label back. Problem 8
    // needs it for the label, as its first row has no flag to clear it; the hint is cleared for
    // all three only here.
    if (m_Problem >= 7 && m_Problem <= 9) {
        m_View.nextLabel.clear();
        m_View.hint.clear();
    }
    // The page was set up by a direct call, so the number is stored separately; the first OnNext
    // then shows page 2.
    m_Page = 1;
}

void AssistantPages::OnNext() {
    // The number is raised before the page is set up. In the other order, the 0 that kPageToZero
    // stores would be raised at once and Previous would no longer return to page 1.
    ++m_Page;
    SetUpPage(m_Page);
}

void AssistantPages::OnPrevious() {
    // Goes two back because OnNext adds one: from page 5 the number becomes 3 and then 4. A number
    // of 1 is not lowered and would lead on to page 2, so the step back depends on Previous being
    // off on the first page.
    if (m_Page > 1) m_Page -= 2;
    OnNext();
}

void AssistantPages::SetUpPage(int page) {
    const PageRow* row = FindPage(m_Problem, page);
    // With no row the view stays exactly as it was, though OnNext has already changed the page
    // number.
    if (!row) return;
    AssistantView& view = m_View;
    if (row->picture) view.picture = row->picture;
    switch (row->kind) {
        case PageKind::First:
            view.previousLabel.clear();
            view.previousEnabled = false;
            break;
        case PageKind::BackOn:
            view.previousLabel = "Previous Solution";
            view.previousEnabled = true;
            break;
        // Brings back the label that a ToGuide page clears, as when Previous leads from page 6 of
        // problem 3 to page 5.
        case PageKind::NextLabel: view.nextLabel = "Next Solution"; break;
        case PageKind::ToGuide:
            view.nextLabel.clear();
            // The guide page that follows turns Next off, and Previous can lead from there back to
            // this page, so Next has to be turned on again.
            view.nextEnabled = true;
            break;
        case PageKind::Guide:
            // The guide is called before this page's caption, text and buttons are set below. An
            // empty runner is allowed; the page then shows only the contact text.
            if (m_RunGuide) m_RunGuide(row->guide);
            break;
        case PageKind::Plain:
        case PageKind::FurtherAssistance: break;
    }
    // These are the last pages of a problem, so Next is turned off. Previous is not touched by
    // this block and stays as the earlier pages left it, which lets the user go back.
    if (row->kind == PageKind::Guide || row->kind == PageKind::FurtherAssistance) {
        view.solutionCaption = "Further Assistance";
        view.solutionText = SupportContactText();
        view.hint.clear();
        view.doneText = "CLOSE";
        view.nextEnabled = false;
    } else {
        view.solutionCaption = row->caption;
        view.solutionText = PageText(*row);
    }
    if (row->extra & kNextLabelNext) view.nextLabel = "Next Solution";
    if (row->extra & kNextLabelEmpty) view.nextLabel.clear();
    if (row->extra & kPreviousLabelShown) view.previousLabel = "Previous Solution";
    // On page 2 of problem 7, BackOn has just set this label and the flag removes it again,
    // leaving the button on but without its label.
    if (row->extra & kPreviousLabelEmpty) view.previousLabel.clear();
    // Page 3 of problem 7 turns Next off and its Previous leads straight to page 1, where this
    // flag makes Next usable again.
    if (row->extra & kNextOn) view.nextEnabled = true;
    if (row->extra & kPreviousOn) view.previousEnabled = true;
    if (row->extra & kPageToZero) m_Page = 0;
}

// Which of the two step texts is empty decides the course of the guide: one page if either is
// missing, two if both are given.
InputSelectGuide::InputSelectGuide(GuideTexts texts, MixerStarter startMixer)
    : m_Texts(std::move(texts)), m_StartMixer(std::move(startMixer)) {}

// Serves both as the opening page, when there are no volume steps, and as the second page after
// OK; only the introduction differs. It is the last page in either case, so the button reads
// Finish.
void InputSelectGuide::ShowRecordingPage(const std::string& intro) {
    m_View.recordingPage = true;
    m_View.intro = intro;
    m_View.recordingSteps = m_Texts.recordingSteps;
    m_View.okText = "Finish";
    m_View.title = "Steps for setting the Recording Control";
    m_View.hint = "Click Finish to exit";
}

void InputSelectGuide::OnInitDialog() {
    if (!m_Texts.volumeSteps.empty()) {
        m_View.volumeSteps = m_Texts.volumeSteps;
        // Without recording steps there is no second page, so the first already offers Finish.
        // With both texts the button and hint keep what the view holds.
        if (m_Texts.recordingSteps.empty()) {
            m_View.okText = "Finish";
            m_View.hint = "Click Finish to exit";
        }
    } else {
        ShowRecordingPage(
            "Please follow the steps provided in <Settings Details> below to ensure that the Recording Control is "
            "properly configured.");
        // The recording page is already showing, so the first OK must end the guide instead of
        // trying to move on to it. The other branch does not set the state and expects it to be 1
        // from the start or from the last close.
        m_PageState = 2;
    }
    // The view is filled before the mixer is started, and an empty starter is simply skipped.
    if (m_StartMixer) m_StartMixer();
}

// True means the guide is finished, false that it stays open. With both texts, the first OK in
// state 1 shows the recording page and returns false, and the second in state 2 returns true. With
// volume steps alone the first OK returns true from state 1, and with recording steps alone from
// state 2.
bool InputSelectGuide::OnOK() {
    if (m_PageState == 1) {
        if (m_Texts.volumeSteps.empty() || m_Texts.recordingSteps.empty()) return true;
        // Removes the first page's steps so that the view holds only the recording steps.
        m_View.volumeSteps.clear();
        ShowRecordingPage(
            "Please follow the steps provided below to ensure that the Recording Control is configured properly.");
        // The starter is called a second time, now for the recording page, so it has to cope with
        // repeated calls during one run of the guide.
        if (m_StartMixer) m_StartMixer();
        m_PageState = 2;
        return false;
    }
    if (m_PageState == 2) {
        // Goes back to the first state so that the same object can be opened again.
        m_PageState = 1;
        return true;
    }
    return false;
}

// Covers a close that does not come through OK, for example from the recording page; otherwise the
// next opening with both texts would begin in state 2 and its first OK would skip the recording
// steps.
void InputSelectGuide::OnClosed() { m_PageState = 1; }
