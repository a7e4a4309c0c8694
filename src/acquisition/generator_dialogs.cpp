// The generator set-up, harmonics, playback and manual-input dialogs.
#include "acquisition/generator_dialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cctype>

#include "acquisition/alarm_dialogs.h"
#include "acquisition/generator_dialog_rules.h"
#include "platform/dialog_buttons.h"
#include "platform/wx_services.h"
#include "state/file_state.h"

namespace {

// Builds four wxWidgets dialogs and moves values between their controls and their public fields or
// the shared file state. The generator, playback and input dialogs are modal: the caller fills the
// fields, ShowModal copies them into the controls, and OnOK stores the results before it ends the
// dialog. The harmonics panel has no OK step and writes each accepted change straight into
// FileState. Handlers rewrite edits with ChangeValue, which sends no text event, so a correction
// does not call its own handler again.
bool AllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A run of digits as a number, saturating well above any field's range.
int DigitsValue(const std::string& text) {
    // The cap is applied after each digit, so the product stays near 10 million at most and cannot
    // overflow however long the text is. Callers clamp the result further: "250" gives 250 here
    // and 100 as a loudness.
    long value = 0;
    for (char c : text) value = std::min<long>(value * 10 + (c - '0'), 1000000);
    return static_cast<int>(value);
}

// Maps the wx scroll event to the move that ScrolledLoudness understands. It is a chain of
// comparisons because wx event types get their values at run time and cannot be case labels. wx
// uses the up, down, top and bottom names for horizontal bars too, so up and top mean left here.
LoudnessScroll ScrollMove(wxEventType type) {
    if (type == wxEVT_SCROLL_LINEUP) return LoudnessScroll::LineLeft;
    if (type == wxEVT_SCROLL_LINEDOWN) return LoudnessScroll::LineRight;
    if (type == wxEVT_SCROLL_PAGEUP) return LoudnessScroll::PageLeft;
    if (type == wxEVT_SCROLL_PAGEDOWN) return LoudnessScroll::PageRight;
    // These carry a position of their own, so the loudness is set to it instead of being stepped.
    if (type == wxEVT_SCROLL_THUMBTRACK || type == wxEVT_SCROLL_THUMBRELEASE || type == wxEVT_SCROLL_CHANGED)
        return LoudnessScroll::Thumb;
    if (type == wxEVT_SCROLL_TOP) return LoudnessScroll::LeftEnd;
    if (type == wxEVT_SCROLL_BOTTOM) return LoudnessScroll::RightEnd;
    return LoudnessScroll::Other;
}

}  // namespace

// --- CGeneratorSetup ---

CGeneratorSetup::CGeneratorSetup(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Generator Settings") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* signal = new wxStaticBoxSizer(wxVERTICAL, this, "Signal");
    wxArrayString choices;
    // The list shows the same texts that ParseToneChoice later reads, so a new entry needs a
    // leading number, and "Tone" in it unless it is a pulse.
    for (const char* text : kGeneratorSetupChoices) choices.Add(text);
    m_pSignal = new wxChoice(signal->GetStaticBox(), IDC_SIGNAL, wxDefaultPosition, wxDefaultSize, choices);
    signal->Add(m_pSignal, 0, wxEXPAND | wxALL, 6);
    sizer->Add(signal, 0, wxEXPAND | wxALL, 8);

    auto* loudness = new wxStaticBoxSizer(wxVERTICAL, this, "Loudness");
    wxWindow* box = loudness->GetStaticBox();
    auto* edit = new wxBoxSizer(wxHORIZONTAL);
    m_pLoudness =
        new wxTextCtrl(box, IDC_LOUDNESS, "", wxDefaultPosition, wxSize(60, -1), 0, wxTextValidator(wxFILTER_DIGITS));
    edit->Add(m_pLoudness, 0, wxRIGHT, 4);
    edit->Add(new wxStaticText(box, wxID_ANY, "%"), 0, wxALIGN_CENTER_VERTICAL);
    loudness->Add(edit, 0, wxALL, 6);
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(new wxStaticText(box, wxID_ANY, "0"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pBar = new wxScrollBar(box, IDC_LOUDNESS_BAR, wxDefaultPosition, wxSize(200, -1), wxSB_HORIZONTAL);
    bar->Add(m_pBar, 1, wxALIGN_CENTER_VERTICAL);
    bar->Add(new wxStaticText(box, wxID_ANY, "100"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    loudness->Add(bar, 0, wxEXPAND | wxALL, 6);
    sizer->Add(loudness, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(sizer);

    // Bound after the controls exist, since both handlers use the edit and the bar together.
    m_pLoudness->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnLoudnessChanged(); });
    m_pBar->Bind(wxEVT_SCROLL_LINEUP, &CGeneratorSetup::OnLoudnessScroll, this);
    m_pBar->Bind(wxEVT_SCROLL_LINEDOWN, &CGeneratorSetup::OnLoudnessScroll, this);
    m_pBar->Bind(wxEVT_SCROLL_PAGEUP, &CGeneratorSetup::OnLoudnessScroll, this);
    m_pBar->Bind(wxEVT_SCROLL_PAGEDOWN, &CGeneratorSetup::OnLoudnessScroll, this);
    m_pBar->Bind(wxEVT_SCROLL_THUMBTRACK, &CGeneratorSetup::OnLoudnessScroll, this);
    m_pBar->Bind(wxEVT_SCROLL_THUMBRELEASE, &CGeneratorSetup::OnLoudnessScroll, this);
    m_pBar->Bind(wxEVT_SCROLL_TOP, &CGeneratorSetup::OnLoudnessScroll, this);
    m_pBar->Bind(wxEVT_SCROLL_BOTTOM, &CGeneratorSetup::OnLoudnessScroll, this);
    Bind(wxEVT_BUTTON, &CGeneratorSetup::OnOK, this, wxID_OK);
}

// The fields are copied into the controls on every call, so the caller must set m_strChoice and
// m_nLoudness before this and not after.
int CGeneratorSetup::ShowModal() {
    OnInitDialog();
    return wxDialog::ShowModal();
}

bool CGeneratorSetup::OnInitDialog() {
    // The caller's value may lie outside the range; it is limited first so that the bar, the edit
    // and the field start out equal.
    m_nLoudness = ClampLoudness(m_nLoudness);
    // Range 0 to 100: a thumb of 1 on 101 positions.
    m_pBar->SetScrollbar(m_nLoudness, 1, 101, 5);
    m_pLoudness->ChangeValue(wxString::Format("%d", m_nLoudness));
    const int at = m_pSignal->FindString(platform::ToWx(m_strChoice));
    // A text that is not in the list, such as an empty one on first use, selects the first entry,
    // so OK always finds a selection to parse.
    m_pSignal->SetSelection(at == wxNOT_FOUND ? 0 : at);
    return true;
}

// Keeps m_nLoudness, the bar and the edit in step while the user types. The field is current after
// each change, which is why OnOK does not read the edit again.
void CGeneratorSetup::OnLoudnessChanged() {
    const std::string text = platform::FromWx(m_pLoudness->GetValue());
    // An emptied edit counts as 0 but is left empty; writing "0" into it would get in the way of
    // the next digits.
    if (text.empty()) {
        m_nLoudness = 0;
        m_pBar->SetThumbPosition(0);
        return;
    }
    // Anything but digits is undone by writing back the last accepted loudness, which also keeps
    // DigitsValue from seeing other characters.
    if (!AllDigits(text)) {
        m_pLoudness->ChangeValue(wxString::Format("%d", m_nLoudness));
        return;
    }
    const int typed = DigitsValue(text);
    m_nLoudness = ClampLoudness(typed);
    m_pBar->SetThumbPosition(m_nLoudness);
    // The text is rewritten only when the value was cut, so normal typing keeps its caret. Typing
    // 150 stores 100, shows "100" and puts the caret at the end.
    if (typed != m_nLoudness) {
        m_pLoudness->ChangeValue(wxString::Format("%d", m_nLoudness));
        m_pLoudness->SetInsertionPointEnd();
    }
}

void CGeneratorSetup::OnLoudnessScroll(wxScrollEvent& event) {
    // Steps start from the stored loudness, not from the bar's position; the event's position
    // counts only for thumb moves. From 40, a page to the right gives 45.
    m_nLoudness = ScrolledLoudness(m_nLoudness, ScrollMove(event.GetEventType()), event.GetPosition());
    m_pBar->SetThumbPosition(m_nLoudness);
    m_pLoudness->ChangeValue(wxString::Format("%d", m_nLoudness));
}

void CGeneratorSetup::OnOK(wxCommandEvent&) {
    // The chosen text is kept as well as the parsed result, so that the next opening can select
    // the same entry.
    m_strChoice = platform::FromWx(m_pSignal->GetStringSelection());
    const ToneChoice choice = ParseToneChoice(m_strChoice);
    m_nPulse = choice.pulse;
    m_nFrequency = choice.frequency;
    EndModal(wxID_OK);
}

// --- CHarmonic ---

CHarmonic::CHarmonic(wxWindow* parent, FileState& files)
    : wxDialog(parent, wxID_ANY, "Harmonics Generator", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU),
      m_Files(files) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Harmonics Generator");
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(4, 6, 8);
    grid->AddGrowableCol(2);
    grid->Add(new wxStaticText(box, wxID_ANY, "Freq (Hz)"));
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(box, wxID_ANY, "Amplitude"));
    grid->AddSpacer(0);
    // Row k is harmonic k, with the fundamental as row 1. The control arrays start at 0: sliders
    // and labels use k - 1, while the harmonic edits, which begin at harmonic 2, use k - 2.
    for (int k = 1; k <= 6; ++k) {
        wxTextCtrl* frequency = nullptr;
        if (k == 1) {
            m_pFundamental = new wxTextCtrl(box, IDC_FUNDAMENTAL, "", wxDefaultPosition, wxSize(70, -1));
            frequency = m_pFundamental;
        } else {
            // Read-only because the frequency is derived: ShowSettings computes it from the
            // fundamental.
            frequency =
                new wxTextCtrl(box, IDC_HARMONIC2 + k - 2, "", wxDefaultPosition, wxSize(70, -1), wxTE_READONLY);
            m_pHarmonics[static_cast<size_t>(k - 2)] = frequency;
        }
        grid->Add(frequency, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(box, wxID_ANY, k == 1 ? "Fundamental" : wxString::Format("Harmonic %d", k)), 0,
                  wxALIGN_CENTER_VERTICAL);
        auto* slider = new wxSlider(box, IDC_SLIDER1 + k - 1, 0, 0, 100, wxDefaultPosition, wxSize(160, -1));
        m_pSliders[static_cast<size_t>(k - 1)] = slider;
        grid->Add(slider, 1, wxEXPAND);
        auto* label = new wxStaticText(box, IDC_LABEL1 + k - 1, "0", wxDefaultPosition, wxSize(30, -1));
        m_pLabels[static_cast<size_t>(k - 1)] = label;
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        // k is captured by value, as the loop variable is gone by the time the slider moves.
        slider->Bind(wxEVT_SLIDER, [this, k](wxCommandEvent&) { OnSliderMoved(k); });
    }
    group->Add(grid, 1, wxEXPAND | wxALL, 6);
    auto* back = new wxButton(box, IDC_BACK, "<");
    back->Hide();
    sizer->Add(group, 1, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    m_pFundamental->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFundamentalChanged(); });
    // Comes last because it writes to the edits, sliders and labels created above.
    ShowSettings();
}

void CHarmonic::ShowSettings() {
    // Slot 0 of the settings is the fundamental and slots 1 to 6 are the amplitudes of harmonics 1
    // to 6. The panel holds only a reference to them, so the FileState must outlive it.
    const int fundamental = m_Files.harmonicSettings[0];
    m_pFundamental->ChangeValue(wxString::Format("%d", fundamental));
    // Harmonic k is k times the fundamental: 440 shows 880 for harmonic 2 and 2640 for harmonic 6.
    for (int k = 2; k <= 6; ++k) HarmonicEdit(k)->ChangeValue(wxString::Format("%d", fundamental * k));
    for (int k = 1; k <= 6; ++k) {
        // Limits what is shown to the slider's range; the stored amplitude is not changed until
        // the slider is moved.
        const int amplitude = std::clamp(m_Files.harmonicSettings[static_cast<size_t>(k)], 0, 100);
        Slider(k)->SetValue(amplitude);
        SliderLabel(k)->SetLabel(wxString::Format("%d", amplitude));
    }
}

// Runs on every edit of the text, stores the limited value and redraws the whole panel from the
// settings. A text that is not a number leaves the setting alone, so the redraw brings the old
// value back.
void CHarmonic::OnFundamentalChanged() {
    const std::string text = platform::FromWx(m_pFundamental->GetValue());
    int typed = 0;
    // An emptied field waits for the next digits.
    if (text.empty()) return;
    if (ParseDialogInteger(text, typed)) {
        // 0 passes without a message, yet is stored as 1 by the clamp. 15000 is reported and
        // stored as 1500.
        if (typed < 0 || typed > kHighestFundamental) ReportIntegerRange(0, kHighestFundamental);
        m_Files.harmonicSettings[0] = ClampFundamental(typed);
    } else {
        ReportNotANumber();
    }
    // ShowSettings replaces the text and with it the caret position, so the caret is saved and put
    // back, no further than the new end. After 15000 becomes 1500, position 5 turns into 4.
    const long caret = m_pFundamental->GetInsertionPoint();
    ShowSettings();
    m_pFundamental->SetInsertionPoint(std::min<long>(caret, m_pFundamental->GetLastPosition()));
}

void CHarmonic::OnSliderMoved(int harmonic) {
    const int value = Slider(harmonic)->GetValue();
    // Written at once, with no confirming step, so whoever reads the settings next gets the new
    // amplitude.
    m_Files.harmonicSettings[static_cast<size_t>(harmonic)] = value;
    SliderLabel(harmonic)->SetLabel(wxString::Format("%d", value));
}

// --- Cplayback ---

Cplayback::Cplayback(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Playback Options") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* channels = new wxStaticBoxSizer(wxVERTICAL, this, "Select a channel");
    // The channel ids are not consecutive, so they are listed instead of computed from the first.
    const int ids[4] = {IDC_CHANNEL1, IDC_CHANNEL2, IDC_CHANNEL3, IDC_CHANNEL4};
    for (int c = 0; c < 4; ++c) {
        // wxRB_GROUP on the first button starts a group that the next three join, so checking one
        // clears the others.
        auto* radio = new wxRadioButton(channels->GetStaticBox(), ids[c], wxString::Format("Channel %d", c + 1),
                                        wxDefaultPosition, wxDefaultSize, c == 0 ? wxRB_GROUP : 0);
        m_pChannels[static_cast<size_t>(c)] = radio;
        channels->Add(radio, 0, wxALL, 4);
    }
    sizer->Add(channels, 0, wxEXPAND | wxALL, 8);
    auto* volume = new wxStaticBoxSizer(wxVERTICAL, this, "Playback volume");
    // A second wxRB_GROUP keeps the volume choice independent of the channel choice.
    m_pNormal =
        new wxRadioButton(volume->GetStaticBox(), IDC_NORMAL, "Normal", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pAutoAmplify = new wxRadioButton(volume->GetStaticBox(), IDC_AUTO_AMPLIFY, "Auto Amplify");
    volume->Add(m_pNormal, 0, wxALL, 4);
    volume->Add(m_pAutoAmplify, 0, wxALL, 4);
    sizer->Add(volume, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(platform::OkCancelButtons(this, "PLAY", "CLOSE").row, 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(sizer);
    // The mode is stored on the click itself, while the channel is stored only in OnOK.
    m_pNormal->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_nVolumeMode = 0; });
    m_pAutoAmplify->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_nVolumeMode = 1; });
    Bind(wxEVT_BUTTON, &Cplayback::OnOK, this, wxID_OK);
}

// The caller sets m_nPlay, m_nChannelsWithData and the preset channel and mode before this call,
// because the controls are filled from them here.
int Cplayback::ShowModal() {
    OnInitDialog();
    return wxDialog::ShowModal();
}

bool Cplayback::OnInitDialog() {
    // The decisions are made in SetUpPlaybackDialog, and the lines below only apply them. With
    // m_nPlay at 0 the button reads "STOP" and the volume radios are disabled.
    const PlaybackDialogSetUp setUp = SetUpPlaybackDialog(m_nChannelsWithData, m_nPlay != 0, m_nChannel, m_nVolumeMode);
    for (int c = 1; c <= 4; ++c) ChannelRadio(c)->Enable(setUp.channelEnabled[static_cast<size_t>(c - 1)]);
    FindWindow(wxID_OK)->SetLabel(setUp.okText);
    m_pNormal->Enable(setUp.volumeEnabled);
    m_pAutoAmplify->Enable(setUp.volumeEnabled);
    ChannelRadio(setUp.checkedChannel)->SetValue(true);
    (setUp.autoAmplify ? m_pAutoAmplify : m_pNormal)->SetValue(true);
    // The button's label may have changed since the sizer was fitted, so the row is laid out
    // again.
    Layout();
    return true;
}

void Cplayback::OnOK(wxCommandEvent&) {
    // Channel 1 is not passed, being the result when none of the other three is checked.
    m_nChannel =
        PlaybackChannelOfRadios(ChannelRadio(2)->GetValue(), ChannelRadio(3)->GetValue(), ChannelRadio(4)->GetValue());
    m_nVolumeMode = m_pAutoAmplify->GetValue() ? 1 : 0;
    EndModal(wxID_OK);
}

// --- CInputData ---

CInputData::CInputData(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Input data") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 6, 8);
    for (int c = 0; c < 3; ++c) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("Ch%d =", c + 1)), 0, wxALIGN_CENTER_VERTICAL);
        m_pValues[static_cast<size_t>(c)] = new wxTextCtrl(this, IDC_CH1 + c, "", wxDefaultPosition, wxSize(100, -1));
        grid->Add(m_pValues[static_cast<size_t>(c)]);
        m_pUnits[static_cast<size_t>(c)] = new wxStaticText(this, IDC_UNIT1 + c, "", wxDefaultPosition, wxSize(60, -1));
        grid->Add(m_pUnits[static_cast<size_t>(c)], 0, wxALIGN_CENTER_VERTICAL);
    }
    sizer->Add(grid, 0, wxALL, 10);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALIGN_CENTER | wxALL, 8);
    // The template's Cancel is hidden: the readings are typed in before the run goes on.
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    cancel->Hide();
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &CInputData::OnOK, this, wxID_OK);
}

// Shows the current values and units on each opening, so both arrays must be filled before the
// call.
int CInputData::ShowModal() {
    for (size_t c = 0; c < 3; ++c) {
        m_pValues[c]->ChangeValue(platform::ToWx(FormatDialogNumber(m_dValues[c])));
        m_pUnits[c]->SetLabel(platform::ToWx(m_strUnits[c]));
    }
    return wxDialog::ShowModal();
}

void CInputData::OnOK(wxCommandEvent&) {
    // Values are gathered in a local array first, so a bad entry in one field leaves m_dValues
    // wholly unchanged. With "1.5" and then "abc", the 1.5 is not stored either.
    std::array<double, 3> values{};
    for (size_t c = 0; c < 3; ++c) {
        if (!ParseDialogNumber(platform::FromWx(m_pValues[c]->GetValue()), values[c])) {
            ReportNotANumber();
            // Focus and selection go to the first field that failed, so typing replaces its text;
            // later fields are not checked until the next OK.
            m_pValues[c]->SetFocus();
            m_pValues[c]->SelectAll();
            return;
        }
    }
    m_dValues = values;
    EndModal(wxID_OK);
}
