/*
 * Builds the Scope menu for the main menu bar and for the right-click menu, runs its commands and
 * keeps its check marks up to date. Item texts come partly from the view command table and partly
 * from literals here, and each item gets its wx id through MenuItemId. Running and updating work
 * with the plain command number instead. The check-mark rules link building and updating: a
 * command with a rule becomes a check item, and UpdateCommandState later sets its mark.
 */
#include "shell/scope_menu.h"

#include <wx/event.h>
#include <wx/menu.h>

#include "display/command_states.h"
#include "display/view_commands.h"
#include "shell/form_test.h"
#include "shell/main_menu.h"

void AppendCommandItem(wxMenu* menu, int command, const char* text) {
    // wx changes no check mark by itself: an item with a rule is a check item, the rule sets it.
    if (HasCommandStateRule(command))
        menu->AppendCheckItem(MenuItemId(command), text);
    else
        menu->Append(MenuItemId(command), text);
}

namespace {

void AppendView(wxMenu* menu, int command, ScopeMenuKind kind) {
    const ViewCommandRow* row = FindViewCommand(command);
    // A command that is not in the table, or has no text for this kind of menu, is left out
    // without a message, so the lists below may name commands that do not appear.
    if (!row) return;
    const char* text = kind == ScopeMenuKind::Main ? row->text : row->shortcutText;
    if (text) AppendCommandItem(menu, command, text);
}

wxMenu* ProcessedDataMenu() {
    auto* menu = new wxMenu;
    // wx reads a single & as the mark of a mnemonic; the doubled one shows as one & in the item.
    AppendCommandItem(menu, ID_VIEW_CHANNELS_A_AND_B_SEPARATE, "View Channel A && B (Separate)");
    AppendCommandItem(menu, ID_VIEW_CHANNEL4_PROCESSED, "View Channel 4 Only (Processed Data)");
    AppendCommandItem(menu, ID_VIEW_CHANNEL5_PROCESSED, "View Channel 5 Only (Processed Data)");
    AppendCommandItem(menu, ID_VIEW_CHANNEL6_PROCESSED, "View Channel 6 Only (Processed Data)");
    AppendCommandItem(menu, ID_VIEW_LOGIC_SCOPE, "View Logic Scope");
    return menu;
}

void AppendProcessedData(wxMenu* scope) {
    // GTK takes no empty label: the nameless sub-menu is a blank, greyed so that it never opens.
    scope->AppendSubMenu(ProcessedDataMenu(), " ")->Enable(false);
}

}  // namespace

// The caller receives a raw pointer and must hand the menu to a menu bar or delete it; the
// sub-menu belongs to it.
wxMenu* CreateScopeMenu(ScopeMenuKind kind) {
    auto* menu = new wxMenu;
    if (kind == ScopeMenuKind::Main) {
        for (int command : {32781, 32782, 32941}) AppendView(menu, command, kind);
        AppendCommandItem(menu, ID_VIEW_CHANNEL4_ONLY, "View Channel 4 Only");
        for (int command : {32775, 32791}) AppendView(menu, command, kind);
        AppendCommandItem(menu, ID_VIEW_CHANNELS_A_AND_B_OVERLAP, "View Channel A && B (Overlap)");
        for (int command : {33187, 32993}) AppendView(menu, command, kind);
        AppendCommandItem(menu, ID_VIEW_CHANNEL_A_VS_B, "View Channel A vs Channel B");
        for (int command : {32939, 32942, 33337, 33105, 33023}) AppendView(menu, command, kind);
        AppendProcessedData(menu);
        AppendCommandItem(menu, ID_VIEW_DATA_TABLE, "View Data Table");
        AppendCommandItem(menu, ID_EDIT_SCOPE_TITLE, "Edit Scope Title...");
        return menu;
    }
    // The right-click menu has its own order, and its list leaves out 33337 and the channel 4
    // item. The two lists are separate, so a new command has to be entered in each menu that
    // should show it.
    for (int command : {32781, 32782, 32941, 32775, 32791, 33187, 32993, 32939, 32942}) AppendView(menu, command, kind);
    AppendCommandItem(menu, ID_VIEW_CHANNEL_A_VS_B, "View Channel A vs Channel B");
    AppendCommandItem(menu, ID_VIEW_CHANNELS_A_AND_B_OVERLAP, "View Channel A && B (Overlap)");
    AppendCommandItem(menu, ID_VIEW_DATA_TABLE, "View Data Table");
    for (int command : {33105, 33023}) AppendView(menu, command, kind);
    AppendCommandItem(menu, ID_EDIT_SCOPE_TITLE, "Edit Scope Title...");
    AppendProcessedData(menu);
    return menu;
}

bool RunScopeCommand(CFormTest& view, int command) {
    // The view gets the first say: a command it accepts never reaches the switch, even if a case
    // for it stands there.
    if (view.OnViewCommand(command)) return true;
    switch (command) {
        // This item shares its handler with a quick setting, so a change to OnQuickSettingChem18
        // changes the menu item as well.
        case ID_VIEW_CHANNEL4_ONLY: view.OnQuickSettingChem18(); return true;
        case ID_EDIT_SCOPE_TITLE: view.OnEditScopeTitle(); return true;
        case ID_LOGIC_SCOPE_THRESHOLD: view.OnLogicScopeThreshold(); return true;
        case ID_BEST_Y_SCALE: view.OnBestYScale(); return true;
        case ID_BEST_Y_SCALE_FOR_COMPARISON: view.OnBestYScaleForDataComparison(); return true;
        case ID_GRID: view.OnGrid(); return true;
        case ID_AUTOMATIC_STATISTICS: view.OnAutomaticStatistics(); return true;
        case ID_COLOR_SETTINGS: view.OnColorSettings(); return true;
        default: return false;
    }
}

bool UpdateCommandState(wxUpdateUIEvent& event, int command, const DocumentCommandFlags& document) {
    const std::optional<CommandState> state = CommandStateOf(command, document);
    if (!state) return false;
    // A command with a rule may also arrive from something that has no check mark, and wx permits
    // Check only on items that can carry one.
    if (event.IsCheckable()) event.Check(state->checked);
    // The enabled state is optional in the rule: when it is absent the item stays as it was, and
    // only a present false greys it.
    if (state->enabled) event.Enable(*state->enabled);
    return true;
}
