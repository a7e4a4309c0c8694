// Menus, dispatch and the update handler, all built from the command rows.
#include "shell/app/program.h"
#include "shell/menus/command_rows.h"

#include <unordered_map>
#include <utility>
#include <vector>
#include <wx/event.h>
#include <wx/menu.h>

#include "shell/view/form_test.h"
#include "shell/menus/main_menu.h"
#include "shell/app/quick_settings_catalogue.h"
#include "shell/menus/quick_settings_menu.h"

namespace {

// Separators, sub-menu rows and an Item with only a command and a text do not count. ID_APP_EXIT's
// row is such an Item, so RunCommand finds nothing to run for it and returns false.
bool Defines(const MenuRow& row) {
    return (row.kind == MenuRowKind::Item || row.kind == MenuRowKind::NoItem) &&
           (row.run || row.checked || row.enabled);
}

// Each command's defining row: the one with its handler or its rules (the other rows of the command only
// place it in a further menu under a text of their own).
class CommandIndex {
public:
    // The index stores pointers into these tables, so their rows must stay at the same address for
    // as long as it lives.
    CommandIndex() {
        for (const MenuTable& menu : MainMenuTables()) Add(menu.rows);
        Add(GraphShortcutRows());
        Add(CommandsWithoutItem());
        Add(TransformRows());
    }
    const MenuRow* Find(int command) const {
        const auto found = m_rows.find(command);
        return found == m_rows.end() ? nullptr : found->second;
    }

private:
    void Add(std::span<const MenuRow> rows) {
        // emplace keeps the first row of a command: should two rows define one, the main menus win
        // over the tables added after them.
        for (const MenuRow& row : rows)
            if (Defines(row)) m_rows.emplace(row.command, &row);
    }
    std::unordered_map<int, const MenuRow*> m_rows;
};

// Built once, on the first lookup, and shared by the later ones.
const CommandIndex& Index() {
    static const CommandIndex index;
    return index;
}

void AppendItem(wxMenu* menu, int command, const char* text) {
    const MenuRow* row = FindCommandRow(command);
    // wx changes no check mark by itself: an item with a check rule is a check item, the rule sets it.
    wxMenuItem* item = row && row->checked ? menu->AppendCheckItem(MenuItemId(command), text)
                                           : menu->Append(MenuItemId(command), text);
    // Only a starting state, judged with default document flags; UpdateCommandItem judges again
    // with the real ones.
    if (row && row->enabled) item->Enable(row->enabled(Program(), DocumentCommandFlags{}));
}

}  // namespace

const MenuRow* FindCommandRow(int command) { return Index().Find(command); }

std::optional<CommandState> CommandStateOf(int command, const DocumentCommandFlags& document) {
    const MenuRow* row = FindCommandRow(command);
    // A command with a handler but no rule ends here too, so its item's state is left alone.
    if (!row || !(row->checked || row->enabled)) return std::nullopt;
    CommandState state;
    if (row->checked) state.checked = row->checked(Program(), document);
    if (row->enabled) state.enabled = row->enabled(Program(), document);
    return state;
}

// Keeps the open menus on a stack, the innermost last. For the Sensor table the stack grows from 1
// to 2 at "Other Input Sources", takes two items there, and shrinks to 1 at the end row, which
// attaches the finished sub-menu. Each opening row needs its end row; a surplus one would pop the
// root.
wxMenu* BuildMenu(std::span<const MenuRow> rows) {
    struct Open {
        wxMenu* menu;
        const char* text;
        bool greyed;
    };
    std::vector<Open> open{{new wxMenu, nullptr, false}};
    for (const MenuRow& row : rows) {
        wxMenu* menu = open.back().menu;
        switch (row.kind) {
            case MenuRowKind::Item: AppendItem(menu, row.command, row.text); break;
            case MenuRowKind::Separator: menu->AppendSeparator(); break;
            case MenuRowKind::SubMenu:
            case MenuRowKind::GreyedSubMenu:
                open.push_back({new wxMenu, row.text, row.kind == MenuRowKind::GreyedSubMenu});
                break;
            case MenuRowKind::EndSubMenu: {
                // Copied because pop_back destroys the element.
                const Open sub = open.back();
                open.pop_back();
                // GTK takes no empty label: a nameless sub-menu is a blank.
                wxMenuItem* item = open.back().menu->AppendSubMenu(sub.menu, sub.text);
                // Disables the parent's entry; the items inside are built as usual.
                if (sub.greyed) item->Enable(false);
                break;
            }
            case MenuRowKind::Transforms:
                for (const MenuRow& transform : TransformRows()) AppendItem(menu, transform.command, transform.text);
                break;
            case MenuRowKind::Catalogue: AppendQuickSettingsItems(menu); break;
            case MenuRowKind::NoItem: break;
        }
    }
    return open.front().menu;
}

bool RunCommand(CFormTest& view, int command) {
    // Catalogue commands are settled here before the tables are looked at.
    if (const QuickSettingsRow* row = FindQuickSettingsRow(command)) {
        switch (row->handler) {
            case QuickSettingsRow::Handler::Row: view.OnQuickSettingsCommand(command); return true;
            case QuickSettingsRow::Handler::MechanicsSession: view.OnMechanicsModuleSession(command); return true;
            case QuickSettingsRow::Handler::UserExperiments: view.OnUserDefinedExperiments(); return true;
            case QuickSettingsRow::Handler::EModule: view.OnEModuleAssignments(); return true;
        }
    }
    const MenuRow* row = FindCommandRow(command);
    // False lets the caller answer the command itself. Enable rules are not consulted here.
    if (!row || !row->run) return false;
    row->run(view, command);
    return true;
}

bool UpdateCommandItem(wxUpdateUIEvent& event, int command, const DocumentCommandFlags& document) {
    const std::optional<CommandState> state = CommandStateOf(command, document);
    if (!state) return false;
    // One handler serves plain and check items, and Check may only be called for the latter.
    if (event.IsCheckable()) event.Check(state->checked);
    if (state->enabled) event.Enable(*state->enabled);
    return true;
}
