// The program's entry: the application object.
#include <wx/app.h>

#include "shell/app/vantiro_app.h"

wxIMPLEMENT_APP(CVantiroApp);
