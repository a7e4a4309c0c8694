// The view's one-page printout, as the preview, the print dialog and the direct print run it.
#pragma once

#include <memory>

class CFormTest;
class wxPrintout;

// A printout whose page 1 is the view's printed page, laid out in printer pixels and scaled to a smaller
// surface (the preview's).
std::unique_ptr<wxPrintout> MakeFormPrintout(CFormTest* view);
