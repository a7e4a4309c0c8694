// The sound set-up assistant's window and its volume-control guide.
#include "acquisition/sound_assistant_dialogs.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <filesystem>

#include "platform/mixer_program.h"
#include "platform/wx_services.h"

// Puts the assistant and its volume guide on screen while AssistantPages and InputSelectGuide keep
// the page logic. A button click goes to the page object first, then ShowView copies the changed
// view to the controls; without that second step the window would keep showing the old page.
// CJWAssist hands its page object a guide runner, by default one that opens CInputSelectDlg
// modally on top of the assistant. Pictures come from files named by number, and a missing or
// unreadable one leaves an empty bitmap.
wxBitmap AssistantPicture(int number) {
    const std::string file = "assistant" + std::to_string(number) + ".png";
    std::error_code ec;
    // The error_code overload returns false for a path that cannot be queried instead of throwing.
    // The name is relative, so it is looked up in the current directory. Number 0, the view's "no
    // picture", ends here too.
    if (number <= 0 || !std::filesystem::is_regular_file(file, ec)) return wxBitmap();
    // The handler is registered on first need only; wxImage takes ownership of it, so it is not
    // deleted here.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!image.LoadFile(platform::PathToWx(file), wxBITMAP_TYPE_PNG)) return wxBitmap();
    return wxBitmap(image);
}

// --- CInputSelectDlg ---

CInputSelectDlg::CInputSelectDlg(wxWindow* parent, GuideTexts texts, InputSelectGuide::MixerStarter startMixer)
    : wxDialog(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxBORDER_RAISED),
      m_Guide(
          std::move(texts), startMixer ? std::move(startMixer) : [] { platform::ProgramMixerLauncher().Start(); }) {
    // The labels start empty because ShowModal fills them from the guide's view before the window
    // appears.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pTitle = new wxStaticText(this, IDC_TITLE, "", wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    sizer->Add(m_pTitle, 0, wxEXPAND | wxALL, 8);
    m_pIntro = new wxStaticText(this, IDC_INTRO, "");
    sizer->Add(m_pIntro, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* details = new wxStaticBoxSizer(wxVERTICAL, this, "Settings Details");
    details->GetStaticBox()->SetId(IDC_DETAILS);
    m_pVolumeSteps = new wxStaticText(details->GetStaticBox(), IDC_VOLUME_STEPS, "");
    details->Add(m_pVolumeSteps, 0, wxEXPAND | wxALL, 6);
    sizer->Add(details, 0, wxEXPAND | wxALL, 8);
    auto* ensure = new wxStaticBoxSizer(wxVERTICAL, this, "ENSURE THAT THE FOLLOWING SETTINGS ARE DONE");
    m_pRecordingSteps = new wxStaticText(ensure->GetStaticBox(), IDC_RECORDING_STEPS, "");
    ensure->Add(m_pRecordingSteps, 0, wxEXPAND | wxALL, 6);
    sizer->Add(ensure, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    m_pHint = new wxStaticText(this, IDC_HINT, "");
    sizer->Add(m_pHint, 0, wxEXPAND | wxALL, 8);
    auto* next = new wxButton(this, wxID_OK, "Next >>");
    next->SetDefault();
    sizer->Add(next, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizer(sizer);
    // The intro is wrapped at 460 in ShowView, which fits this 480 minimum less the 8 margin on
    // either side.
    SetMinSize(wxSize(480, -1));
    // This handler does not call Skip, so wxDialog's own OK handling never runs; otherwise the
    // first Next >> would close the guide instead of turning the page.
    Bind(wxEVT_BUTTON, &CInputSelectDlg::OnOK, this, wxID_OK);
}

// The view is prepared before the modal loop and the guide is put back to its first page after it,
// whichever way the loop ended, so the same dialog object can be shown again.
int CInputSelectDlg::ShowModal() {
    m_Guide.OnInitDialog();
    ShowView();
    const int result = wxDialog::ShowModal();
    m_Guide.OnClosed();
    return result;
}

void CInputSelectDlg::ShowView() {
    const GuideView& view = m_Guide.View();
    m_pTitle->SetLabel(platform::ToWx(view.title));
    m_pIntro->SetLabel(platform::ToWx(view.intro));
    m_pVolumeSteps->SetLabel(platform::ToWx(view.volumeSteps));
    m_pRecordingSteps->SetLabel(platform::ToWx(view.recordingSteps));
    m_pHint->SetLabel(platform::ToWx(view.hint));
    FindWindow(wxID_OK)->SetLabel(platform::ToWx(view.okText));
    // Wrap puts line breaks into the current label, so it must follow SetLabel on every refresh.
    // Fit comes after it, since the wrapped height decides the window's size.
    m_pIntro->Wrap(460);
    GetSizer()->Fit(this);
    Layout();
}

void CInputSelectDlg::OnOK(wxCommandEvent&) {
    // True ends the modal loop. False means the guide stays open, so its changed view is shown.
    if (m_Guide.OnOK()) {
        EndModal(wxID_OK);
        return;
    }
    ShowView();
}

// --- CJWAssist ---

CJWAssist::CJWAssist(wxWindow* parent, int problem, AssistantPages::GuideRunner runGuide)
    : wxDialog(parent, wxID_ANY, "Vantiro Assistant", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_RunGuide(std::move(runGuide)) {
    // The default runner captures this, which holds because the runner is stored in the dialog and
    // in the page object the dialog owns. A runner given by the caller replaces the guide window
    // entirely.
    if (!m_RunGuide) {
        m_RunGuide = [this](const GuideTexts& texts) {
            CInputSelectDlg guide(this, texts);
            guide.ShowModal();
        };
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // This heading picture is set once and is not part of AssistantView, so turning pages leaves
    // it alone.
    sizer->Add(new wxStaticBitmap(this, wxID_ANY, AssistantPicture(196)), 0, wxALIGN_CENTER | wxTOP, 4);
    m_pProblem = new wxStaticText(this, IDC_PROBLEM, "", wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    sizer->Add(m_pProblem, 0, wxEXPAND | wxALL, 8);
    auto* solution = new wxStaticBoxSizer(wxVERTICAL, this, "Solution 1");
    m_pSolutionBox = solution->GetStaticBox();
    m_pSolutionBox->SetId(IDC_SOLUTION_CAPTION);
    // The fixed 360 x 130 reserves room for the page texts: the dialog is fitted only once, and
    // ShowView later wraps to the same 360 without resizing the window.
    m_pSolutionText = new wxStaticText(m_pSolutionBox, IDC_SOLUTION_TEXT, "", wxDefaultPosition, wxSize(360, 130));
    solution->Add(m_pSolutionText, 1, wxEXPAND | wxALL, 6);
    m_pPicture = new wxStaticBitmap(m_pSolutionBox, IDC_PICTURE, wxBitmap());
    solution->Add(m_pPicture, 0, wxALIGN_CENTER | wxALL, 4);
    sizer->Add(solution, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* labels = new wxBoxSizer(wxHORIZONTAL);
    // Without wxST_NO_AUTORESIZE a new label would shrink or grow the control, and the text would
    // no longer be centred over its button.
    m_pPreviousLabel = new wxStaticText(this, IDC_PREVIOUS_LABEL, "Previous Solution", wxDefaultPosition,
                                        wxSize(120, -1), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_pNextLabel = new wxStaticText(this, IDC_NEXT_LABEL, "Next Solution", wxDefaultPosition, wxSize(120, -1),
                                    wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    labels->Add(m_pPreviousLabel, 1);
    labels->Add(m_pNextLabel, 1);
    sizer->Add(labels, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IDC_PREVIOUS, "PREVIOUS"), 1, wxRIGHT, 6);
    // NEXT carries wxID_OK, but the handler bound below does not skip the event, so pressing it
    // turns the page and leaves the dialog open.
    auto* next = new wxButton(this, wxID_OK, "NEXT");
    next->SetDefault();
    buttons->Add(next, 1);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    m_pHint = new wxStaticText(this, IDC_HINT, "Click <DONE> once problem is solved...");
    sizer->Add(m_pHint, 0, wxEXPAND | wxALL, 8);
    // No handler is bound for wxID_CANCEL here, so wxDialog's default handling closes the
    // assistant on DONE and on Escape.
    sizer->Add(new wxButton(this, wxID_CANCEL, "DONE"), 0, wxALIGN_CENTER | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnNext(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrevious(); }, IDC_PREVIOUS);
    // This comes last because OpenProblem writes to the controls and copies m_RunGuide, so both
    // must exist by now.
    OpenProblem(problem);
}

// A fresh page object replaces the previous one, so references taken earlier from Pages() no
// longer hold. The runner is copied, not moved, to remain available for the next problem.
void CJWAssist::OpenProblem(int problem) {
    m_pPages = std::make_unique<AssistantPages>(problem, m_RunGuide);
    m_pPages->OnInitDialog();
    ShowView();
}

// If the new page runs the guide, the call returns only after the guide has closed, and the
// assistant's controls change after that.
void CJWAssist::OnNext() {
    m_pPages->OnNext();
    ShowView();
}

void CJWAssist::OnPrevious() {
    m_pPages->OnPrevious();
    ShowView();
}

void CJWAssist::ShowView() {
    const AssistantView& view = m_pPages->View();
    m_pProblem->SetLabel(platform::ToWx(view.problemCaption));
    m_pSolutionBox->SetLabel(platform::ToWx(view.solutionCaption));
    m_pSolutionText->SetLabel(platform::ToWx(view.solutionText));
    m_pSolutionText->Wrap(360);
    // The picture is loaded from disk on each refresh; number 0 gives an empty bitmap, which
    // clears the picture of the page before.
    m_pPicture->SetBitmap(AssistantPicture(view.picture));
    m_pPreviousLabel->SetLabel(platform::ToWx(view.previousLabel));
    m_pNextLabel->SetLabel(platform::ToWx(view.nextLabel));
    m_pHint->SetLabel(platform::ToWx(view.hint));
    // The buttons have no members and are found by their IDs, so changing an ID in the constructor
    // means changing it here.
    FindWindow(IDC_PREVIOUS)->Enable(view.previousEnabled);
    FindWindow(wxID_OK)->Enable(view.nextEnabled);
    FindWindow(wxID_CANCEL)->SetLabel(platform::ToWx(view.doneText));
    Layout();
}
