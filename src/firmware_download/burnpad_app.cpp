// The firmware-download program: shows its one dialog and ends with it.
#include <wx/app.h>

#include "firmware_download/burnpad_dialog.h"
#include "platform/wx_services.h"

class CBurnpadApp : public wxApp {
public:
    bool OnInit() override {
        platform::InstallWxServices();
        return true;
    }
    // The dialog is the whole program; exit code 1 when the driver library is missing.
    int OnRun() override {
        int exitCode = 0;
        {
            CBurnpadDlg dialog(nullptr, firmware_download::MakeBurnpadTransport());
            if (dialog.OnInitDialog()) {
                dialog.ShowModal();
            } else {
                exitCode = 1;
            }
        }
        platform::ShutDownWxServices();
        return exitCode;
    }
};

wxIMPLEMENT_APP(CBurnpadApp);
