// The gain dialogs: the modeless "Gain Control" panel with four sliders on mixer lines, the "Gain Tuning"
// slider dialog of the guided tuning, and the chooser "Gain Tuning (Advanced)".
#include "shell/dialogs/gain_dialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "acquisition/gain_controls.h"
#include "acquisition/mixer_control.h"
#include "platform/dialog_buttons.h"
#include "platform/wx_services.h"
#include "shell/dialogs/example_dialog.h"

namespace {

// A vertical slider of 0 (top) to 20 with a tick every 2.
wxSlider* GainSlider(wxWindow* parent, int id) {
    // In a vertical slider the minimum is at the top, so position 0 is the upper end. Positions
    // are converted to and from levels by LevelOfSliderPosition and SliderPositionOfLevel.
    auto* slider = new wxSlider(parent, id, 0, 0, 20, wxDefaultPosition, wxSize(-1, 160),
                                wxSL_VERTICAL | wxSL_AUTOTICKS | wxSL_LEFT);
    slider->SetTickFreq(2);
    return slider;
}

// A slider with its label above it.
wxSizer* LabelledSlider(wxWindow* parent, wxSlider* slider, const wxString& label) {
    // The slider must already have been created with the same parent as the label, since the sizer
    // only arranges them.
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
                0, wxALIGN_CENTER | wxBOTTOM, 4);
    column->Add(slider, 1, wxALIGN_CENTER);
    return column;
}

}  // namespace

// --- CGaincontrol ---

CGaincontrol::CGaincontrol(wxWindow* parent, std::function<void()> onClose)
    : wxDialog(parent, wxID_ANY, "Vantiro Gain Control", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU),
      m_OnClose(std::move(onClose)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    const std::array<std::pair<const char*, std::array<int, 2>>, 2> layout = {
        std::pair<const char*, std::array<int, 2>>{"Generator Gain", {IDC_GENERATOR_MASTER, IDC_GENERATOR_SLAVE}},
        std::pair<const char*, std::array<int, 2>>{"Scope Gain", {IDC_SCOPE_MASTER, IDC_SCOPE_SLAVE}}};
    // k runs across both groups, so m_Sliders holds generator master, generator slave, scope
    // master and scope slave at 0 to 3. TransferDataToWindow uses the same index for
    // kGainControlLines, so the two orders must agree.
    size_t k = 0;
    for (const auto& [title, ids] : layout) {
        auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, title);
        for (size_t i = 0; i < 2; ++i) {
            // The sliders are children of the group's static box, as wxStaticBoxSizer expects for
            // the controls inside it.
            m_Sliders[k] = GainSlider(group->GetStaticBox(), ids[i]);
            group->Add(LabelledSlider(group->GetStaticBox(), m_Sliders[k], i == 0 ? "Master" : "Slave"), 0, wxALL, 6);
            ++k;
        }
        groups->Add(group, 0, wxALL, 6);
    }
    sizer->Add(groups);
    auto* note =
        new wxStaticText(this, wxID_ANY, "Note: To close this panel, click 'Options | Advanced | Gain Control'.  ");
    note->Wrap(260);
    sizer->Add(note, 0, wxALL, 8);
    auto* close = new wxButton(this, IDC_CLOSE_BUTTON, "CLOSE");
    close->Hide();
    sizer->Add(close, 0, wxALIGN_CENTER);
    SetSizerAndFit(sizer);

    // Slider events travel up to the parent windows, so one handler on the dialog serves all four
    // and tells them apart by id.
    Bind(wxEVT_SLIDER, [this](wxCommandEvent& event) { OnSliderMoved(event.GetId(), event.GetInt()); });
    // The title bar's close does what the menu item does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        // The event is not skipped and nothing is destroyed here, so closing the panel is left to
        // the callback. Without a callback the close box has no effect.
        if (m_OnClose) m_OnClose();
    });
}

wxSlider* CGaincontrol::Slider(int id) const {
    // The null test allows a lookup before all the sliders have been created.
    for (wxSlider* slider : m_Sliders) {
        if (slider && slider->GetId() == id) return slider;
    }
    return nullptr;
}

// Reads all four levels before moving any slider, because the flag taken from the third one
// decides how that slider is placed.
bool CGaincontrol::TransferDataToWindow() {
    for (size_t i = 0; i < 4; ++i) {
        m_OpeningLevels[i] = GetMixerLineVolume(kGainControlLines[i].destination, kGainControlLines[i].line);
    }
    // Index 2 is the scope master. A level above 100 is not converted to a position: the slider is
    // put at the top instead, and OnSliderMoved returns it there after each move.
    m_bNoRecordVolume = m_OpeningLevels[2] > 100;
    for (size_t i = 0; i < 4; ++i) {
        const bool top = i == 2 && m_bNoRecordVolume;
        m_Sliders[i]->SetValue(top ? 0 : SliderPositionOfLevel(m_OpeningLevels[i]));
    }
    return true;
}

void CGaincontrol::OnSliderMoved(int id, int position) {
    for (size_t i = 0; i < 4; ++i) {
        // The id is looked up in the table of lines, so an id that is not in it changes nothing.
        if (kGainControlLines[i].sliderId != id) continue;
        SetMixerLineVolume(kGainControlLines[i].destination, kGainControlLines[i].line,
                           LevelOfSliderPosition(position));
        // The level is still sent to the mixer line; only the slider jumps back to the top.
        // SetValue sends no slider event, so this does not call the handler again.
        if (id == IDC_SCOPE_MASTER && m_bNoRecordVolume) m_Sliders[i]->SetValue(0);
    }
}

// --- Cgainslider ---

Cgainslider::Cgainslider(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Gain Tuning") {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_pGenerator = GainSlider(this, IDC_GENERATOR_GAIN);
    m_pScope = GainSlider(this, IDC_SCOPE_GAIN);
    sizer->Add(LabelledSlider(this, m_pGenerator, "Generator\nGain"), 0, wxALL, 10);
    sizer->Add(LabelledSlider(this, m_pScope, "Scope\nGain"), 0, wxALL, 10);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* instructions = new wxStaticBoxSizer(wxVERTICAL, this, "Instructions");
    m_pInstructions =
        new wxStaticText(instructions->GetStaticBox(), IDC_INSTRUCTIONS, "", wxDefaultPosition, wxSize(360, -1));
    instructions->Add(m_pInstructions, 1, wxEXPAND | wxALL, 6);
    right->Add(instructions, 1, wxEXPAND | wxALL, 6);
    m_pExamples = new wxButton(this, IDC_EXAMPLES, "Examples of distorted sine wave");
    right->Add(m_pExamples, 0, wxALIGN_CENTER | wxALL, 4);
    right->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxALL, 9);
    sizer->Add(right, 1, wxEXPAND);
    // The size is not fitted yet, because the instruction text is still empty;
    // TransferDataToWindow does that once the text is known.
    SetSizer(sizer);

    Bind(wxEVT_SLIDER, [this](wxCommandEvent& event) { OnSliderMoved(event.GetId(), event.GetInt()); });
    m_pExamples->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Cexample examples(this);
        examples.ShowModal();
    });
}

// m_nMode decides the opening state. Modes 1 and 2 place only the generator from its start level
// and put the scope slider at the top, while modes 3 and 4 place both from their start levels. The
// caller must set the mode, the text and the start levels before the dialog is shown.
bool Cgainslider::TransferDataToWindow() {
    m_pInstructions->SetLabel(platform::ToWx(m_strText));
    // Wrap puts line breaks into the current label, so it has to follow SetLabel.
    m_pInstructions->Wrap(360);
    ApplyGainSliderStart(m_nMode, m_nGeneratorStart, m_nScopeStart);
    if (m_nMode == 1 || m_nMode == 2) {
        m_pGenerator->SetValue(SliderPositionOfLevel(m_nGeneratorStart));
        m_pScope->SetValue(0);
    } else if (m_nMode == 3 || m_nMode == 4) {
        m_pGenerator->SetValue(SliderPositionOfLevel(m_nGeneratorStart));
        m_pScope->SetValue(SliderPositionOfLevel(m_nScopeStart));
    }
    // In modes 2 and 4 the generator gain is fixed, and the user can move only the scope slider.
    if (m_nMode == 2 || m_nMode == 4) {
        m_pGenerator->Disable();
        m_pExamples->Disable();
    }
    // Fits the dialog to the wrapped text and makes that its minimum size.
    GetSizer()->SetSizeHints(this);
    return true;
}

// Where the results go depends on the mode. Mode 1 returns the generator level and mode 2 the
// scope level, both in m_nFirstResult; modes 3 and 4 return the generator first and the scope
// second. In mode 4 the generator slider is disabled, so its result is the opening position
// converted back to a level.
bool Cgainslider::TransferDataFromWindow() {
    const int generator = LevelOfSliderPosition(m_pGenerator->GetValue());
    const int scope = LevelOfSliderPosition(m_pScope->GetValue());
    if (m_nMode == 1) m_nFirstResult = generator;
    if (m_nMode == 2) m_nFirstResult = scope;
    if (m_nMode == 3 || m_nMode == 4) {
        m_nFirstResult = generator;
        m_nSecondResult = scope;
    }
    return true;
}

// Each move takes effect at once, so the user can hear or see the change while the dialog is still
// open.
void Cgainslider::OnSliderMoved(int id, int position) {
    if (id == IDC_GENERATOR_GAIN) SetGeneratorGain(LevelOfSliderPosition(position));
    if (id == IDC_SCOPE_GAIN) SetScopeGain(LevelOfSliderPosition(position));
}

// --- Cadvgaintuning ---

Cadvgaintuning::Cadvgaintuning(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Gain Tuning (Advanced)") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Please Choose a Gain Tuning");
    const std::array<std::pair<int, const char*>, 5> choices = {std::pair<int, const char*>{IDC_LOW_TONE, "Low Tone"},
                                                                {IDC_MID_TONE, "Mid Tone"},
                                                                {IDC_HIGH_TONE, "High Tone"},
                                                                {IDC_VOICE, "Voice"},
                                                                {IDC_BOX, "qLinker"}};
    for (size_t i = 0; i < choices.size(); ++i) {
        auto* button = new wxButton(group->GetStaticBox(), choices[i].first, choices[i].second, wxDefaultPosition,
                                    wxSize(230, -1));
        // The choice is the position in the table plus one, from 1 for "Low Tone" to 5 for the
        // last entry, so reordering the table changes what the caller receives. The lambda copies
        // the number because it runs long after the loop has ended.
        const int choice = static_cast<int>(i) + 1;
        button->Bind(wxEVT_BUTTON, [this, choice](wxCommandEvent&) {
            m_nChoice = choice;
            EndModal(wxID_OK);
        });
        // The box's tuning has no button the user sees.
        if (choices[i].first == IDC_BOX) button->Hide();
        group->Add(button, 0, wxALL, 4);
    }
    sizer->Add(group, 0, wxALL, 10);
    auto* done = new wxButton(this, wxID_OK, "Done");
    done->SetDefault();
    done->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // "Done" also ends with wxID_OK, so the caller recognises it by the choice 0, not by the
        // return code.
        m_nChoice = 0;
        EndModal(wxID_OK);
    });
    sizer->Add(done, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}
