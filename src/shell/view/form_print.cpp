// The view's printing: the particulars before a preview, the preview, Ctrl+P with the print dialog, the
// printer set-up, the printer fonts of a job, the page, and the direct print of a start-up file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <wx/cmndata.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/printdlg.h>
#include <wx/print.h>

#include "display/printed_page.h"
#include "display/scope_data.h"
#include "display/title_dialog.h"
#include "platform/message_box.h"
#include "platform/pdf_page.h"
#include "platform/print_job.h"
#include "platform/wx_dc.h"
#include "shell/view/form_printout.h"
#include "shell/view/form_test.h"
#include "shell/view/paint_result.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/control_panel_option.h"
#include "shell/view/preview_frame.h"
#include "shell/app/vantiro_doc.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "shell/app/program.h"

namespace {

// The document name of every print job.
constexpr const char* kPrintJobTitle = "Vantiro LQ v3.0";
// The resolution of the page rendered for the print system.
constexpr int kDirectPrintDpi = 600;

// The view's one page as the framework prints and previews it.
class CFormPrintout : public wxPrintout {
public:
    explicit CFormPrintout(CFormTest* view) : wxPrintout(kPrintJobTitle), m_pView(view) {}

    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override {
        *minPage = *maxPage = *fromPage = *toPage = 1;
    }
    void OnBeginPrinting() override { m_pView->OnBeginPrinting(LogPixelsY()); }
    void OnEndPrinting() override { m_pView->OnEndPrinting(); }
    bool OnPrintPage(int) override {
        wxDC* dc = GetDC();
        if (!dc) return false;
        int width = 0, height = 0;
        GetPageSizePixels(&width, &height);
        // The preview draws into a surface smaller than the page: the page is laid out in printer pixels
        // and scaled to it, so paper, preview and PDF lay out alike.
        const wxSize surfaceSize = dc->GetSize();
        if (surfaceSize.x > 0 && surfaceSize.y > 0 && width > 0 && height > 0 && surfaceSize.x != width)
            dc->SetUserScale(double(surfaceSize.x) / width, double(surfaceSize.y) / height);
        gfx::WxDc surface(*dc);
        m_pView->OnPrint(surface, width, height, LogPixelsY());
        return true;
    }

private:
    int LogPixelsY() {
        int x = 0, y = 0;
        GetPPIPrinter(&x, &y);
        return y > 0 ? y : kDirectPrintDpi;
    }
    CFormTest* m_pView;
};

}  // namespace

std::unique_ptr<wxPrintout> MakeFormPrintout(CFormTest* view) { return std::make_unique<CFormPrintout>(view); }

bool CFormTest::OnPreparePrinting(bool preview) {
    if (preview) {
        EditPrintParticulars(GetFrame(), Program().files.printTexts, Program().painters.scopeTitle);
        DoDataExchange(false);
    }
    return true;
}

void CFormTest::OnBeginPrinting(int logPixelsY) {
    m_pPrintFonts = std::make_unique<PrintFonts>(MakePrintFonts(logPixelsY));
}

void CFormTest::OnEndPrinting() { m_pPrintFonts.reset(); }

void CFormTest::OnPrint(gfx::Dc& dc, int width, int height, int logPixelsY) {
    // A page drawn outside a job (no fonts yet) gets fonts of its own.
    const PrintFonts fonts = m_pPrintFonts ? *m_pPrintFonts : MakePrintFonts(logPixelsY);
    const DocumentData* document = GetDocument();
    ScopeData data = MakeScopeData(Program(), document, m_Link.m_Handover);
    // The page shows the last sweep, however far the current one has come; the reader's count stays.
    const int rate = std::clamp(static_cast<int>(Program().acquisition.acqSettings[10]), 0, kRateIndexCount - 1);
    data.sweepBlockCount = kSweepBlocks[static_cast<size_t>(rate)];
    PagePrinter page(Program(), dc, fonts, data, logPixelsY);
    page.PrintPage(width, height, CurrentPrintMeasurement(Program()), CurrentPrintComments(Program()));
    KeepPaintResult(Program(), page.PainterResult());
}

void CFormTest::OnEndPrintPreview() {
    ShowCtrlPanel(m_Buttons.showCtrlPanel != 0);
    ++m_nPreviewsEnded;
}

void CFormTest::OnFilePrintPreview() {
    if (CaptureRunning()) OnScopeOnOff();
    OnPreparePrinting(true);
    wxPrintDialogData dialogData(m_PrintData);
    auto* preview = new CLangPrintPreview(new CFormPrintout(this), new CFormPrintout(this), &dialogData);
    if (!preview->IsOk()) {
        delete preview;
        platform::MessageBox("Command failed.", "Vantiro", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    auto* frame = new CLangPreviewFrame(preview, GetFrame(), "Print Preview");
    frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        OnEndPrintPreview();
        event.Skip();
    });
    frame->Initialize();
    frame->Show();
}

void CFormTest::OnFilePrint() {
    if (CaptureRunning()) OnScopeOnOff();
    OnPreparePrinting(false);
    wxPrintDialogData dialogData(m_PrintData);
    wxPrinter printer(&dialogData);
    CFormPrintout printout(this);
    if (printer.Print(GetFrame(), &printout, true)) m_PrintData = printer.GetPrintDialogData().GetPrintData();
}

void CFormTest::OnFilePrintSetup() {
    wxPageSetupDialogData setup(m_PrintData);
    wxPageSetupDialog dialog(GetFrame(), &setup);
    if (dialog.ShowModal() == wxID_OK) m_PrintData = dialog.GetPageSetupDialogData().GetPrintData();
}

bool CFormTest::PrintToDefaultPrinter() {
    if (CaptureRunning()) OnScopeOnOff();
    std::string file = m_strStartupFile;
    if (file.empty() && GetDocument()) file = GetDocument()->GetFilename().utf8_string();
    std::string reason;
    bool printed = false;
    {
        // One message only: what wx would log about the job goes nowhere.
        wxLogNull quiet;
        std::string pdf = (std::filesystem::temp_directory_path() / "vantiro-print-XXXXXX.pdf").string();
        const int fd = mkstemps(pdf.data(), 4);
        if (fd < 0) {
            reason = "no temporary file could be made for the page";
        } else {
            close(fd);
            CFormPrintout printout(this);
            if (platform::RenderPrintoutToPdf(printout, pdf, platform::DefaultPaperSize(), kDirectPrintDpi, &reason))
                printed = platform::SubmitToDefaultPrinter(pdf, kPrintJobTitle, m_nPrintJobTimeoutMs, &reason);
            std::error_code ec;
            std::filesystem::remove(pdf, ec);
        }
    }
    if (printed) return true;
    const std::string message = "\"" + file + "\" was not printed: " + reason;
    std::cerr << "vantiro: " << message << std::endl;
    platform::MessageBox(message, "Vantiro", platform::MB_OK | platform::MB_ICONERROR);
    return false;
}
