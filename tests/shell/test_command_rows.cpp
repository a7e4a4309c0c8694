// The command rows behind the menus: every item that can be chosen reaches a handler, each command is
// defined by one row, the commands without a menu item are still answered, and a rule that only
// disables stays on its command.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <map>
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
    // drop counter, the automatic gain tuning, the power-term fit, the enlargement and Ctrl+P.
    for (int command :
         {32776, 32779, 32780, 32778, 33084, 33085, 32795, 32796, 33275, 32829, 32854, 33070,
          32934, 33111, 33195, 33235, 33439, 32905, 32913, 32914, 32915, 33339, 33192, int(ID_FILE_PRINT)})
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

}  // namespace
