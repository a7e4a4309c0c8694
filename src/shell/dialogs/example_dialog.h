// "Examples": pictures of a good sine wave and of two distorted ones, opened from the gain-tuning sliders.
#pragma once

#include <wx/dialog.h>

class Cexample : public wxDialog {
public:
    enum { IDD = 248 };

    explicit Cexample(wxWindow* parent);
};
