// The main window's menu bar: the program's top-level menus and the framework's own file commands.
#pragma once

class wxMenuBar;

#include <wx/defs.h>

// The framework's own commands (57600 new, 57601 open, 57606 print setup, 57665 exit on the old
// system) take wx's stock ids: wx menus take no id above 32767.
enum FrameworkCommandId {
    ID_FILE_NEW = wxID_NEW,
    ID_FILE_OPEN = wxID_OPEN,
    ID_FILE_PRINT_SETUP = wxID_PRINT_SETUP,
    ID_APP_EXIT = wxID_EXIT,
};

wxMenuBar* CreateMainMenuBar();
