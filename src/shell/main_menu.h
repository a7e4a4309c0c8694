// The main window's menu bar: the program's top-level menus and the framework's own file commands.
#pragma once

class wxMenuBar;

// Command ids the framework has always used for them.
enum FrameworkCommandId {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_PRINT_SETUP = 57606,
    ID_APP_EXIT = 57665,
};

wxMenuBar* CreateMainMenuBar();
