// The program's entry: the application object.
#include <wx/app.h>

#include "shell/vantiro_app.h"

wxIMPLEMENT_APP(CVantiroApp);
