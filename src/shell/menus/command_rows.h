// Commands as rows: each menu is a table of rows (command id, text, what it runs, its check and enable
// rules), and the menu bar, the graph's right-click menu, the frame's dispatch and its update handler
// are built from those tables. A command is added in one row.
#pragma once

#include <optional>
#include <span>

#include "display/command_states.h"

class CFormTest;
class wxMenu;
class wxMenuBar;
class wxUpdateUIEvent;

using CommandRun = void (*)(CFormTest& view, int command);

enum class MenuRowKind {
    Item,  // a menu item; a check item when it has a check rule
    Separator,
    SubMenu,        // opens a sub-menu of the rows up to its EndSubMenu
    GreyedSubMenu,  // a sub-menu that never opens
    EndSubMenu,
    Transforms,  // the per-sample transforms' items, from their own table
    Catalogue,   // the prepared set-ups' items, sub-menus and separators, from their catalogue
    NoItem,      // a command that no menu item carries (a key, another window, the program itself)
};

struct MenuRow {
    MenuRowKind kind = MenuRowKind::Item;
    int command = 0;
    const char* text = nullptr;
    // Nothing in a row that only shows a command another row runs, or for a command the frame answers.
    CommandRun run = nullptr;
    CommandRule checked = nullptr;  // a check item, checked while the rule holds
    CommandRule enabled = nullptr;  // enabled while the rule holds; always without one
};

// A top-level menu of the bar: its title and its rows.
struct MenuTable {
    const char* title;
    std::span<const MenuRow> rows;
};

// The bar's menus in order; the Quick Settings menu's rows come from the set-ups' catalogue (no rows).
std::span<const MenuTable> MainMenuTables();
// The graph's right-click menu, and the commands that no menu item carries.
std::span<const MenuRow> GraphShortcutRows();
std::span<const MenuRow> CommandsWithoutItem();
// The per-sample transforms' rows, made from their table.
std::span<const MenuRow> TransformRows();

// The row that runs a command or holds its rules; nullptr when no row does.
const MenuRow* FindCommandRow(int command);

struct CommandState {
    bool checked = false;
    std::optional<bool> enabled;  // set only where the row also enables or disables the item
};
// The state a command's rules give its items; nothing for a command without a rule.
std::optional<CommandState> CommandStateOf(int command, const DocumentCommandFlags& document);

// Builds a menu of the rows.
wxMenu* BuildMenu(std::span<const MenuRow> rows);
// Runs a command on the view (the Quick Settings set-ups first, as their menu does); false when no row
// runs it.
bool RunCommand(CFormTest& view, int command);
// Sets a menu item's check mark and enabled state from its command's rules; false without a rule.
bool UpdateCommandItem(wxUpdateUIEvent& event, int command, const DocumentCommandFlags& document);
