// The "&Scope" menu (main menu and the graph's right-click menu, from one builder), the commands of the
// view options and the check marks of every menu item.
#pragma once

class CFormTest;
class wxMenu;
class wxUpdateUIEvent;
struct DocumentCommandFlags;

enum ScopeCommandId {
    ID_VIEW_CHANNEL4_ONLY = 33236,
    ID_EDIT_SCOPE_TITLE = 33193,
    ID_VIEW_LOGIC_SCOPE = 33194,
    ID_LOGIC_SCOPE_THRESHOLD = 33195,  // "Threshold for Logic Scope...": no menu item
    ID_BEST_Y_SCALE = 33128,
    ID_BEST_Y_SCALE_FOR_COMPARISON = 33133,
    ID_GRID = 32777,
    ID_AUTOMATIC_STATISTICS = 32783,
    ID_COLOR_SETTINGS = 33274,
};

enum class ScopeMenuKind { Main, Shortcut };

// The Scope menu in the main menu's or the right-click menu's texts; the processed-data items stand in a
// greyed nameless sub-menu.
wxMenu* CreateScopeMenu(ScopeMenuKind kind);
// Appends an item as a check item when it has a check-mark rule.
void AppendCommandItem(wxMenu* menu, int command, const char* text);
// Runs a Scope-menu or view-option command; false for any other id.
bool RunScopeCommand(CFormTest& view, int command);
// Sets the item's check mark (and for some its enabled state) from the rule table; false without a rule.
bool UpdateCommandState(wxUpdateUIEvent& event, int command, const DocumentCommandFlags& document);
