// The "Alarm Settings" dialog and the alarm's sound-sequence dialog.
#include "acquisition/alarm_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "acquisition/alarm_files.h"
#include "acquisition/alarm_monitor.h"
#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "platform/wav_player.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "state/program_state.h"

namespace fs = std::filesystem;

// Lets the user set a high and a low alarm, and pick the sounds each one plays. The caller fills
// the public members of CSetalarm, ShowModal copies them into the controls, and OnOK copies them
// back only when every entry passes. Each alarm's sound button opens Csounds, whose sequence lives
// in its list box and goes to a file of its own when that dialog is accepted. The parsing,
// formatting and message functions outside the classes hold no state, so other dialogs can share
// them.
void ReportNotANumber() {
    platform::MessageBox("Please enter a number.", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
}

void ReportTooLong(size_t longest) {
    platform::MessageBox("Please enter no more than " + std::to_string(longest) + " characters.", "Vantiro",
                         platform::MB_OK | platform::MB_ICONWARNING);
}

void ReportIntegerRange(int lowest, int highest) {
    platform::MessageBox("Please enter an integer between " + std::to_string(lowest) + " and " +
                             std::to_string(highest) + ".",
                         "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
}

namespace {

// Strips spaces and tabs only; text made of nothing else comes back empty, which both parsers
// below refuse.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

// Leaves value untouched on failure, so a caller can keep its old number. " +2.5 " gives 2.5,
// while "12 lux" and "1,5" are refused because characters remain after the number.
bool ParseDialogNumber(const std::string& text, double& value) {
    std::string trimmed = Trimmed(text);
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!trimmed.empty() && trimmed[0] == '+') trimmed.erase(0, 1);
    double parsed = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), parsed);
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) return false;
    value = parsed;
    return true;
}

// Follows the same steps as ParseDialogNumber. "7.5" is refused because parsing stops at the
// point, and "99999999999" because from_chars reports it as out of range for an int.
bool ParseDialogInteger(const std::string& text, int& value) {
    std::string trimmed = Trimmed(text);
    if (!trimmed.empty() && trimmed[0] == '+') trimmed.erase(0, 1);
    int parsed = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), parsed);
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) return false;
    value = parsed;
    return true;
}

namespace {

// GTK's chooser may not have taken a name set before it was shown; its parts hold it then.
std::string ChosenPath(const wxFileDialog& dialog) {
    std::string path = platform::PathFromWx(dialog.GetPath());
    if (path.empty() && !dialog.GetFilename().empty()) {
        path = (fs::path(platform::PathFromWx(dialog.GetDirectory())) / platform::PathFromWx(dialog.GetFilename()))
                   .string();
    }
    return path;
}

}  // namespace

// Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3. The text, not the original double,
// is what ParseDialogNumber reads back, so accepting a dialog unchanged can still alter the last
// bits of a value. Large numbers turn to exponents, 1e15 becoming "1e+15", which the parser also
// reads.
std::string FormatDialogNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// --- CSetalarm ---

CSetalarm::CSetalarm(wxWindow* parent, ProgramState& state)
    : wxDialog(parent, wxID_ANY, "Alarm Settings"), m_State(state) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Builds one alarm's box; upper picks the ids, the captions and the member pointers, so both
    // groups keep the same layout.
    auto group = [&](bool upper) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this,
                                         upper ? "Activate when value is too high" : "Activate when value is too low");
        // The controls are children of the static box, not of the dialog. FindWindow still reaches
        // them by id because it searches nested children too.
        wxWindow* parentBox = box->GetStaticBox();
        auto* enable = new wxCheckBox(parentBox, upper ? IDC_HIGH_ENABLE : IDC_LOW_ENABLE,
                                      upper ? "Activate alarm when captured value is higher than"
                                            : "Activate alarm when captured value is lower than");
        auto* threshold = new wxTextCtrl(parentBox, upper ? IDC_HIGH_THRESHOLD : IDC_LOW_THRESHOLD, "",
                                         wxDefaultPosition, wxSize(90, -1));
        auto* unit = new wxStaticText(parentBox, upper ? IDC_HIGH_UNIT : IDC_LOW_UNIT, "unit.");
        auto* sounds = new wxButton(parentBox, upper ? IDC_HIGH_SOUNDS : IDC_LOW_SOUNDS, "Alarm settings...");
        auto* repeat = new wxCheckBox(parentBox, upper ? IDC_HIGH_REPEAT : IDC_LOW_REPEAT,
                                      "Repeat alarm once activated until Scope is off");
        auto* displayLabel =
            new wxStaticText(parentBox, upper ? IDC_HIGH_DISPLAY_LABEL : IDC_LOW_DISPLAY_LABEL, "Display:");
        auto* display = new wxTextCtrl(parentBox, upper ? IDC_HIGH_DISPLAY : IDC_LOW_DISPLAY, "", wxDefaultPosition,
                                       wxSize(360, -1));
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(enable, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        line->Add(threshold, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        line->Add(unit, 0, wxALIGN_CENTER_VERTICAL);
        box->Add(line, 0, wxALL, 4);
        auto* second = new wxBoxSizer(wxHORIZONTAL);
        second->Add(sounds, 0, wxRIGHT, 10);
        second->Add(repeat, 0, wxALIGN_CENTER_VERTICAL);
        box->Add(second, 0, wxALL, 4);
        auto* third = new wxBoxSizer(wxHORIZONTAL);
        third->Add(displayLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        third->Add(display, 1, wxEXPAND);
        box->Add(third, 0, wxEXPAND | wxALL, 4);
        sizer->Add(box, 0, wxEXPAND | wxALL, 8);
        (upper ? m_pHighEnable : m_pLowEnable) = enable;
        (upper ? m_pHighThreshold : m_pLowThreshold) = threshold;
        (upper ? m_pHighRepeat : m_pLowRepeat) = repeat;
        (upper ? m_pHighDisplay : m_pLowDisplay) = display;
        // upper and enable are captured by value because they belong to this call of the lambda
        // and are gone by the time the user clicks.
        enable->Bind(wxEVT_CHECKBOX,
                     [this, upper, enable](wxCommandEvent&) { EnableGroup(upper, enable->GetValue()); });
        sounds->Bind(wxEVT_BUTTON, [this, upper](wxCommandEvent&) { OnSounds(upper); });
    };
    group(true);
    group(false);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(sizer);
    // OnOK does not skip the event, so the default handling of the OK button never runs and the
    // dialog closes only through EndModal.
    Bind(wxEVT_BUTTON, &CSetalarm::OnOK, this, wxID_OK);
}

// The members are read here and not in the constructor, so the caller sets them between
// construction and this call.
int CSetalarm::ShowModal() {
    OnInitDialog();
    return wxDialog::ShowModal();
}

bool CSetalarm::OnInitDialog() {
    // ChangeValue sets the text without sending a text event, unlike SetValue on a text control.
    m_pHighThreshold->ChangeValue(platform::ToWx(FormatDialogNumber(m_dHighThreshold)));
    m_pLowThreshold->ChangeValue(platform::ToWx(FormatDialogNumber(m_dLowThreshold)));
    m_pHighDisplay->ChangeValue(platform::ToWx(m_strHighDisplay));
    m_pLowDisplay->ChangeValue(platform::ToWx(m_strLowDisplay));
    FindWindow(IDC_HIGH_UNIT)->SetLabel(platform::ToWx(m_strUnit));
    FindWindow(IDC_LOW_UNIT)->SetLabel(platform::ToWx(m_strUnit));
    m_pHighEnable->SetValue(m_nHighEnabled != 0);
    m_pLowEnable->SetValue(m_nLowEnabled != 0);
    // Setting a check box from code sends no event, so the handler bound in the constructor does
    // not run and the group has to be enabled or disabled by hand.
    EnableGroup(true, m_nHighEnabled != 0);
    EnableGroup(false, m_nLowEnabled != 0);
    m_pHighRepeat->SetValue(m_nHighRepeat != 0);
    m_pLowRepeat->SetValue(m_nLowRepeat != 0);
    // The unit labels may have changed width since the constructor fitted the dialog.
    Layout();
    return true;
}

// The group's own check box is left out of the list, since disabling it would leave the user no
// way to switch the alarm on again.
void CSetalarm::EnableGroup(bool upper, bool enable) {
    const int ids[] = {upper ? IDC_HIGH_THRESHOLD : IDC_LOW_THRESHOLD, upper ? IDC_HIGH_REPEAT : IDC_LOW_REPEAT,
                       upper ? IDC_HIGH_SOUNDS : IDC_LOW_SOUNDS, upper ? IDC_HIGH_DISPLAY_LABEL : IDC_LOW_DISPLAY_LABEL,
                       upper ? IDC_HIGH_DISPLAY : IDC_LOW_DISPLAY};
    for (int id : ids) {
        if (wxWindow* control = FindWindow(id)) control->Enable(enable);
    }
}

// The sequence is written by the inner dialog itself, so cancelling the alarm settings afterwards
// does not undo it.
void CSetalarm::OnSounds(bool upper) {
    Csounds sounds(this, m_State, upper ? 1 : 0);
    sounds.ShowModal();
}

void CSetalarm::OnOK(wxCommandEvent&) {
    double high = 0, low = 0;
    // Both thresholds must be numbers even when their alarm is switched off. The high one is
    // checked first, and the first failure puts the focus on its field with the text selected for
    // retyping.
    for (auto [edit, value] : {std::pair{m_pHighThreshold, &high}, std::pair{m_pLowThreshold, &low}}) {
        if (!ParseDialogNumber(platform::FromWx(edit->GetValue()), *value)) {
            ReportNotANumber();
            edit->SetFocus();
            edit->SelectAll();
            return;
        }
    }
    const std::string highText = platform::FromWx(m_pHighDisplay->GetValue());
    const std::string lowText = platform::FromWx(m_pLowDisplay->GetValue());
    for (auto [edit, text] : {std::pair{m_pHighDisplay, &highText}, std::pair{m_pLowDisplay, &lowText}}) {
        // The limit counts bytes of the converted text: 66 pass, 67 are refused.
        if (text->size() > kLongestDisplayText) {
            ReportTooLong(kLongestDisplayText);
            edit->SetFocus();
            edit->SelectAll();
            return;
        }
    }
    // Nothing is stored until all four fields have passed, so a refused entry leaves every member
    // as it was.
    m_dHighThreshold = high;
    m_dLowThreshold = low;
    m_strHighDisplay = highText;
    m_strLowDisplay = lowText;
    m_nHighRepeat = m_pHighRepeat->GetValue() ? 1 : 0;
    m_nLowRepeat = m_pLowRepeat->GetValue() ? 1 : 0;
    m_nHighEnabled = m_pHighEnable->GetValue() ? 1 : 0;
    m_nLowEnabled = m_pLowEnable->GetValue() ? 1 : 0;
    EndModal(wxID_OK);
}

// --- Csounds ---

Csounds::Csounds(wxWindow* parent, ProgramState& state, int which, platform::WavPlayer* player)
    : wxDialog(parent, wxID_ANY, "Alarm Settings..."), m_nWhich(which), m_State(state), m_pPlayer(player) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Select a sequence of sounds for the alarm");
    wxWindow* area = box->GetStaticBox();
    auto* lists = new wxFlexGridSizer(3, 4, 8);
    // The available sounds are sorted by name; the sequence list below is not, because its order
    // is the order of the sequence.
    m_pAvailable =
        new wxListBox(area, IDC_AVAILABLE, wxDefaultPosition, wxSize(180, 220), 0, nullptr, wxLB_SORT | wxLB_SINGLE);
    m_pSequence = new wxListBox(area, IDC_SEQUENCE, wxDefaultPosition, wxSize(180, 220), 0, nullptr, wxLB_SINGLE);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->AddStretchSpacer();
    middle->Add(new wxButton(area, IDC_ADD, "Add ->"), 0, wxEXPAND | wxBOTTOM, 6);
    middle->Add(new wxButton(area, IDC_REMOVE, "Remove"), 0, wxEXPAND | wxBOTTOM, 6);
    middle->Add(new wxButton(area, IDC_CLEAR_ALL, "Clear All"), 0, wxEXPAND);
    middle->AddStretchSpacer();
    lists->Add(new wxStaticText(area, wxID_ANY, "List of available sounds"));
    // Fills the middle cell of the heading row, so that the second heading stands over the
    // sequence list and not over the buttons.
    lists->AddSpacer(0);
    lists->Add(new wxStaticText(area, wxID_ANY, "Sequence of sounds selected"));
    lists->Add(m_pAvailable, 1, wxEXPAND);
    lists->Add(middle, 0, wxEXPAND);
    lists->Add(m_pSequence, 1, wxEXPAND);
    box->Add(lists, 1, wxEXPAND | wxALL, 6);
    auto* files = new wxBoxSizer(wxHORIZONTAL);
    files->Add(new wxButton(area, IDC_SAVE_SEQUENCE, "Save Sequence..."), 0, wxRIGHT, 6);
    files->Add(new wxButton(area, IDC_LOAD_SEQUENCE, "Load Sequence..."), 0, wxRIGHT, 6);
    files->Add(new wxButton(area, IDC_OTHER_SOUNDS, "Other Sounds..."));
    box->Add(files, 0, wxALIGN_CENTER | wxALL, 6);
    sizer->Add(box, 1, wxEXPAND | wxALL, 8);
    sizer->Add(platform::OkCancelButtons(this, "Done").row, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(sizer);

    // Command events travel up from the controls to the dialog, so the handlers are bound here and
    // told apart by control id.
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { OnAvailableSelected(); }, IDC_AVAILABLE);
    Bind(
        wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnAvailableDoubleClicked(); }, IDC_AVAILABLE);
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSequenceSelected(); }, IDC_SEQUENCE);
    Bind(
        wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnSequenceDoubleClicked(); }, IDC_SEQUENCE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, IDC_ADD);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); }, IDC_REMOVE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearAll(); }, IDC_CLEAR_ALL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveSequence(); }, IDC_SAVE_SEQUENCE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoadSequence(); }, IDC_LOAD_SEQUENCE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOtherSounds(); }, IDC_OTHER_SOUNDS);
    Bind(wxEVT_BUTTON, &Csounds::OnOK, this, wxID_OK);
}

int Csounds::ShowModal() {
    OnInitDialog();
    return wxDialog::ShowModal();
}

// Only appends to the two lists, so it relies on their being empty, as the constructor leaves
// them.
bool Csounds::OnInitDialog() {
    // The sequence file has a relative name and the sounds are listed from the current folder, so
    // the folder is set before either is read.
    ChangeToInstallFolder(m_State);
    std::error_code ec;
    // A folder that cannot be opened gives the end iterator, and a failed step sets ec; either way
    // the loop stops with the sounds found so far.
    for (auto it = fs::directory_iterator(fs::current_path(ec), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // The comparison is case-sensitive: "bell.wav" is listed as "bell", "bell.WAV" is not
        // listed.
        if (it->is_regular_file(ec) && it->path().extension() == ".wav") {
            m_pAvailable->Append(platform::PathToWx(it->path().stem().string()));
        }
    }
    std::vector<std::string> names;
    // The result is ignored on purpose of starting up: without a sequence file the list simply
    // stays empty. Empty names are dropped here, whereas OnLoadSequence keeps them.
    ReadSoundSequence(SequenceFileName(), false, names);
    for (const std::string& name : names) m_pSequence->Append(platform::PathToWx(name));
    return true;
}

// Reads the names from the list box, the only place the sequence is held, in order and with
// repeats.
std::vector<std::string> Csounds::SequenceNames() const {
    std::vector<std::string> names;
    for (unsigned i = 0; i < m_pSequence->GetCount(); ++i)
        names.push_back(platform::PathFromWx(m_pSequence->GetString(i)));
    return names;
}

// A name for which AlarmSoundFileName gives no file is passed over silently.
void Csounds::PlayName(const std::string& name) {
    const std::string file = AlarmSoundFileName(name);
    if (file.empty()) return;
    (m_pPlayer ? *m_pPlayer : platform::ProgramSoundPlayer()).Play(file);
}

// Selecting the new entry from code sends no list event, so adding a sound does not play it
// through OnSequenceSelected.
void Csounds::AppendToSequence(const std::string& name) {
    const int at = m_pSequence->Append(platform::PathToWx(name));
    m_pSequence->SetSelection(at);
}

void Csounds::OnAvailableSelected() {
    const int at = m_pAvailable->GetSelection();
    if (at != wxNOT_FOUND) PlayName(platform::PathFromWx(m_pAvailable->GetString(static_cast<unsigned>(at))));
}

void Csounds::OnAvailableDoubleClicked() {
    const int at = m_pAvailable->GetSelection();
    AppendToSequence(at == wxNOT_FOUND ? std::string()
                                       : platform::PathFromWx(m_pAvailable->GetString(static_cast<unsigned>(at))));
}

// The sound stays in the available list, so the same one can be added several times.
void Csounds::OnAdd() {
    const int at = m_pAvailable->GetSelection();
    if (at == wxNOT_FOUND) return;
    const std::string name = platform::PathFromWx(m_pAvailable->GetString(static_cast<unsigned>(at)));
    if (!name.empty()) AppendToSequence(name);
}

void Csounds::OnSequenceSelected() {
    const int at = m_pSequence->GetSelection();
    if (at != wxNOT_FOUND) PlayName(platform::PathFromWx(m_pSequence->GetString(static_cast<unsigned>(at))));
}

void Csounds::OnSequenceDoubleClicked() { OnRemove(); }

// Deletes by position, so other entries with the same name stay.
void Csounds::OnRemove() {
    const int at = m_pSequence->GetSelection();
    if (at != wxNOT_FOUND) m_pSequence->Delete(static_cast<unsigned>(at));
}

void Csounds::OnClearAll() { m_pSequence->Clear(); }

// Adds to the sequence instead of replacing it: with A and B listed, a file holding C gives A, B,
// C. Clear All first gives the file's sequence alone.
void Csounds::OnLoadSequence() {
    wxFileDialog dialog(this, "Open", "", "", "Sequence of Sound (*.sqs)|*.sqs", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string path = ChosenPath(dialog);
    if (path.empty()) return;
    std::vector<std::string> names;
    // Names go to a local vector first, so a file that fails partway adds nothing to the list.
    if (!ReadSoundSequence(path, true, names)) {
        platform::MessageBox(platform::PathForMessage("The sequence file \"" + path + "\" cannot be read."),
                             "Load Sequence", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    for (const std::string& name : names) m_pSequence->Append(platform::PathToWx(name));
}

// Writes a separate copy; the alarm's own file changes only through OnOK.
void Csounds::OnSaveSequence() {
    wxFileDialog dialog(this, "Save As", "", "", "Sequence of Sound (*.sqs)|*.sqs", wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string path = ChosenPath(dialog);
    if (path.empty()) return;
    std::string error;
    if (!WriteSoundSequence(path, SequenceNames(), error)) {
        platform::MessageBox(platform::PathForMessage("The sequence cannot be saved as \"" + path + "\": " + error),
                             "Save Sequence", platform::MB_OK | platform::MB_ICONWARNING);
    }
}

void Csounds::OnOtherSounds() {
    wxFileDialog dialog(this, "Open", "", "", "Wave File (*.wav)|*.wav", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    const fs::path chosen = ChosenPath(dialog);
    if (chosen.empty()) return;
    // The sound is copied into the current folder below, so that must be the install folder first.
    ChangeToInstallFolder(m_State);
    std::error_code ec;
    std::string title, error;
    if (!ImportAlarmSound(chosen, fs::current_path(ec), title, error)) {
        platform::MessageBox(
            platform::PathForMessage("The sound \"" + chosen.filename().string() + "\" cannot be added: " + error),
            "Other Sounds", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    const wxString shown = platform::PathToWx(title);
    // An imported sound may be listed already, and a second entry would be a duplicate. The match
    // is case-sensitive, as "Bell" and "bell" can be two files.
    if (m_pAvailable->FindString(shown, true) == wxNOT_FOUND) m_pAvailable->Append(shown);
    AppendToSequence(title);
}

// Sets the folder again because the sequence file name is relative. On a failed write it returns
// before EndModal, so the sequence is still there to try again.
void Csounds::OnOK(wxCommandEvent&) {
    ChangeToInstallFolder(m_State);
    std::string error;
    if (!WriteSoundSequence(SequenceFileName(), SequenceNames(), error)) {
        platform::MessageBox(std::string("The sequence of sounds cannot be saved in \"") + SequenceFileName() +
                                 "\": " + error,
                             "Alarm Settings...", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    EndModal(wxID_OK);
}
