// The main window's menu bar, built from the menu tables (command_rows.h), and the menu items' ids.
#pragma once

#include "state/command_ids.h"

class wxMenuBar;

// The program's command ids (32768 and up) are above what wx menus take: a menu item carries the
// command id less 16384, and the frame turns it back before it runs the command.
inline constexpr int kMenuIdShift = 16384;
constexpr int MenuItemId(int command) { return command > 32767 ? command - kMenuIdShift : command; }
constexpr int CommandOfMenuItem(int menuId) {
    return menuId >= 32768 - kMenuIdShift && menuId <= 32767 ? menuId + kMenuIdShift : menuId;
}

wxMenuBar* CreateMainMenuBar();
