// Small dialogs the sensor dialogs and the data table open: a help text under a banner, and an index.
#pragma once

#include <string>
#include <wx/dialog.h>

class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// A fixed help text under the banner picture; the caller sets the text and runs it.
class Chelpdlg : public wxDialog {
public:
    enum { IDD = 229, IDC_HELP_TEXT = 1163, IDB_BANNER = 228 };

    explicit Chelpdlg(wxWindow* parent);
    std::string m_strHelpText;  // Windows-1252 bytes

    bool TransferDataToWindow() override;
    wxStaticText* HelpText() const { return m_pText; }

private:
    wxStaticText* m_pText = nullptr;
};

// Shows a help text modally.
void ShowHelpText(wxWindow* parent, const std::string& text);

// Asks for a whole-number index under a prompt the caller gives.
class Cindexedit : public wxDialog {
public:
    enum { IDD = 243, IDC_INDEX_EDIT = 1038, IDC_PROMPT_GROUP = 1202 };

    explicit Cindexedit(wxWindow* parent);
    std::string m_strPrompt = "Please enter the index";  // shown in the group box
    int m_nIndex = 0;

    bool TransferDataToWindow() override;
    // Refuses anything but a whole number, with a message, and keeps the dialog open.
    bool TransferDataFromWindow() override;
    wxTextCtrl* IndexEdit() const { return m_pIndex; }
    wxStaticBox* PromptGroup() const { return m_pGroup; }

private:
    wxStaticBox* m_pGroup = nullptr;
    wxTextCtrl* m_pIndex = nullptr;
};

// Runs Cindexedit with a prompt and a first index; true with the index typed when OK closed it.
bool AskIndex(wxWindow* parent, const std::string& prompt, int initial, int& index);
