// "Color Settings": eleven check boxes that act as buttons, each choosing one colour of the scope.
#pragma once

#include <array>
#include <wx/dialog.h>

class CFormTest;
class wxCheckBox;

class CColorSettings : public wxDialog {
public:
    enum { IDD = 301 };
    // The check boxes by control id, in the dialog's order.
    static constexpr std::array<int, 11> kBoxes{1105, 1165, 1263, 1166, 1256, 1257, 1258, 1259, 1261, 1262, 1260};

    CColorSettings(wxWindow* parent, CFormTest* view);
    // A click on box `id`: its action, then the box unticked (unless the 3-D question was declined).
    void OnBox(int id);
    wxCheckBox* Box(int id) const;

private:
    CFormTest* m_pView;
    std::array<wxCheckBox*, 11> m_pBoxes{};
};

inline constexpr const char* kGiveUp3DQuestion = "You will give up 3D effect!";
inline constexpr const char* kGiveUp3DTitle = "Changing 3D effect";
inline constexpr const char* kRestoreDefaultColorsQuestion =
    "Are you sure that you want to restore to the default colors?";
