// The control column at the left of the form: generator, scope and channel controls with their ids.
#include "shell/view/form_controls.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kColumnWidth = 230;

// Gives the place of a scroll bar in m_ranges and m_positions. Any id other than the amplitude and
// frequency bars lands in slot 2, the one the position bar uses, so a fourth bar would need its
// own case and larger arrays; without them it would overwrite the range of the position bar.
int ScrollSlot(int id) {
    switch (id) {
        case IDC_AMPLITUDE_SCROLL: return 0;
        case IDC_FREQUENCY_SCROLL: return 1;
        default: return 2;
    }
}

wxStaticText* Label(wxWindow* parent, const wxString& text, int id = wxID_ANY) {
    return new wxStaticText(parent, id, text);
}

wxBoxSizer* Row() { return new wxBoxSizer(wxHORIZONTAL); }

}  // namespace

FormControls::FormControls(wxWindow* parent)
    : wxScrolled<wxPanel>(parent, IDC_PLACEHOLDER, wxDefaultPosition, wxSize(kColumnWidth, -1),
                          wxTAB_TRAVERSAL | wxVSCROLL) {
    // No sideways scrolling, and 10 pixels for each vertical step. GetViewStart and Scroll in
    // OnControlWheel count in these steps, not in pixels.
    SetScrollRate(0, 10);
    // Any height will do: the column scrolls rather than make the window taller than the screen.
    SetMinSize(wxSize(kColumnWidth, 100));
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags grow = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 4);
    const wxSizerFlags centred = wxSizerFlags().CentreVertical().Border(wxRIGHT, 4);

    // Generator.
    auto* generator = new wxStaticBoxSizer(wxVERTICAL, this, "Generator");
    // The controls of a group are children of its static box, not of the column itself. Looking
    // them up by id still works, because FindWindow searches the children of children as well.
    wxWindow* gbox = generator->GetStaticBox();
    gbox->SetId(IDC_GENERATOR_GROUP);
    auto* genButtons = Row();
    genButtons->Add(new wxButton(gbox, IDC_GENERATOR_BUTTON, "GENERO"), wxSizerFlags(1).Expand());
    auto* indicator1 = new wxPanel(gbox, IDC_GENERATOR_INDICATOR1, wxDefaultPosition, wxSize(12, 12));
    auto* indicator2 = new wxPanel(gbox, IDC_GENERATOR_INDICATOR2, wxDefaultPosition, wxSize(12, 12));
    genButtons->Add(indicator1, wxSizerFlags().CentreVertical().Border(wxLEFT, 4));
    genButtons->Add(indicator2, wxSizerFlags().CentreVertical().Border(wxLEFT, 2));
    generator->Add(genButtons, wxSizerFlags().Expand());
    generator->Add(Label(gbox, "Generator\nON/OFF", IDC_GENERATOR_CAPTION), wxSizerFlags().Border(wxTOP, 2));
    auto* genRadios = Row();
    // wxRB_GROUP starts a new set of radio buttons, and the one after it joins the set by not
    // having the style.
    genRadios->Add(new wxRadioButton(gbox, IDC_GENERATOR_RADIO1, "1", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                   centred);
    genRadios->Add(new wxRadioButton(gbox, IDC_GENERATOR_RADIO2, "2"), centred);
    const wxString channels[] = {"Channel 1", "Channel 2"};
    genRadios->Add(new wxComboBox(gbox, IDC_GENERATOR_CHANNEL_COMBO, channels[0], wxDefaultPosition, wxDefaultSize, 2,
                                  channels, wxCB_READONLY),
                   wxSizerFlags(1));
    generator->Add(genRadios, wxSizerFlags().Expand().Border(wxTOP, 2));
    const wxString waveforms[] = {"Sine", "Pulse"};
    generator->Add(new wxComboBox(gbox, IDC_WAVEFORM_COMBO, waveforms[0], wxDefaultPosition, wxDefaultSize, 2,
                                  waveforms, wxCB_READONLY),
                   wxSizerFlags().Expand().Border(wxTOP, 2));
    auto* frequency = Row();
    // wxTE_PROCESS_ENTER makes the field report the Enter key as an event of its own; without the
    // style no such event is sent.
    frequency->Add(new wxTextCtrl(gbox, IDC_FREQUENCY_EDIT, "", wxDefaultPosition, wxSize(70, -1), wxTE_PROCESS_ENTER),
                   centred);
    frequency->Add(Label(gbox, "Hz  max"), centred);
    frequency->Add(Label(gbox, "", IDC_FREQUENCY_LIMIT_TEXT), centred);
    generator->Add(frequency, wxSizerFlags().Border(wxTOP, 2));
    generator->Add(new wxScrollBar(gbox, IDC_FREQUENCY_SCROLL), wxSizerFlags().Expand().Border(wxTOP, 2));
    auto* amplitude = Row();
    amplitude->Add(Label(gbox, "Amplitude"), centred);
    amplitude->Add(Label(gbox, "0", IDC_AMPLITUDE_TEXT), centred);
    amplitude->Add(Label(gbox, "%"), centred);
    generator->Add(amplitude, wxSizerFlags().Border(wxTOP, 2));
    generator->Add(new wxScrollBar(gbox, IDC_AMPLITUDE_SCROLL), wxSizerFlags().Expand().Border(wxTOP, 2));
    column->Add(generator, grow);

    // Scope.
    auto* scope = new wxStaticBoxSizer(wxVERTICAL, this, "Scope");
    wxWindow* sbox = scope->GetStaticBox();
    scope->Add(new wxButton(sbox, IDC_SCOPE_BUTTON, "SCOPE"), wxSizerFlags().Expand());
    scope->Add(Label(sbox, "Scope\nON/OFF", IDC_SCOPE_CAPTION), wxSizerFlags().Border(wxTOP, 2));
    // Two rows of three: six radios side by side are wider than the column.
    auto* scopeRadios = new wxGridSizer(3, wxSize(0, 2));
    // The ids are written out because they do not run on: 1081 to 1083 are followed by 1272, 1273
    // and 1301. Only the first gets wxRB_GROUP below, which makes the six one set in which a
    // single button can be on.
    const std::pair<int, const char*> radios[] = {{IDC_CHANNEL_RADIO1, "1"}, {IDC_CHANNEL_RADIO2, "2"},
                                                  {IDC_CHANNEL_RADIO3, "3"}, {IDC_CHANNEL_RADIO4, "4"},
                                                  {IDC_CHANNEL_RADIO5, "5"}, {IDC_CHANNEL_RADIO6, "6"}};
    for (const auto& [id, text] : radios) {
        scopeRadios->Add(new wxRadioButton(sbox, id, text, wxDefaultPosition, wxDefaultSize,
                                           id == IDC_CHANNEL_RADIO1 ? wxRB_GROUP : 0),
                         centred);
    }
    scope->Add(scopeRadios, wxSizerFlags().Border(wxTOP, 2));
    scope->Add(new wxButton(sbox, IDC_PREFERENCE_BUTTON, " Preference \n (Duration) "),
               wxSizerFlags().Expand().Border(wxTOP, 2));
    scope->Add(new wxComboBox(sbox, IDC_CHANNEL_COMBO, channels[0], wxDefaultPosition, wxDefaultSize, 2, channels,
                              wxCB_READONLY),
               wxSizerFlags().Expand().Border(wxTOP, 2));
    auto* time = Row();
    time->Add(new wxTextCtrl(sbox, IDC_TIME_PER_DIV_EDIT, "", wxDefaultPosition, wxSize(60, -1)), centred);
    time->Add(new wxSpinButton(sbox, IDC_TIME_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL), centred);
    time->Add(Label(sbox, "ms/div", IDC_TIME_UNIT_CAPTION), centred);
    time->Add(
        new wxComboBox(sbox, IDC_TIME_PRESET_COMBO, "", wxDefaultPosition, wxSize(60, -1), 0, nullptr, wxCB_READONLY),
        wxSizerFlags(1).CentreVertical());
    scope->Add(time, wxSizerFlags().Expand().Border(wxTOP, 2));
    auto* amp = Row();
    amp->Add(new wxTextCtrl(sbox, IDC_AMP_PER_DIV_EDIT, "", wxDefaultPosition, wxSize(60, -1)), centred);
    amp->Add(new wxSpinButton(sbox, IDC_AMP_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL), centred);
    amp->Add(Label(sbox, "V/div", IDC_UNIT_CAPTION), centred);
    amp->Add(
        new wxComboBox(sbox, IDC_AMP_PRESET_COMBO, "", wxDefaultPosition, wxSize(60, -1), 0, nullptr, wxCB_READONLY),
        wxSizerFlags(1).CentreVertical());
    scope->Add(amp, wxSizerFlags().Expand().Border(wxTOP, 2));
    scope->Add(Label(sbox, "Position"), wxSizerFlags().Border(wxTOP, 4));
    scope->Add(new wxScrollBar(sbox, IDC_POSITION_SCROLL), wxSizerFlags().Expand());
    scope->Add(new wxSlider(sbox, IDC_POSITION_SLIDER, 0, -80, 80, wxDefaultPosition, wxDefaultSize,
                            wxSL_HORIZONTAL | wxSL_AUTOTICKS),
               wxSizerFlags().Expand().Border(wxTOP, 2));
    column->Add(scope, grow);

    // Logger sampling.
    auto* logger = new wxStaticBoxSizer(wxVERTICAL, this, "Sampling");
    wxWindow* lbox = logger->GetStaticBox();
    auto* sampling = Row();
    sampling->Add(new wxRadioButton(lbox, IDC_AUTO_RADIO, "Auto", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                  centred);
    sampling->Add(new wxRadioButton(lbox, IDC_MANUAL_RADIO, "Manual"), centred);
    sampling->Add(new wxCheckBox(lbox, IDC_OSC_CHECK, "Osc"), centred);
    logger->Add(sampling);
    logger->Add(new wxCheckBox(lbox, IDC_MANUAL_SCOPE_CHECK, "MANUAL SCOPE OFF"), wxSizerFlags().Border(wxTOP, 2));
    auto* trigger = Row();
    trigger->Add(new wxButton(lbox, IDC_SET_TRIGGER_BUTTON, "Set Trigger"), centred);
    trigger->Add(Label(lbox, "Digital", IDC_DIGITAL_TEXT), centred);
    logger->Add(trigger, wxSizerFlags().Border(wxTOP, 2));
    column->Add(logger, grow);

    // Recorded files of the logger.
    auto* files = new wxStaticBoxSizer(wxVERTICAL, this, "");
    wxWindow* fbox = files->GetStaticBox();
    fbox->SetId(IDC_FILE_NUMBER_GROUP);
    auto* fileRow = Row();
    fileRow->Add(Label(fbox, "File No.", IDC_FILE_NUMBER_TEXT), centred);
    fileRow->Add(new wxComboBox(fbox, IDC_FILE_COMBO, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY),
                 centred);
    // Exactly as wide as its text: the file box beside it shows "None" whole.
    fileRow->Add(new wxButton(fbox, IDC_IMPORT_BUTTON, "Import", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
                 centred);
    files->Add(fileRow);
    column->Add(files, grow);

    SetSizer(column);
    // Hidden until the parts that use them show them; nothing fills the two preset boxes, which would
    // only take the room of the unit captions.
    for (int id : {IDC_FILE_NUMBER_TEXT, IDC_FILE_COMBO, IDC_IMPORT_BUTTON, IDC_DIGITAL_TEXT, IDC_TIME_PRESET_COMBO,
                   IDC_AMP_PRESET_COMBO}) {
        // Done before the Layout below, since a sizer gives no room to a hidden window.
        if (wxWindow* w = FindWindow(id)) w->Hide();
    }
    // Hiding the box takes its children off the screen with it. The three file controls were also
    // hidden one by one above, so showing the box again does not bring them back: each has to be
    // shown as well.
    fbox->Hide();
    Layout();
    // Last, because only controls that exist by now get the handler. One created later would need
    // its own call to keep the wheel from changing its value.
    TakeTheWheelFrom(this);
}

// Goes down through all levels, as the controls sit inside the static boxes. Each window below the
// parent is bound to the handler of this column, but the parent itself is not, so the column keeps
// its own wheel scrolling.
void FormControls::TakeTheWheelFrom(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
        child->Bind(wxEVT_MOUSEWHEEL, &FormControls::OnControlWheel, this);
        TakeTheWheelFrom(child);
    }
}

void FormControls::OnControlWheel(wxMouseEvent& event) {
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    wxWindow* focus = wxWindow::FindFocus();
    // The control keeps the wheel if it has the focus itself or if the focus is on a window inside
    // it. Skip passes the event on to the usual handling; on the other path the event ends here,
    // which is what leaves the value of the control unchanged.
    if (control && focus && (focus == control || control->IsDescendant(focus))) {
        event.Skip();
        return;
    }
    // Over a horizontal bar GTK reports the wheel as horizontal, the other way round.
    m_wheelRest +=
        event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL ? event.GetWheelRotation() : -event.GetWheelRotation();
    // At least 1, so that an event with a delta of 0 cannot cause a division by zero.
    const int delta = std::max(1, event.GetWheelDelta());
    // Only whole notches scroll, and the rest waits for the next event. With a delta of 120, three
    // turns of 50 add up to 50, 100 and 150: the first two give 0 notches, the third gives 1 and
    // leaves 30. The division cuts towards zero, so -150 likewise gives -1 and leaves -30.
    const int notches = m_wheelRest / delta;
    m_wheelRest -= notches * delta;
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    // A positive rotation moves the view up: from step 6, one notch of 3 lines goes to step 3. The
    // floor of 0 matters because Scroll takes -1 as "leave this direction alone"; from step 2 the
    // same notch would give -1 and the column would not move to its top.
    Scroll(-1, std::max(0, y - notches * event.GetLinesPerAction()));
}

int FormControls::ColumnWidth() const { return GetSize().GetWidth(); }

bool FormControls::Layout() {
    // Setting the scrolled height lays the column out in turn.
    if (m_bLayingOut) return wxScrolled<wxPanel>::Layout();
    // The flag stays up over both calls below, so a Layout that comes back in from FitInside goes
    // straight to the base class. Without it every pass would start another FitInside.
    m_bLayingOut = true;
    FitInside();
    const bool done = wxScrolled<wxPanel>::Layout();
    m_bLayingOut = false;
    return done;
}

void FormControls::SetCaption(int id, const wxString& text) {
    wxStaticText* caption = Text(id);
    // An unchanged text returns here, so a caption can be set again and again without a new layout
    // each time.
    if (!caption || caption->GetLabel() == text) return;
    caption->SetLabel(text);
    // The best size is cached; it is dropped so that the sizer asks for the width of the new text.
    caption->InvalidateBestSize();
    Layout();
}

void FormControls::FitComboToItems(int id) {
    wxComboBox* combo = Combo(id);
    if (!combo) return;
    int widest = 0;
    for (const wxString& item : combo->GetStrings()) widest = std::max(widest, combo->GetTextExtent(item).x);
    // Adds the frame and the arrow button of the box to the bare text width. A box without items
    // is measured with a text width of 0, so it shrinks to those parts alone.
    const int width = combo->GetSizeFromTextSize(widest).x;
    // The width can go down as well as up when the items change. The comparison saves a layout
    // when the second measurement of ShowComboItemsWhole finds the same width.
    if (combo->GetMinSize().x != width) {
        combo->SetMinSize(wxSize(width, -1));
        Layout();
    }
}

void FormControls::ShowComboItemsWhole(int id) {
    FitComboToItems(id);
    // GTK gives a box its whole padding only once the box is on screen: measure again then.
    CallAfter([this, id] { FitComboToItems(id); });
}

// These look-ups give null when no control has the id, and also when the control is of another
// class, so the result has to be tested before use.
wxTextCtrl* FormControls::Edit(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }
wxComboBox* FormControls::Combo(int id) const { return dynamic_cast<wxComboBox*>(FindWindow(id)); }
wxRadioButton* FormControls::Radio(int id) const { return dynamic_cast<wxRadioButton*>(FindWindow(id)); }
wxCheckBox* FormControls::Check(int id) const { return dynamic_cast<wxCheckBox*>(FindWindow(id)); }
wxButton* FormControls::Button(int id) const { return dynamic_cast<wxButton*>(FindWindow(id)); }
wxSpinButton* FormControls::Spin(int id) const { return dynamic_cast<wxSpinButton*>(FindWindow(id)); }
wxSlider* FormControls::Slider(int id) const { return dynamic_cast<wxSlider*>(FindWindow(id)); }
wxStaticText* FormControls::Text(int id) const { return dynamic_cast<wxStaticText*>(FindWindow(id)); }
wxScrollBar* FormControls::ScrollBarOf(int id) const { return dynamic_cast<wxScrollBar*>(FindWindow(id)); }

void FormControls::SetProgramScrollRange(int id, int minimum, int maximum) {
    ScrollRange& range = m_ranges[ScrollSlot(id)];
    // A maximum below the minimum is raised to it: 10 and 5 become the range 10 to 10. This keeps
    // the bounds in order, which std::clamp in SetProgramScrollPos requires.
    range = {minimum, std::max(minimum, maximum)};
    // A new range also puts the position back to its minimum, so a caller that wants another
    // position sets it after the range.
    m_positions[ScrollSlot(id)] = range.minimum;
    if (wxScrollBar* bar = ScrollBarOf(id)) {
        // The bar itself counts from 0, and both ends of the range belong to it. A range of -50 to
        // 50 gives a span of 101, so with a thumb of size 1 the bar runs from 0 to 100, and a page
        // is 10. A short range, such as 0 to 4, still gets a page of 1.
        const int span = range.maximum - range.minimum + 1;
        bar->SetScrollbar(0, 1, span, std::max(1, span / 10));
    }
}

void FormControls::SetProgramScrollPos(int id, int position) {
    const ScrollRange& range = m_ranges[ScrollSlot(id)];
    // In a range of -50 to 50 a position of 70 is kept as 50, and the thumb goes to 100. The kept
    // value is stored even when the bar is not found.
    const int kept = std::clamp(position, range.minimum, range.maximum);
    m_positions[ScrollSlot(id)] = kept;
    if (wxScrollBar* bar = ScrollBarOf(id)) bar->SetThumbPosition(kept - range.minimum);
}

// Changed only by SetProgramScrollRange and SetProgramScrollPos. A move made by the user shows up
// in ProgramScrollPos, which reads the bar, but not here until the program sets the position
// itself.
int FormControls::LastProgramScrollPos(int id) const { return m_positions[ScrollSlot(id)]; }

void FormControls::EnableProgramScroll(int id, bool enable) {
    if (wxScrollBar* bar = ScrollBarOf(id)) bar->Enable(enable);
}

bool FormControls::ProgramScrollEnabled(int id) const {
    const wxScrollBar* bar = ScrollBarOf(id);
    return bar && bar->IsEnabled();
}

void FormControls::SetSpinStep(int id, int step) {
    // With a maximum of 11, step 0 becomes the value 11 and step 3 becomes 8. The result hangs on
    // the maximum, so the range of the spin has to be set before the step.
    if (wxSpinButton* spin = Spin(id)) spin->SetValue(spin->GetMax() - step);
}

int FormControls::SpinStepOfValue(int id, int value) const {
    const wxSpinButton* spin = Spin(id);
    // Undoes SetSpinStep: with a maximum of 11 the value 8 is step 3 again. Without the spin the
    // value comes back as it is.
    return spin ? spin->GetMax() - value : value;
}

int FormControls::ProgramScrollPos(int id) const {
    const ScrollRange& range = m_ranges[ScrollSlot(id)];
    const wxScrollBar* bar = ScrollBarOf(id);
    // The thumb counts from 0, so the minimum is added back: thumb 30 in a range of -50 to 50 is
    // position -20. Without a bar the answer is the minimum, not the last position the program
    // set.
    return bar ? bar->GetThumbPosition() + range.minimum : range.minimum;
}

ScrollRange FormControls::ProgramScrollRange(int id) const { return m_ranges[ScrollSlot(id)]; }
