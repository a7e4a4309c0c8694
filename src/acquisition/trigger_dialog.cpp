// The "Trigger Control" dialog: the level, slope and source of the logger's oscilloscope trigger.
#include "acquisition/trigger_dialog.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/message_box.h"

namespace {

// Edits trigger settings in a modal dialog whose public members carry the values in and out.
// EditTriggerSettings fills the members, wxWidgets loads them into the controls as the dialog
// opens, and DONE runs Validate and then TransferDataFromWindow. Between those points the slider
// and radio handlers update the members directly, so the members and not the controls hold the
// current state. A typed level reaches them only through TransferDataFromWindow.
constexpr int kLowestLevel = 0;
constexpr int kHighestLevel = 100;

// The whole number the text holds, or false.
bool ParseLevel(const wxString& text, long& value) {
    // Works on a copy so the control's text stays as typed. ToLong accepts only a complete number:
    // " 42 " gives 42, while "12.5" and "4a" fail.
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    return !trimmed.empty() && trimmed.ToLong(&value);
}

}  // namespace

CDialogTrgCtrl::CDialogTrgCtrl(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Trigger Control") {
    auto* settings = new wxStaticBoxSizer(wxVERTICAL, this, "Trigger Settings");
    wxWindow* box = settings->GetStaticBox();

    auto* levelGroup = new wxStaticBoxSizer(wxHORIZONTAL, box, "Trigger Level");
    // The starting position 0 is a placeholder, since TransferDataToWindow sets the real level
    // when the dialog opens.
    m_pTrackbar = new wxSlider(levelGroup->GetStaticBox(), IDC_LEVEL_SLIDER, 0, kLowestLevel, kHighestLevel,
                               wxDefaultPosition, wxSize(200, -1), wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    m_pTrackbar->SetTickFreq(10);
    // Keyboard and page steps both move by 10, so levels in between come from dragging or typing.
    m_pTrackbar->SetPageSize(10);
    m_pTrackbar->SetLineSize(10);
    m_pLevel = new wxTextCtrl(levelGroup->GetStaticBox(), IDC_LEVEL_EDIT, "", wxDefaultPosition, wxSize(50, -1));
    levelGroup->Add(m_pTrackbar, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    levelGroup->Add(m_pLevel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    levelGroup->Add(new wxStaticText(levelGroup->GetStaticBox(), wxID_ANY, "%"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                    4);
    settings->Add(levelGroup, 0, wxEXPAND | wxALL, 4);

    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto* sourceGroup = new wxStaticBoxSizer(wxVERTICAL, box, "Trigger Source");
    const char* sourceNames[3] = {"Channel 1", "Channel 2", "Channel 3"};
    for (int i = 0; i < 3; ++i) {
        // The ids must stay consecutive, because OnSource subtracts IDC_SOURCE_CHANNEL1 to get the
        // index. Only the first button has wxRB_GROUP, which makes the three exclusive.
        m_pSources[i] = new wxRadioButton(sourceGroup->GetStaticBox(), IDC_SOURCE_CHANNEL1 + i, sourceNames[i],
                                          wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        sourceGroup->Add(m_pSources[i], 0, wxALL, 3);
    }
    auto* slopeGroup = new wxStaticBoxSizer(wxVERTICAL, box, "Trigger Level");
    // wxRB_GROUP starts a new group here; without it the slope buttons could join the source
    // buttons' group.
    m_pPositive = new wxRadioButton(slopeGroup->GetStaticBox(), IDC_SLOPE_POSITIVE, "Positive", wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    m_pNegative = new wxRadioButton(slopeGroup->GetStaticBox(), IDC_SLOPE_NEGATIVE, "Negative");
    slopeGroup->Add(m_pPositive, 0, wxALL, 3);
    slopeGroup->Add(m_pNegative, 0, wxALL, 3);
    lower->Add(sourceGroup, 1, wxEXPAND | wxRIGHT, 4);
    lower->Add(slopeGroup, 1, wxEXPAND);
    settings->Add(lower, 0, wxEXPAND | wxALL, 4);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(settings, 0, wxEXPAND | wxALL, 8);
    auto* done = new wxButton(this, wxID_OK, "DONE");
    done->SetDefault();
    column->Add(done, 0, wxALIGN_CENTER | wxBOTTOM, 8);
    SetSizerAndFit(column);
    // There is no Cancel button, and with the default escape id wxWidgets would fall back to the
    // OK button. Naming wxID_CANCEL keeps closing the dialog from counting as DONE.
    SetEscapeId(wxID_CANCEL);

    m_pTrackbar->Bind(wxEVT_SLIDER, &CDialogTrgCtrl::OnScroll, this);
    m_pPositive->Bind(wxEVT_RADIOBUTTON, &CDialogTrgCtrl::OnSlope, this);
    m_pNegative->Bind(wxEVT_RADIOBUTTON, &CDialogTrgCtrl::OnSlope, this);
    for (wxRadioButton* source : m_pSources) source->Bind(wxEVT_RADIOBUTTON, &CDialogTrgCtrl::OnSource, this);
}

bool CDialogTrgCtrl::TransferDataToWindow() {
    // Setting the controls from code raises no slider or radio events, so the handlers can call
    // this without calling themselves again.
    m_pTrackbar->SetValue(m_Level);
    m_pLevel->ChangeValue(wxString::Format("%d", m_Level));
    // A source outside 0 to 2 selects Channel 1 on screen, which avoids indexing past the array.
    // The member itself is unchanged here.
    m_pSources[m_Source >= 0 && m_Source < 3 ? m_Source : 0]->SetValue(true);
    (m_Slope == 1 ? m_pPositive : m_pNegative)->SetValue(true);
    return true;
}

bool CDialogTrgCtrl::Validate() {
    long level = 0;
    // Text that is not a whole number and a number out of range get different messages: "abc"
    // stops here, "150" at the range test below.
    if (!ParseLevel(m_pLevel->GetValue(), level)) {
        platform::MessageBox("Please enter an integer.", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
        m_pLevel->SetFocus();
        return false;
    }
    if (level < kLowestLevel || level > kHighestLevel) {
        platform::MessageBox("Please enter an integer between 0 and 100.", "Vantiro",
                             platform::MB_OK | platform::MB_ICONWARNING);
        m_pLevel->SetFocus();
        return false;
    }
    return true;
}

bool CDialogTrgCtrl::TransferDataFromWindow() {
    long level = 0;
    // Repeats the checks of Validate without a message, so a direct call cannot store a bad level.
    // The test comes before any assignment, so a refusal leaves all three members as they were.
    if (!ParseLevel(m_pLevel->GetValue(), level) || level < kLowestLevel || level > kHighestLevel) return false;
    m_Level = static_cast<int>(level);
    for (int i = 0; i < 3; ++i)
        if (m_pSources[i]->GetValue()) m_Source = i;
    m_Slope = m_pPositive->GetValue() ? 1 : 0;
    return true;
}

// Moving the trackbar takes its position as the level and shows it.
void CDialogTrgCtrl::OnScroll(wxCommandEvent&) {
    // The transfer rewrites the text box too, so a level typed but not yet taken is replaced by
    // the slider's position.
    m_Level = m_pTrackbar->GetValue();
    TransferDataToWindow();
}

// The slope radios show the stored values again: a level typed but not yet taken goes back.
void CDialogTrgCtrl::OnSlope(wxCommandEvent& event) {
    m_Slope = event.GetId() == IDC_SLOPE_POSITIVE ? 1 : 0;
    TransferDataToWindow();
}

// The source radios take the controls' values, the typed level among them (checked first).
void CDialogTrgCtrl::OnSource(wxCommandEvent& event) {
    // Channel 3 gives 1058 - 1056 = 2. The source is stored before validation, so it stays chosen
    // even when the typed level is refused.
    m_Source = event.GetId() - IDC_SOURCE_CHANNEL1;
    if (Validate()) TransferDataFromWindow();
}

bool EditTriggerSettings(wxWindow* parent, TriggerSettings& settings) {
    CDialogTrgCtrl dialog(parent);
    // The members must be set before ShowModal, which loads them into the controls.
    dialog.m_Level = settings.level;
    dialog.m_Slope = settings.slope;
    dialog.m_Source = settings.source;
    const bool done = dialog.ShowModal() == wxID_OK;
    // Slider and radio changes are already in the members, so they survive closing without DONE. A
    // level that was only typed does not.
    settings.level = dialog.m_Level;
    settings.slope = dialog.m_Slope;
    settings.source = dialog.m_Source;
    return done;
}
