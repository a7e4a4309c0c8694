// The view's calculator archive: zt_calc.dat of the install folder, written and read back.
#include <wx/window.h>

#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "shell/app/calc_archive.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "shell/app/program.h"

// Writes the processed channels of the document and the calculator's state to the archive and
// reads them back, through free functions of the same names. Without a document both do nothing,
// and a failure ends in a warning box. The function calculator saves after OK, and the processed
// views load when an archive is marked as saved.
void CFormTest::SaveCalcSettings() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    ChangeToInstallFolder(Program());
    std::string error;
    if (!::SaveCalcSettings(*doc, m_Calculator, GetDisplaySampleCount(), InstallFolderPath(Program()), &error))
        platform::MessageBox("The processed channels could not be kept in zt_calc.dat.\n" + error, "Vantiro",
                             platform::MB_OK | platform::MB_ICONWARNING);
}

void CFormTest::LoadCalcSettings() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    ChangeToInstallFolder(Program());
    std::string message;
    // The message text has two uses: it completes the box's title when a file is missing, and its
    // body when the archive is damaged.
    switch (::LoadCalcSettings(*doc, m_Calculator, InstallFolderPath(Program()), &message)) {
        case CalcArchiveLoad::Loaded: return;
        case CalcArchiveLoad::Missing:
            platform::MessageBox(
                "Some Settings Files are not installed properly! Please re-install the Vantiro settings "
                "files again!",
                "File Not Found - " + message, platform::MB_OK | platform::MB_ICONWARNING);
            return;
        case CalcArchiveLoad::Damaged:
            platform::MessageBox("The processed channels of zt_calc.dat cannot be used; they stay as they are.\n" +
                                     message,
                                 "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
            return;
    }
}
