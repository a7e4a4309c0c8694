// The "&Quick Settings" menu's items, built from the catalogue of prepared set-ups.
#include "shell/menus/quick_settings_menu.h"

#include <map>
#include <string>
#include <wx/menu.h>

#include "shell/menus/main_menu.h"
#include "shell/app/quick_settings_catalogue.h"

namespace {

// The sub-menus made so far by their path, each appended to its parent when first met.
class MenuTree {
public:
    explicit MenuTree(wxMenu* root) { m_menus[""] = root; }

    wxMenu* At(const std::string& path) {
        if (const auto found = m_menus.find(path); found != m_menus.end()) return found->second;
        const size_t bar = path.rfind('|');
        wxMenu* parent = At(bar == std::string::npos ? std::string() : path.substr(0, bar));
        auto* menu = new wxMenu;
        parent->AppendSubMenu(menu, path.substr(bar == std::string::npos ? 0 : bar + 1));
        m_menus[path] = menu;
        return menu;
    }
    // The menu that holds the sub-menu of a path.
    wxMenu* ParentOf(const std::string& path) {
        const size_t bar = path.rfind('|');
        return At(bar == std::string::npos ? std::string() : path.substr(0, bar));
    }

private:
    std::map<std::string, wxMenu*> m_menus;
};

constexpr const char* kKiteMenu = "Vantiro KITE Module";

}  // namespace

void AppendQuickSettingsItems(wxMenu* root) {
    MenuTree tree(root);
    std::string previousMenu;
    for (const QuickSettingsRow& row : QuickSettingsCatalogue()) {
        if (!row.item) continue;
        const std::string path = row.menu;
        // The KITE sub-menu ends with its Session 14 item once the sessions are in.
        if (previousMenu.rfind(kKiteMenu, 0) == 0 && path.rfind(kKiteMenu, 0) != 0)
            tree.At(kKiteMenu)->Append(MenuItemId(kKiteSession14Command), kKiteSession14Item)->Enable(false);
        previousMenu = path;
        tree.At(path)->Append(MenuItemId(row.command), row.item);
        if (row.separator == QuickSettingsRow::Separator::AfterItem) tree.At(path)->AppendSeparator();
        if (row.separator == QuickSettingsRow::Separator::AfterSubMenu) tree.ParentOf(path)->AppendSeparator();
    }
}
