// The command rows behind the menus: every item that can be chosen reaches a handler, each command is
// defined by one row, the commands without a menu item are still answered, and a rule that only
// disables stays on its command.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/menus/command_rows.h"
#include "shell/menus/main_menu.h"
#include "shell/app/quick_settings_catalogue.h"
#include "support/view_fixture.h"

namespace {

bool Runs(int command) {
    const MenuRow* row = FindCommandRow(command);
    return (row && row->run) || FindQuickSettingsRow(command);
}

// The commands of the items that can be chosen: enabled, and not inside a greyed sub-menu.
void ChoosableCommands(wxMenu* menu, std::vector<std::pair<int, std::string>>& out) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator() || !item->IsEnabled()) continue;
        if (item->IsSubMenu())
            ChoosableCommands(item->GetSubMenu(), out);
        else
            out.emplace_back(CommandOfMenuItem(item->GetId()), item->GetItemLabel().ToStdString());
    }
}

class CommandRowsTest : public testing_support::ViewFixture {};

TEST_F(CommandRowsTest, EveryChoosableItemReachesAHandler) {
    std::vector<std::pair<int, std::string>> commands;
    wxMenuBar* bar = m_frame->GetMenuBar();
    bar->UpdateMenus();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) ChoosableCommands(bar->GetMenu(i), commands);
    std::unique_ptr<wxMenu> shortcut(CreateGraphShortcutMenu());
    shortcut->UpdateUI(m_view->FormWindow()->GetEventHandler());
    ChoosableCommands(shortcut.get(), commands);
    ASSERT_GT(commands.size(), 200u);
    for (const auto& [command, label] : commands)
        // "E&xit" is the frame's own.
        if (command != ID_APP_EXIT) {
            EXPECT_TRUE(Runs(command)) << command << " " << label;
        }
}

TEST(CommandRows, EachCommandIsDefinedByOneRow) {
    std::map<int, int> definitions;
    const auto count = [&](std::span<const MenuRow> rows) {
        for (const MenuRow& row : rows)
            if (row.run || row.checked || row.enabled) ++definitions[row.command];
    };
    for (const MenuTable& menu : MainMenuTables()) count(menu.rows);
    count(GraphShortcutRows());
    count(CommandsWithoutItem());
    count(TransformRows());
    ASSERT_GT(definitions.size(), 150u);
    for (const auto& [command, rows] : definitions) EXPECT_EQ(rows, 1) << command;
}

TEST(CommandRows, CommandsWithoutAMenuItemAreAnswered) {
    // The recording level, full scales, single zeroing, input guide, generator reset and third mode,
    // qLinker set-ups, E.M.F. calibration, sensor-file language, logic-scope threshold, remote-log import,
    // drop counter, the automatic gain tuning, the power-term fit, the enlargement, the switch to USB
    // input and Ctrl+P.
    for (int command : {32776, 32779, 32780, 32778, 33084,
                        33085, 32795, 32796, 33275, 32829,
                        32854, 33070, 32934, 33111, 33195,
                        33235, 33439, 32905, 32913, 32914,
                        32915, 33339, 33192, 33370, int(ID_FILE_PRINT)})
        EXPECT_TRUE(Runs(command)) << command;
    // The prepared set-ups without an item run through their catalogue.
    for (int command : {32995, 33035, 33131, 33386, 33324, 33434}) EXPECT_TRUE(Runs(command)) << command;
}

TEST_F(CommandRowsTest, TheSensorBoxCommandIsNeverEnabled) {
    const DocumentCommandFlags flags{};
    // The program starts on the logger's USB input: "qLinker KSL/mini..." is checked, the box on the
    // soundcard ("qLinker ...", no menu item) is not, and its rule keeps it disabled.
    m_frame->GetMenuBar()->UpdateMenus();
    ASSERT_TRUE(m_frame->GetMenuBar()->FindItem(MenuItemId(ID_QLINKER_KSL_MINI))->IsChecked());
    const auto state = CommandStateOf(ID_QLINKER, flags);
    ASSERT_TRUE(state.has_value());
    EXPECT_FALSE(state->checked);
    EXPECT_EQ(state->enabled, std::optional<bool>(false));
    // A command without a rule has no state and is no check item.
    EXPECT_FALSE(CommandStateOf(ID_VIEW_DATA_TABLE, flags).has_value());
    EXPECT_FALSE(m_frame->GetMenuBar()->FindItem(MenuItemId(ID_VIEW_DATA_TABLE))->IsCheckable());
}

// The commands of the rows that no enabled menu item reaches: rows without an item, items of greyed
// sub-menus, items that are never enabled, and the prepared set-ups without an item.
std::set<int> CommandsNoItemReaches() {
    std::set<int> reached, listed;
    const auto walk = [&](std::span<const MenuRow> rows) {
        std::vector<bool> greyed{false};
        for (const MenuRow& row : rows) {
            switch (row.kind) {
                case MenuRowKind::SubMenu: greyed.push_back(greyed.back()); break;
                case MenuRowKind::GreyedSubMenu: greyed.push_back(true); break;
                case MenuRowKind::EndSubMenu: greyed.pop_back(); break;
                case MenuRowKind::Item:
                    listed.insert(row.command);
                    if (!greyed.back() && row.enabled != command_rules::Never) reached.insert(row.command);
                    break;
                case MenuRowKind::NoItem: listed.insert(row.command); break;
                case MenuRowKind::Transforms:
                    for (const MenuRow& transform : TransformRows()) {
                        listed.insert(transform.command);
                        if (!greyed.back()) reached.insert(transform.command);
                    }
                    break;
                case MenuRowKind::Catalogue:
                    for (const QuickSettingsRow& setUp : QuickSettingsCatalogue()) {
                        listed.insert(setUp.command);
                        if (setUp.item && setUp.command != kKiteSession14Command) reached.insert(setUp.command);
                    }
                    break;
                case MenuRowKind::Separator: break;
            }
        }
    };
    for (const MenuTable& menu : MainMenuTables()) walk(menu.rows);
    walk(GraphShortcutRows());
    walk(CommandsWithoutItem());
    std::set<int> unreached;
    for (int command : listed)
        if (!reached.contains(command)) unreached.insert(command);
    return unreached;
}

// The command numbers README's "What it does not do" names, a range "A to B" counting whole.
std::set<int> CommandsReadmeLeavesOut(std::string& section) {
    std::ifstream in(VANTIRO_TESTS_DIR "/../README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const size_t start = all.find("## What it does not do");
    const size_t end = all.find("\n## ", start + 1);
    section = start == std::string::npos ? "" : all.substr(start, end - start);
    std::set<int> named;
    const std::regex number(R"((\d{5})(?: to (\d{5}))?)");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), number); it != std::sregex_iterator(); ++it) {
        const int first = std::stoi((*it)[1]);
        const int last = (*it)[2].matched ? std::stoi((*it)[2]) : first;
        for (int command = first; command <= last; ++command) named.insert(command);
    }
    return named;
}

TEST(CommandRows, ReadmeNamesEveryCommandNoEnabledItemReaches) {
    std::string section;
    const std::set<int> named = CommandsReadmeLeavesOut(section);
    ASSERT_FALSE(section.empty()) << "README has no \"What it does not do\"";
    const std::set<int> unreached = CommandsNoItemReaches();
    // Greyed sub-menus, the switch to USB input, never-enabled items and the set-ups without an item.
    for (int command : {33053, 33372, 33122, 33194, 33267, 33370, 32852, 33435, 33434})
        EXPECT_TRUE(unreached.contains(command)) << command;
    // Reached by an enabled item, though a greyed sub-menu repeats them.
    for (int command :
         {int(ID_VIEW_CHANNELS_A_AND_B_OVERLAP), int(ID_SHOW_GRAPH_COORDINATES), int(ID_FUNCTION_CALCULATOR)})
        EXPECT_FALSE(unreached.contains(command)) << command;
    for (int command : unreached) {
        // The framework numbers its print command: README names its key.
        if (command == ID_FILE_PRINT)
            EXPECT_NE(section.find("Ctrl+P"), std::string::npos);
        else
            EXPECT_TRUE(named.contains(command)) << command << " is missing from README's \"What it does not do\"";
    }
    // and names no command an enabled item reaches.
    for (int command : named) {
        if (FindCommandRow(command) || FindQuickSettingsRow(command)) {
            EXPECT_TRUE(unreached.contains(command)) << command << " has an enabled item";
        }
    }
}

}  // namespace
