// The transfer utility's application: shows its one dialog and ends.
#include <wx/app.h>

#include "file_transfer/carryall_dialog.h"
#include "platform/wx_services.h"

class CCarryallApp : public wxApp {
public:
    bool OnInit() override {
        platform::InstallWxServices();
        return true;
    }
    // The dialog is the whole program; no message loop follows it.
    int OnRun() override {
        {
            CCarryallDlg dialog(nullptr, file_transfer::TransferFolders::ForUser());
            dialog.ShowModal();
        }
        platform::ShutDownWxServices();
        return 0;
    }
};

wxIMPLEMENT_APP(CCarryallApp);
