// Every item of the real frame's menu bar and of the graph's right-click menu, walked after the update
// handler ran: label, command, kind, check mark and enabled state, in a few states of the program,
// against the recorded walks in fixtures/menus.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/menus/main_menu.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "support/recorded_document.h"
#include "support/view_fixture.h"
#include "state/display_mode.h"
#include "state/input_type.h"

namespace {

namespace fs = std::filesystem;

// Each state's recording lies here under the state's name, so "start" is read from start.txt.
const fs::path kFixtures = fs::path(VANTIRO_TESTS_DIR) / "shell" / "fixtures" / "menus";

// Appends one line per item, indented two spaces per level. At depth 1, a checked check item with
// command 7 and label Grid becomes two spaces followed by: check 7 "Grid" checked.
void Walk(wxMenu* menu, int depth, std::vector<std::string>& out) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        std::string line(static_cast<size_t>(depth) * 2, ' ');
        // Separators are dealt with first, as they have no label, command or state to write.
        if (item->IsSeparator()) {
            out.push_back(line + "----");
            continue;
        }
        // A submenu's line carries no command number, only its label and state.
        if (item->IsSubMenu())
            line += "sub";
        else
            line += (item->IsCheck()   ? "check "
                     : item->IsRadio() ? "radio "
                                       : "item ") +
                    std::to_string(CommandOfMenuItem(item->GetId()));
        // GetItemLabel keeps the mnemonic and accelerator text, so a changed shortcut also breaks
        // the match with the recording.
        line += " \"" + item->GetItemLabel().ToStdString() + "\"";
        // Only items that can carry a mark are asked for one. Unchecked and enabled are the
        // unwritten defaults.
        if (item->IsCheckable() && item->IsChecked()) line += " checked";
        if (!item->IsEnabled()) line += " disabled";
        out.push_back(line);
        // The submenu's own line is already in the list, so its items follow directly beneath it,
        // one level deeper.
        if (item->IsSubMenu()) Walk(item->GetSubMenu(), depth + 1, out);
    }
}

// A file that cannot be opened gives an empty list and no error; the test's check for an empty
// recording catches that.
std::vector<std::string> LinesOf(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Declared early because MenuState's function takes a MenuWalk, while MenuWalk needs MenuState as
// its parameter type.
class MenuWalk;

struct MenuState {
    // Used for the recording's file name, the test's name and failure output, so it must be unique
    // and hold only letters, digits and underscores.
    const char* name;
    // Brings the program into the state; the test calls it once, before the walk.
    std::function<void(MenuWalk&)> enter;
};

// GoogleTest finds this function by the argument's type and prints the name in place of the
// object's raw bytes.
void PrintTo(const MenuState& state, std::ostream* out) { *out << state.name; }

// The helpers are public because the functions in kStates call them from outside the class.
class MenuWalk : public testing_support::ViewFixture, public ::testing::WithParamInterface<MenuState> {
public:
    std::vector<std::string> WalkAll() {
        std::vector<std::string> out;
        wxMenuBar* bar = m_frame->GetMenuBar();
        // Runs the update handlers now; without this the walk would read whatever marks and
        // enabled states the menus last had.
        bar->UpdateMenus();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
            out.push_back("menu \"" + bar->GetMenuLabel(i).ToStdString() + "\"" +
                          (bar->IsEnabledTop(i) ? "" : " disabled"));
            Walk(bar->GetMenu(i), 1, out);
        }
        // The right-click menu is updated through the form it pops up on, as a popup is.
        std::unique_ptr<wxMenu> shortcut(CreateGraphShortcutMenu());
        // This menu is never popped up and so has no window of its own to send its update events
        // to; the form's handler is passed instead.
        shortcut->UpdateUI(m_view->FormWindow()->GetEventHandler());
        out.push_back("shortcut");
        Walk(shortcut.get(), 1, out);
        return out;
    }
    // Writes a document to disk and opens it through the view, so the menus reflect a real load. A
    // failed ASSERT leaves only this method, and the walk still runs.
    void OpenLoggerFile() {
        DocumentData d = testing_support::RecordedDocument(kFormatLogger, 40, InputType::UsbLogger, 10, 400);
        testing_support::ShowCentred(d);
        d.m_LoggerState = {40, 0, 0, 1};
        d.m_DisplayMode = DisplayMode::DualSeparate;
        const std::string path = (m_folder.Path() / "walk.vq6").string();
        ASSERT_TRUE(SaveDocumentFile(d, path, nullptr));
        ASSERT_TRUE(m_view->OpenDataFile(path));
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    }
    // Sends the commands through the frame as their menu items do.
    void Send(std::initializer_list<int> commands) {
        // The commands run in list order, each on the state left by the one before. One that no
        // handler takes is reported by number, and the rest are still sent.
        for (int command : commands) {
            wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
            EXPECT_TRUE(m_frame->ProcessWindowEvent(event)) << command;
        }
        // A message box counts as a failure, with its text as the reason.
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    }

    testing_support::TempFolder m_folder;
};

TEST_P(MenuWalk, MatchesTheRecordedWalk) {
    GetParam().enter(*this);
    const std::vector<std::string> walked = WalkAll();
    const fs::path expected = kFixtures / (std::string(GetParam().name) + ".txt");
    const std::vector<std::string> recorded = LinesOf(expected);
    // The whole walk is saved when it differs, so it can be compared with the recording, or
    // replace it after an intended menu change.
    if (walked != recorded) {
        const fs::path actual = fs::temp_directory_path() / ("menu_walk_" + std::string(GetParam().name) + ".txt");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the failure names it.
        std::ofstream(actual) << [&] {
            std::ostringstream text;
            for (const std::string& line : walked) text << line << '\n';
            return text.str();
        }();
        ADD_FAILURE() << "the walk differs from " << expected << "; this run's walk is in " << actual;
    }
    ASSERT_FALSE(recorded.empty());
    for (size_t i = 0; i < std::min(walked.size(), recorded.size()); ++i)
        ASSERT_EQ(walked[i], recorded[i]) << "line " << i + 1;
    EXPECT_EQ(walked.size(), recorded.size());
}

// Each entry runs as its own test with its own fixture object, so its function has to send every
// command that its state needs.
const MenuState kStates[] = {
    {"start", [](MenuWalk&) {}},
    // A logger recording on the USB input, shown as two separate channels.
    {"file_loaded", [](MenuWalk& f) { f.OpenLoggerFile(); }},
    // "View Channel 4 Only" loads a logger set-up on the sensor box; the zoom-in tool armed.
    {"logger_setup",
     [](MenuWalk& f) {
         f.Send({ID_VIEW_CHANNEL4_ONLY, ID_ZOOM_IN});
     }},
    // The display and sound options turned by their own items.
    {"options_turned",
     [](MenuWalk& f) {
         f.Send({ID_VIEW_3_CHANNELS_SEPARATE,
                 ID_GRID,
                 ID_AUTOMATIC_STATISTICS,
                 ID_SEPARATE_TIME_BASE,
                 ID_HUM_REMOVAL_NORMAL,
                 ID_SMOOTH_CHANNEL1,
                 ID_SMOOTH_CHANNEL3,
                 ID_LOUDSPEAKER_MONO,
                 ID_PLOT_PEN_THICK,
                 ID_REFRESH_RATE_LOW,
                 ID_INTERPOLATION_NON_LINEAR,
                 ID_AUTO_DISPLAY_DIGITAL_METERS,
                 ID_FADE_IN_OUT,
                 ID_NOISE_REMOVAL_ECG,
                 ID_SAVE_WITH_ALL_SOUNDCARD_SETTINGS,
                 ID_SHOW_GRAPH_COORDINATES,
                 ID_ZOOM_OUT,
                 ID_OPEN_WITH_SETTINGS,
                 ID_SAVE_WITH_SETTINGS,
                 ID_GAIN_CONTROL});
     }},
    // The other answers of the two-way options.
    {"options_back",
     [](MenuWalk& f) {
         f.Send({ID_VIEW_DIGITAL_METERS, ID_HUM_REMOVAL_STRONG, ID_LOUDSPEAKER_STEREO, ID_PLOT_PEN_STANDARD,
                 ID_REFRESH_RATE_HIGH, ID_INTERPOLATION_LINEAR, ID_AUTO_DISPLAY_MULTISCOPE});
     }},
};

// The name function ends each test's name with the state, as in
// States/MenuWalk.MatchesTheRecordedWalk/start, instead of a bare index.
INSTANTIATE_TEST_SUITE_P(States, MenuWalk, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<MenuState>& info) { return std::string(info.param.name); });

}  // namespace
