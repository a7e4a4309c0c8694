// The sound set-up assistant's window and its volume-control guide.
#pragma once

#include <functional>
#include <memory>
#include <wx/dialog.h>

#include "acquisition/sound_assistant.h"

class wxStaticBitmap;
class wxStaticBox;
class wxStaticText;

// Template 158: the guide to the mixer settings, run modally by the assistant's guide pages and by
// command 32795 (with three empty texts). It starts the desktop's mixer program.
class CInputSelectDlg : public wxDialog {
public:
    enum {
        IDD = 158,
        IDC_TITLE = 1103,
        IDC_INTRO = 1063,
        IDC_DETAILS = 1031,
        IDC_VOLUME_STEPS = 1065,
        IDC_RECORDING_STEPS = 1066,
        IDC_HINT = 1064,
    };
    // Without a starter the program's mixer launcher is used.
    CInputSelectDlg(wxWindow* parent, GuideTexts texts, InputSelectGuide::MixerStarter startMixer = {});

    int ShowModal() override;
    const InputSelectGuide& Guide() const { return m_Guide; }

private:
    void OnOK(wxCommandEvent& event);
    void ShowView();

    InputSelectGuide m_Guide;
    wxStaticText* m_pTitle = nullptr;
    wxStaticText* m_pIntro = nullptr;
    wxStaticText* m_pVolumeSteps = nullptr;
    wxStaticText* m_pRecordingSteps = nullptr;
    wxStaticText* m_pHint = nullptr;
};

// Template 195, "Vantiro Assistant": the numbered solutions of one problem, a page at a time.
class CJWAssist : public wxDialog {
public:
    enum {
        IDD = 195,
        IDC_PROBLEM = 1103,
        IDC_SOLUTION_CAPTION = 1106,
        IDC_SOLUTION_TEXT = 1063,
        IDC_PICTURE = 1107,
        IDC_PREVIOUS_LABEL = 1064,
        IDC_NEXT_LABEL = 1112,
        IDC_HINT = 1109,
        IDC_PREVIOUS = 1061,
    };
    // The guide pages run the guide through runGuide; without one they run CInputSelectDlg.
    CJWAssist(wxWindow* parent, int problem, AssistantPages::GuideRunner runGuide = {});

    // Opens the assistant at page 1 of a problem.
    void OpenProblem(int problem);
    void OnNext();
    void OnPrevious();
    const AssistantPages& Pages() const { return *m_pPages; }

private:
    void ShowView();

    AssistantPages::GuideRunner m_RunGuide;
    std::unique_ptr<AssistantPages> m_pPages;
    wxStaticText* m_pProblem = nullptr;
    wxStaticBox* m_pSolutionBox = nullptr;
    wxStaticText* m_pSolutionText = nullptr;
    wxStaticBitmap* m_pPicture = nullptr;
    wxStaticText* m_pPreviousLabel = nullptr;
    wxStaticText* m_pNextLabel = nullptr;
    wxStaticText* m_pHint = nullptr;
};

// The assistant's pictures by bitmap number, from "assistant<number>.png" in the program folder;
// an empty bitmap when there is none.
wxBitmap AssistantPicture(int number);
