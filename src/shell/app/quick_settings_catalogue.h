// The Quick Settings menu's prepared set-ups: one constant table of the 176 commands and the steps
// every command runs.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "shell/app/view_settings.h"
#include "state/view_hosts.h"

// The steps a row may take; whatever the set, they run in this order.
enum QuickSettingsStep : uint8_t {
    kStepL = 1 << 0,  // leave the logger's import, USB-input and oscilloscope modes
    kStepQ = 1 << 1,  // reset the sensors equalization
    kStepI = 1 << 2,  // make the install folder current
    kStepS = 1 << 3,  // run the row's section of jw.ini
    kStepF = 1 << 4,  // load the row's prepared file
    kStepC = 1 << 5,  // clear the captured data
    kStepR = 1 << 6,  // the one-time reference check is done
    kStepB = 1 << 7,  // the banner "Quick settings loaded from" with the row's title
};

struct QuickSettingsRow {
    enum class Separator : uint8_t { None, AfterItem, AfterSubMenu };
    // Rows whose command does more than its steps.
    enum class Handler : uint8_t { Row, UserExperiments, EModule, MechanicsSession };

    int command;
    // The sub-menu path below "&Quick Settings" ("" for the menu itself, levels joined by '|') and the
    // item text; both null for a command that no menu item carries.
    const char* menu;
    const char* item;
    uint8_t steps;
    int experiment;     // the jw.ini section number of step S
    const char* stem;   // step F's file, as the catalogue lists it (backslashes, maybe a leading one)
    bool alwaysVq6;     // ".vq6" in every build variant
    const char* title;  // step B's banner title
    Separator separator;
    Handler handler;
};

// The catalogue, in the order of the menu; commands without an item come last.
std::span<const QuickSettingsRow> QuickSettingsCatalogue();
// The row of a command, or null.
const QuickSettingsRow* FindQuickSettingsRow(int command);

// The Session 14 item of the KITE sub-menu, which no handler serves: the menu shows it disabled.
inline constexpr int kKiteSession14Command = 32852;
inline constexpr const char* kKiteSession14Item = "Session 14: Lenz's Law";
// The titration task, whose row is followed by the drop-counter steps.
inline constexpr int kTitrationTaskCommand = 33303;

// The file a stem names relative to the install folder: each backslash becomes '/', a leading one is
// dropped, case is kept; ".vq6" in build variant 5 (or always where the row says), else ".vq3".
std::string QuickSettingsFileName(const char* stem, bool alwaysVq6, int loggerVariant);

// What the steps ask of the view.
class QuickSettingsCommandHost : public RepaintHost {
public:
    virtual ~QuickSettingsCommandHost() = default;
    virtual void MakeInstallFolderCurrent() = 0;
    // False when jw.ini or the section could not be run.
    virtual bool LoadQuickSettingsSection(int experiment) = 0;
    // False when the file was not loaded (the loader has said why).
    virtual bool LoadQuickSettingsFile(const std::string& name) = 0;
    virtual void ClearAllData() = 0;
    virtual void OnClearAllData() = 0;
    virtual void ShowSettingsFileBanner(const std::string& title, bool saved) = 0;
    virtual void RunDropCounterSetup(int channel) = 0;
    // Stores the view in the document and writes it to the install folder's file; false (after a
    // message) when it could not be written.
    virtual bool SaveDocument(const std::string& name) = 0;
    // The values the prepared set-ups reset.
    virtual QuickSettingsRunState& QuickSettingsRun() = 0;
};

// Runs steps in the fixed order L Q I S F C R B. A section or file that did not load leaves out only
// the banner, which would name a set-up that never loaded; the clear and the other steps still run.
void RunQuickSettingsSteps(QuickSettingsCommandHost& host, uint8_t steps, int experiment, const std::string& fileName,
                           const std::string& title);

// Runs a plain row's command, with the titration task's drop-counter steps; false when the command
// is not a plain row.
bool RunQuickSettingsCommand(QuickSettingsCommandHost& host, int command, int loggerVariant);

// The DORVALEN range 33278 to 33287: session k = command - 33277 loads "Mech_Ger<k>" with the steps
// L Q F C R B and the banner k. Other commands do nothing.
void RunMechanicsModuleSession(QuickSettingsCommandHost& host, int command, int loggerVariant);

// What "User Defined Experiments..." does with the slot chosen in its dialog. LOAD: the slot's file,
// the reset of all data, the banner (only when the file loaded), and the drop-counter set-up of the
// first channel 1-5 that carries a drop counter, with the file's display mode kept. SAVE: the slot's
// file with zeros for the latest read-outs of channels 1 to 3, which the view keeps showing.
void RunUserExperimentChoice(QuickSettingsCommandHost& host, bool load, const std::string& fileName,
                             const std::string& title);
