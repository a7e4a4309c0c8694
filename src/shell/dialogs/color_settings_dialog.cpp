/*
 * Builds a column of check boxes that act as push buttons and turns each click into a call on the
 * CFormTest view. The constructor walks kBoxes to create one box per control id, and every box
 * sends its own id to OnBox, which picks the colour or restores the defaults and then clears the
 * tick. The 3-D effect is a flag in the program-wide painter state: picking the inner rectangle's
 * colour gives it up, and the default settings turn it back on.
 */
#include "shell/dialogs/color_settings_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "platform/message_box.h"
#include "shell/view/form_test.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "shell/app/program.h"

namespace {

const char* TextOf(int id) {
    switch (id) {
        case 1105: return "      Background      ";
        case 1165: return "      Observation Screen      ";
        case 1263: return "      Inner Rectangle    ";
        case 1166: return "      Gridlines      ";
        case 1256: return "      Text      ";
        case 1257: return "      Channel 1      ";
        case 1258: return "      Channel 2      ";
        case 1259: return "      Channel 3      ";
        case 1261: return "      Channel 1 vs Channel 2";
        case 1262: return "      Channel 2 vs Channel 1";
        default: return "      Default Settings      ";
    }
}

}  // namespace

CColorSettings::CColorSettings(wxWindow* parent, CFormTest* view)
    : wxDialog(parent, wxID_ANY, "Color Settings"), m_pView(view) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (size_t i = 0; i < kBoxes.size(); ++i) {
        const int id = kBoxes[i];
        m_pBoxes[i] = new wxCheckBox(this, id, TextOf(id));
        m_pBoxes[i]->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent&) { OnBox(id); });
        sizer->Add(m_pBoxes[i], 0, wxLEFT | wxRIGHT | wxTOP, 8);
    }
    sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxALL, 10);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

wxCheckBox* CColorSettings::Box(int id) const {
    for (size_t i = 0; i < kBoxes.size(); ++i)
        if (kBoxes[i] == id) return m_pBoxes[i];
    return nullptr;
}

void CColorSettings::OnBox(int id) {
    // Without a view the click does nothing, and the box keeps its tick.
    if (!m_pView) return;
    CFormTest& view = *m_pView;
    switch (id) {
        case 1105: view.PickColor(kColorBackground, '2'); break;
        case 1165: view.PickColor(kColorObservationScreen, '<'); break;
        case 1263:
            if (Program().painters.threeDEffect == 1) {
                // No leaves the box ticked and the colour as it is.
                if (platform::MessageBox(kGiveUp3DQuestion, kGiveUp3DTitle, platform::MB_YESNO) == platform::IDNO)
                    return;
                // Cleared before PickColor runs, so the effect is already off while the new colour
                // is being chosen.
                Program().painters.threeDEffect = 0;
            }
            view.PickColor(kColorInnerRect, '^');
            break;
        case 1166: view.PickColor(kColorGrid, 'F'); break;
        case 1256: view.PickColor(kColorText, 'P'); break;
        case 1257: view.PickColor(kColorChannel1, '['); break;
        case 1258: view.PickColor(kColorChannel2, '\\'); break;
        case 1259: view.PickColor(kColorChannel3, ']'); break;
        case 1261: view.PickColor(kColorXY12, '['); break;
        case 1262: view.PickColor(kColorXY21, '\\'); break;
        case 1260:
            // The flag is set first, so RestoreDefaultColors runs with the effect already on.
            Program().painters.threeDEffect = 1;
            view.RestoreDefaultColors();
            break;
        default: return;
    }
    // SetValue sends no check box event, so clearing the tick does not call OnBox again.
    if (wxCheckBox* box = Box(id)) box->SetValue(false);
}
