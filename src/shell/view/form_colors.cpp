// The scope's colours: loaded at start, chosen one by one in "Color Settings", restored from the
// shipped defaults.
#include <wx/frame.h>

#include "display/color_settings.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "sensors/install_folder.h"
#include "shell/dialogs/color_settings_dialog.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "state/display_state.h"
#include "shell/app/program.h"

namespace {

// Shows nothing when BadColorLinesMessage returns an empty text, so the result of each load can be
// passed in as it is. The flag only chooses the file named in the message, and has to match the
// one given to LoadColors, or the message points at the other file.
void ReportBadColorLines(bool defaults, const ColorFileResult& result) {
    const std::string message = BadColorLinesMessage(std::filesystem::path(InstallFolderPath(Program())) /
                                                         (defaults ? "colordefault" : "colorsettings"),
                                                     result.badLines);
    if (!message.empty()) platform::MessageBox(message, "Color Settings", platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

void CFormTest::LoadColorsAtStart() {
    ReportBadColorLines(false, LoadColors(Program(), false, InstallFolderPath(Program())));
}

void CFormTest::SaveColorsOrSay() {
    std::string error;
    if (SaveColorSettings(Program(), InstallFolderPath(Program()), &error)) return;
    platform::MessageBox(
        platform::PathForMessage("The color settings could not be saved, and are used until Vantiro ends.\n" + error),
        "Color Settings", platform::MB_OK | platform::MB_ICONWARNING);
}

void CFormTest::OnColorSettings() {
    CColorSettings dialog(GetFrame(), this);
    dialog.ShowModal();
}

void CFormTest::PickColor(int index, char tag) {
    // Checked before the cast to size_t, which would turn an index of -1 into a huge one.
    if (index < 0 || index >= kScopeColorCount) return;
    ChooseColor(&Program().display.scopeColors[static_cast<size_t>(index)], tag);
}

void CFormTest::OnRestoreDefaultColors() { RestoreDefaultColors(); }

void CFormTest::RestoreDefaultColors() {
    if (GetDocument() && GetDocument()->m_CaptureRunning) OnScopeOnOff();
    if (platform::MessageBox(kRestoreDefaultColorsQuestion, "", platform::MB_YESNO) == platform::IDNO) return;
    ReportBadColorLines(true, LoadColors(Program(), true, InstallFolderPath(Program())));
    // Pens are made from g_ScopeColors at every paint.
    Repaint();
    // Comes after the load, so that the defaults now held in Program() are what is saved. The next
    // start loads with the flag false, from the saved settings, and so finds the restored colours
    // too.
    SaveColorsOrSay();
}
