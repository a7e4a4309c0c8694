// The printout particulars dialog: the title, name, class and comments printed in the page header.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <wx/dialog.h>
#include <wx/string.h>

class wxCommandEvent;
class wxCloseEvent;
class wxKeyEvent;
class wxTextCtrl;

class CTitleDlg : public wxDialog {
public:
    enum {
        IDD = 136,
        IDC_TITLE_EDIT = 1046,
        IDC_NAME_EDIT = 1101,
        IDC_CLASS_EDIT = 1111,
        IDC_COMMENTS_EDIT = 1116,
    };
    static constexpr std::size_t kMaxTitleLength = 40;

    explicit CTitleDlg(wxWindow* parent);

    // The texts exchanged with the edits, in Windows-1252 bytes; the comments keep CR LF line ends.
    std::string m_strTitle;
    std::string m_strClass;
    std::string m_strName;
    std::string m_strComments;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // Refuses a title longer than kMaxTitleLength (a longer preset can still be shown).
    bool Validate() override;

    wxTextCtrl* TitleEdit() const { return m_pTitle; }
    wxTextCtrl* NameEdit() const { return m_pName; }
    wxTextCtrl* ClassEdit() const { return m_pClass; }
    wxTextCtrl* CommentsEdit() const { return m_pComments; }

private:
    void OnTitleChanged(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    wxTextCtrl* m_pTitle = nullptr;
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pClass = nullptr;
    wxTextCtrl* m_pComments = nullptr;
    wxString m_titleShown;  // the title edit's text before the latest change
};

// The title the particulars dialog opens with: the print title, else the scope title, else
// "Experiment Title".
std::string PrintTitlePreset(const std::string& printTitle, const std::string& scopeTitle);

// Runs CTitleDlg on the four print texts (title, name, class, comments) and stores its texts back
// whatever closed it. Returns the dialog's result.
int EditPrintParticulars(wxWindow* parent, std::array<std::string, 4>& texts, const std::string& scopeTitle);
