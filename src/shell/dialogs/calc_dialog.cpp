// The "Function Calculator" dialog: calculator buttons build an equation over CH1 to CH3, and each
// Apply evaluates it into CH5 or CH6.
#include "shell/dialogs/calc_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "analysis/calc_equation.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "platform/dialog_buttons.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "shell/app/program.h"

namespace {

// Lets the user build an equation with buttons or by typing, and evaluates it into a processed
// channel on each Apply. Buttons only edit the text field; OnOK reads it back, checks the syntax
// against the channels on offer and hands it to m_calc, which works on the document's buffers. A
// successful Apply records the equation, marks the document's processed data as valid and leaves
// the dialog open. Exit then reports whether any Apply succeeded.
struct FunctionButton {
    int id;
    const char* caption;
    const char* word;
};
// Each word carries its own quotation marks as part of the inserted text; InsertToken adds the
// parentheses.
constexpr FunctionButton kFunctionButtons[] = {
    {1280, "Differentiation", "\"DIFFRTTN\""},
    {1281, "Integration", "\"INTGRATN\""},
    {1282, "Absolute", "\"ABSOLUTE\""},
    {1283, "Exponent", "\"EXPONENT\""},
    {1284, "Inverse", "\"INVERSE\""},
    {1285, "Logarithm", "\"LN\""},
    {1286, "Logarithm(10)", "\"LOG10\""},
    {1287, "Square", "\"SQUARE\""},
    {1288, "Square Root", "\"SQUARRT\""},
    {1289, "X^Y", "\"X^Y\""},
    {1290, "Sine", "\"SIN\""},
    {1291, "Cosine", "\"COS\""},
    {1292, "Tangent", "\"TAN\""},
    {1293, "Arcsine", "\"ARCSIN\""},
    {1294, "Arccosine", "\"ARCCOS\""},
    {1295, "Arctangent", "\"ARCTAN\""},
};

// The keypad, row by row: id and caption (which is also the text a key inserts).
struct Key {
    int id;
    const char* caption;
};
constexpr Key kKeypad[5][4] = {
    {{1104, "7"}, {1105, "8"}, {1106, "9"}, {CDlgCalcData::IDC_DIVIDE, "/"}},
    {{1108, "4"}, {1109, "5"}, {1110, "6"}, {CDlgCalcData::IDC_TIMES, "*"}},
    {{1112, "1"}, {1113, "2"}, {1114, "3"}, {CDlgCalcData::IDC_MINUS, "-"}},
    {{1116, "0"}, {CDlgCalcData::IDC_POINT, "."}, {CDlgCalcData::IDC_EQUALS, "="}, {CDlgCalcData::IDC_PLUS, "+"}},
    {{CDlgCalcData::IDC_OPEN, "("},
     {CDlgCalcData::IDC_CLOSE, ")"},
     {CDlgCalcData::IDC_CE, "CE"},
     {CDlgCalcData::IDC_C, "C"}},
};

}  // namespace

CDlgCalcData::CDlgCalcData(CVantiroDoc* doc, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Function Calculator"), m_pDoc(doc) {
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* targetRow = new wxBoxSizer(wxHORIZONTAL);
    targetRow->Add(new wxStaticText(this, wxID_ANY, "Channel to Store Processed Data"), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_pTarget = new wxChoice(this, IDC_TARGET_COMBO);
    m_pTarget->Append("CH5");
    m_pTarget->Append("CH6");
    targetRow->Add(m_pTarget, 0);
    top->Add(targetRow, 0, wxALL, 8);

    top->Add(new wxStaticText(this, wxID_ANY, "Equation of Processed Data"), 0, wxLEFT | wxRIGHT, 8);
    auto* equationRow = new wxBoxSizer(wxHORIZONTAL);
    equationRow->Add(new wxStaticText(this, wxID_ANY, "="), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pEquation = new wxTextCtrl(this, IDC_EQUATION, "", wxDefaultPosition, wxSize(520, -1));
    equationRow->Add(m_pEquation, 1, wxEXPAND);
    top->Add(equationRow, 0, wxEXPAND | wxALL, 8);

    auto* equations = new wxStaticBoxSizer(wxVERTICAL, this, "Equations of All Processed Data");
    wxWindow* box = equations->GetStaticBox();
    static constexpr const char* kNames[3] = {"CH4", "CH5", "CH6"};
    for (size_t k = 0; k < 3; ++k) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* label = new wxStaticText(box, wxID_ANY, kNames[k], wxDefaultPosition, wxSize(40, -1));
        // The three field ids run on from IDC_EQUATION_CH4, so the ids after it must stay free for
        // CH5 and CH6.
        m_pEquationCH[k] = new wxTextCtrl(box, IDC_EQUATION_CH4 + static_cast<int>(k), "", wxDefaultPosition,
                                          wxDefaultSize, wxTE_READONLY);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(m_pEquationCH[k], 1, wxEXPAND);
        equations->Add(row, 0, wxEXPAND | wxALL, 3);
        // The CH4 equation is kept but never shown: CH4 is not a target in this build.
        if (k == 0) {
            label->Hide();
            m_pEquationCH[k]->Hide();
        }
    }
    top->Add(equations, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* pads = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* logged = new wxStaticBoxSizer(wxHORIZONTAL, this, "Logged Data");
    for (int c = 0; c < 3; ++c) {
        // The ids must be consecutive from IDC_CH1, because ChannelButton finds a button by adding
        // the channel number to it.
        auto* button = new wxButton(logged->GetStaticBox(), IDC_CH1 + c, wxString::Format("CH%d", c + 1));
        logged->Add(button, 1, wxALL, 3);
        button->Bind(wxEVT_BUTTON, [this, c](wxCommandEvent&) { OnChannelButton(c + 1); });
    }
    left->Add(logged, 0, wxEXPAND | wxBOTTOM, 6);
    auto* functions = new wxGridSizer(4, 4, 3, 3);
    for (const FunctionButton& f : kFunctionButtons) {
        auto* button = new wxButton(this, f.id, f.caption);
        functions->Add(button, 0, wxEXPAND);
        // Copied into a string that the handler captures by value, as the handler runs long after
        // this loop has ended.
        const std::string word = f.word;
        button->Bind(wxEVT_BUTTON, [this, word](wxCommandEvent&) { InsertToken(word); });
    }
    left->Add(functions, 0, wxEXPAND);
    pads->Add(left, 0, wxRIGHT, 12);

    // The 20 keys of the table fill five rows, and Backspace takes the first cell of the sixth.
    auto* keypad = new wxGridSizer(6, 4, 3, 3);
    for (const auto& row : kKeypad) {
        for (const Key& key : row) {
            auto* button = new wxButton(this, key.id, key.caption, wxDefaultPosition, wxSize(48, -1));
            keypad->Add(button, 0, wxEXPAND);
            const std::string text = key.caption;
            // The equals key does not insert its caption: it applies the equation just as the
            // Apply button does. CE and C share one handler and so do the same thing.
            if (key.id == IDC_EQUALS)
                button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
            else if (key.id == IDC_CE || key.id == IDC_C)
                button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClear(); });
            else
                button->Bind(wxEVT_BUTTON, [this, text](wxCommandEvent&) { OnKeyButton(text); });
        }
    }
    auto* backspace = new wxButton(this, IDC_BACKSPACE, "Backspace");
    backspace->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBackspace(); });
    keypad->Add(backspace, 0, wxEXPAND);
    pads->Add(keypad, 0);
    top->Add(pads, 0, wxALL, 8);

    top->Add(platform::OkCancelButtons(this, "Apply", "Exit and View Processed Data").row, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);

    // Handling the button without Skip keeps wxDialog's own OK handling from closing the window,
    // so several equations can be applied in one session.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeTarget(); }, IDC_TARGET_COMBO);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OnInitDialog();
        // Skip passes the event on to wxDialog, whose own handler calls TransferDataToWindow and
        // fills the fields.
        event.Skip();
    });

    // Buffer indexes follow channel numbers, so the document's zero-based arrays shift by one:
    // m_ChannelData[0] is CH1 at index 1. Indexes 7 and 8 take the two calculation variables.
    // Without a document no buffer is assigned here.
    if (m_pDoc) {
        m_calc.buffers[1] = m_pDoc->m_ChannelData[0];
        m_calc.buffers[2] = m_pDoc->m_ChannelData[1];
        m_calc.buffers[3] = m_pDoc->m_ChannelData[2];
        m_calc.buffers[4] = m_pDoc->m_ProcessedData[0];
        m_calc.buffers[5] = m_pDoc->m_ProcessedData[1];
        m_calc.buffers[6] = m_pDoc->m_ProcessedData[2];
        m_calc.buffers[7] = m_pDoc->m_CalcVariableX;
        m_calc.buffers[8] = m_pDoc->m_CalcVariableY;
    }
}

// Valid for channels 1 to 3. The callers use the result without a null test, so the buttons must
// exist under these ids.
wxButton* CDlgCalcData::ChannelButton(int channel) const {
    return dynamic_cast<wxButton*>(FindWindow(IDC_CH1 + channel - 1));
}

// m_channelCount has to be set before the dialog is initialised. A count of 1 enables CH1 alone
// and 2 enables CH1 and CH2; for other counts a channel is enabled when its sensor code is not 0.
void CDlgCalcData::OnInitDialog() {
    m_applied = 0;
    m_calc.ResetForDialog();
    for (int c = 1; c <= 3; ++c) {
        bool enabled = true;
        if (m_channelCount == 1)
            enabled = c == 1;
        else if (m_channelCount == 2)
            enabled = c != 3;
        else
            enabled = m_calc.sensorCode[static_cast<size_t>(c)] != 0;
        ChannelButton(c)->Enable(enabled);
    }
}

std::array<bool, 3> CDlgCalcData::OfferedChannels() const {
    // A channel may be named only when its button is enabled and its buffer holds every sample.
    std::array<bool, 3> offered{};
    // With sampleCount 1000, a buffer of 999 values rules its channel out. The count is raised to
    // at least 0 before the cast, since a negative number would turn into a huge size and rule out
    // every channel.
    for (size_t c = 0; c < 3; ++c)
        offered[c] = ChannelButton(static_cast<int>(c) + 1)->IsEnabled() &&
                     m_calc.buffers[c + 1].size() >= static_cast<size_t>(std::max(m_calc.sampleCount, 0));
    return offered;
}

int CDlgCalcData::TargetOfComboIndex(int index) const {
    // A combo with nothing selected reports -1, which is treated as the first item. For
    // loggerVariant 5 the items CH5 and CH6 then give 1 and 2, their places in m_equationCH.
    index = std::max(index, 0);
    return Program().acquisition.loggerVariant == 5 ? index + 1 : index;
}

bool CDlgCalcData::TransferDataToWindow() {
    // The combo keeps the item the user chose; it is set only while nothing is chosen.
    if (m_pTarget->GetSelection() == wxNOT_FOUND) m_pTarget->SetSelection(0);
    // ChangeValue, unlike SetValue, sends no text event for changes made by the program.
    m_pEquation->ChangeValue(platform::ToWx(m_equation));
    for (size_t k = 0; k < 3; ++k) m_pEquationCH[k]->ChangeValue(platform::ToWx(m_equationCH[k]));
    return true;
}

// Refreshes both the equation and the target, so m_equation matches the field again after typing
// or button presses, which change only the control.
bool CDlgCalcData::TransferDataFromWindow() {
    m_equation = platform::FromWx(m_pEquation->GetValue());
    m_calc.target = TargetOfComboIndex(m_pTarget->GetSelection());
    return true;
}

void CDlgCalcData::OnSelchangeTarget() { TransferDataFromWindow(); }

// Puts the text in place of the selection, or at the caret if nothing is selected, and leaves the
// caret back characters before its end. With the caret at 4, inserting "SIN"() with its quotation
// marks is 7 characters, and back = 1 gives 4 + 7 - 1 = 10, between the parentheses. The byte
// count serves as the character count, so the text must be plain ASCII.
void CDlgCalcData::ReplaceSelection(const std::string& text, int back) {
    long from = 0, to = 0;
    m_pEquation->GetSelection(&from, &to);
    m_pEquation->Replace(from, to, platform::ToWx(text));
    m_pEquation->SetFocus();
    const long caret = from + static_cast<long>(text.size()) - back;
    m_pEquation->SetSelection(caret, caret);
    m_pEquation->ShowPosition(caret);
}

void CDlgCalcData::OnChannelButton(int channel) {
    ReplaceSelection("\"CH" + std::to_string(channel) + "\"", 0);
    // From 8, pressing CH2 sets 2; the next press of a channel button, whichever it is, sets 8
    // again.
    m_viewSource = m_viewSource == 8 ? channel : 8;
}

// Stepping back by one leaves the caret inside the parentheses, ready for the argument.
void CDlgCalcData::InsertToken(const std::string& word) { ReplaceSelection(word + "()", 1); }

void CDlgCalcData::OnKeyButton(const std::string& text) { ReplaceSelection(text, 0); }

void CDlgCalcData::OnBackspace() {
    long from = 0, to = 0;
    m_pEquation->GetSelection(&from, &to);
    // With no selection the range grows one character to the left: a caret at 5 removes the
    // character from 4 to 5. At the start of the field the range stays empty and nothing is
    // removed.
    if (from == to && from > 0) --from;
    m_pEquation->Remove(from, to);
    m_pEquation->SetFocus();
    m_pEquation->SetSelection(from, from);
}

// Empties only the equation being edited. The equations already applied are written back
// unchanged, and m_applied stays set, so leaving afterwards still reports a success.
void CDlgCalcData::OnClear() {
    m_viewSource = 8;
    m_equation.clear();
    TransferDataToWindow();
    m_pEquation->SetFocus();
}

void CDlgCalcData::OnOK() {
    TransferDataFromWindow();
    // Index 0 stays false because this array is indexed by channel number, while offered counts
    // from 0.
    m_calc.channelOffered = {false, false, false, false};
    const std::array<bool, 3> offered = OfferedChannels();
    for (size_t c = 0; c < 3; ++c) m_calc.channelOffered[c + 1] = offered[c];
    // The check comes before Apply, so a malformed equation or one the check refuses never reaches
    // the calculation. The typed text stays in the field for correction.
    if (!CheckEquationSyntax(m_equation, offered)) {
        platform::MessageBox("Invalid Operation !", "Vantiro", platform::MB_OK);
        return;
    }
    const CalcStatus status = m_calc.Apply(m_equation);
    // An empty equation is ignored without a message and changes neither the stored equations nor
    // m_applied.
    if (status == CalcStatus::Empty) return;
    if (status != CalcStatus::Done) {
        platform::MessageBox(CalcStatusMessage(status), "Vantiro", platform::MB_OK);
        return;
    }
    // Reached only after a completed calculation, so a failed one leaves the target's earlier
    // equation listed. The target must be 0 to 2 here.
    m_equationCH[static_cast<size_t>(m_calc.target)] = m_equation;
    // The document now holds processed channels: a save stores them with the recording.
    if (m_pDoc) m_pDoc->m_ProcessedValid = 1;
    TransferDataToWindow();
    // Stays set until the dialog is initialised again, so a later failed Apply does not undo the
    // reported success.
    m_applied = 1;
}

// The return code tells the caller whether processed data was produced: wxID_OK after at least one
// successful Apply, even though the user left through the cancel button. EndModal may only be used
// on a dialog shown modally, hence the test.
void CDlgCalcData::OnCancel() {
    if (IsModal())
        EndModal(m_applied == 1 ? wxID_OK : wxID_CANCEL);
    else
        SetReturnCode(m_applied == 1 ? wxID_OK : wxID_CANCEL);
}
