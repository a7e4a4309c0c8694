// The main window's menu bar: the program's top-level menus and the framework's own file commands.
#include "shell/main_menu.h"

#include <wx/menu.h>

wxMenuBar* CreateMainMenuBar() {
    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(ID_FILE_OPEN, "&Open... \tCtrl+O");
    file->AppendSeparator();
    file->Append(ID_FILE_PRINT_SETUP, "P&rint Setup...");
    file->AppendSeparator();
    file->Append(ID_APP_EXIT, "E&xit");
    bar->Append(file, "&File");
    // The other menus are filled by the commands of their own features.
    for (const char* title : {"&Scope", "S&ensor", "&Options", "&Quick Settings", "&Data Analysis", "&Tools",
                              "&Help"}) {
        bar->Append(new wxMenu, title);
    }
    return bar;
}
