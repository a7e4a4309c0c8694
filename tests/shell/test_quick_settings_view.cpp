// The Quick Settings menu in the real view: the menu built from the catalogue, and every command run
// end to end on the shipped set-ups of a program folder seeded from data/.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "sensors/install_folder.h"
#include "shell/menus/main_menu.h"
#include "shell/app/quick_settings_catalogue.h"
#include "shell/app/quick_settings_file.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/form_controls.h"
#include "state/command_ids.h"
#include "state/data_file_format.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/sensor_catalogue.h"
#include "shell/dialogs/drop_counter_dialogs.h"
#include "support/modal_dialog_answerer.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

// Every item below a menu, depth first, in their order.
void ForEachItem(wxMenu* menu, const std::function<void(wxMenuItem*)>& visit) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            ForEachItem(item->GetSubMenu(), visit);
        } else if (!item->IsSeparator()) {
            visit(item);
        }
    }
}

std::string Unescaped(std::string text) {
    for (size_t at; (at = text.find("&&")) != std::string::npos;) text.erase(at, 1);
    return text;
}

class QuickSettingsViewTest : public testing_support::ViewFixture {
protected:
    void RunCommand(int command) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
        m_frame->ProcessWindowEvent(event);
    }
};

TEST_F(QuickSettingsViewTest, TheMenuHoldsTheCatalogueInOrder) {
    wxMenuBar* bar = m_frame->GetMenuBar();
    const int index = bar->FindMenu("Quick Settings");
    ASSERT_NE(index, wxNOT_FOUND);
    std::vector<const QuickSettingsRow*> rows;
    for (const QuickSettingsRow& row : QuickSettingsCatalogue())
        if (row.item) rows.push_back(&row);
    size_t next = 0;
    bool session14Seen = false;
    ForEachItem(bar->GetMenu(static_cast<size_t>(index)), [&](wxMenuItem* item) {
        if (CommandOfMenuItem(item->GetId()) == kKiteSession14Command) {
            session14Seen = true;
            EXPECT_FALSE(item->IsEnabled());
            EXPECT_EQ(item->GetItemLabelText(), kKiteSession14Item);
            return;
        }
        ASSERT_LT(next, rows.size());
        EXPECT_EQ(CommandOfMenuItem(item->GetId()), rows[next]->command);
        EXPECT_EQ(item->GetItemLabelText().ToStdString(), Unescaped(rows[next]->item));
        ++next;
    });
    EXPECT_EQ(next, 145u);
    EXPECT_TRUE(session14Seen);
    EXPECT_NE(bar->FindItem(MenuItemId(ID_OPEN_SPECIAL)), nullptr);
}

TEST_F(QuickSettingsViewTest, EveryCommandRunsOnTheShippedSetUps) {
    const fs::path folder = InstallFolderPath(Program());
    // The titration set-ups ask about the drop counter: "No" keeps its volume per drop.
    testing_support::ModalDialogAnswerer dropCounter(testing_support::AnswerDialog<CDipCountCalibrate>(wxID_CANCEL));
    for (const QuickSettingsRow& row : QuickSettingsCatalogue()) {
        if (row.handler != QuickSettingsRow::Handler::Row && row.handler != QuickSettingsRow::Handler::MechanicsSession)
            continue;
        SCOPED_TRACE(row.command);
        m_view->m_strSettingsBanner.clear();
        RunCommand(row.command);
        EXPECT_TRUE(m_boxes->Boxes().empty()) << (m_boxes->Boxes().empty() ? "" : m_boxes->Boxes()[0].text);
        m_boxes = std::make_unique<testing_support::MessageBoxRecorder>();
        EXPECT_EQ(m_view->m_strSettingsBanner,
                  row.title ? "Quick settings loaded from  < " + std::string(row.title) + " >" : std::string());
        if (!(row.steps & kStepF)) continue;

        // The view took the file's input and sensors; its data were cleared or kept as the row says.
        DocumentData file;
        std::string message;
        ASSERT_TRUE(LoadDocumentFile(Program().document.samplingRateF, file,
                                     folder / QuickSettingsFileName(row.stem, row.alwaysVq6, 5), &message))
            << message;
        EXPECT_EQ(Program().acquisition.inputType, ToInputType(file.InputType()));
        for (size_t c = 0; c < 5; ++c)
            EXPECT_EQ(Program().acquisition.channelSensor[c], file.m_ChannelSensor[c]) << "channel " << c + 1;
        if (row.steps & kStepC) {
            EXPECT_EQ(Program().acquisition.sampleCount, 0);
        } else {
            EXPECT_EQ(Program().acquisition.sampleCount, file.m_SampleCount);
            const SampleBuffer& shown = m_view->GetDocument()->m_ChannelData[0];
            ASSERT_GE(shown.size(), file.m_ChannelData[0].size());
            EXPECT_TRUE(std::equal(file.m_ChannelData[0].begin(), file.m_ChannelData[0].end(),
                                   shown.end() - static_cast<std::ptrdiff_t>(file.m_ChannelData[0].size())));
            // A soundcard recording is drawn with the range of "no sensor", which the load keeps.
            if (file.InputType() != 30) {
                EXPECT_EQ(Program().sensors.sensorMin[0], -1.0);
                EXPECT_EQ(Program().sensors.sensorMax[0], 1.0);
            }
        }
    }
}

// The KITE module's sound sessions 1 to 11 each set up the sound sensor, and a session's section in
// the shipped jw.ini says in its comment which session it is.
TEST_F(QuickSettingsViewTest, TheKiteSoundSessionsSetUpTheSoundSensor) {
    std::string jw;
    {
        std::ifstream in(fs::path(InstallFolderPath(Program())) / "jw.ini", std::ios::binary);
        jw.assign(std::istreambuf_iterator<char>(in), {});
    }
    int sessions = 0;
    for (const QuickSettingsRow& row : QuickSettingsCatalogue()) {
        if (!row.menu || std::string(row.menu).rfind("Vantiro KITE Module", 0) != 0 || !(row.steps & kStepS)) continue;
        SCOPED_TRACE(row.item);
        ++sessions;
        RunCommand(kCommandLineInput);
        RunCommand(row.command);
        EXPECT_TRUE(m_boxes->Boxes().empty());
        EXPECT_EQ(Program().acquisition.inputType, InputType::SoundSensor);
        // A session alone on its item: its section's comment opens with the item's text.
        const std::string item = Unescaped(row.item);
        if (item.rfind("Session ", 0) != 0) continue;
        const size_t header = jw.find(QuickSettingsSectionHeader(row.experiment));
        ASSERT_NE(header, std::string::npos);
        const size_t start = jw.find("//", header), end = jw.find('\n', start);
        std::string comment = jw.substr(start + 2, end - start - 2);
        std::replace(comment.begin(), comment.end(), '_', ' ');
        const std::string title = item.substr(0, item.find_last_not_of(' ') + 1);
        EXPECT_EQ(comment.rfind(title, 0), 0u) << comment;
    }
    EXPECT_EQ(sessions, 19);
}

// "Assignment 1-1" on a jw.ini whose section runs itself: the repeat is refused with a message, the keys
// around it still apply and the set-up counts as loaded.
TEST_F(QuickSettingsViewTest, ASectionThatRunsItselfIsRefusedWithAMessage) {
    const QuickSettingsRow* row = FindQuickSettingsRow(32867);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->experiment, 101);
    std::ofstream(fs::path(InstallFolderPath(Program())) / "jw.ini")
        << "[S_0101]\nsChannel = 1\nQUICKSET = 101\nsChannel = 2\n";
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        m_view->m_strSettingsBanner.clear();
        m_view->Controls().Radio(IDC_CHANNEL_RADIO1)->SetValue(true);
        RunCommand(row->command);
        ASSERT_EQ(m_boxes->Boxes().size(), static_cast<size_t>(pass));
        EXPECT_EQ(m_boxes->Boxes().back().text,
                  "The quick settings section [S_0101] is run again from within itself "
                  "(key QUICKSET in jw.ini); the repeat was skipped.");
        EXPECT_EQ(m_boxes->Boxes().back().caption, "Warning - jw.ini");
        EXPECT_TRUE(m_view->Controls().Radio(IDC_CHANNEL_RADIO3)->GetValue());
        EXPECT_EQ(m_view->m_strSettingsBanner, "Quick settings loaded from  < Sound Session 1-1 >");
        EXPECT_TRUE(m_view->m_QuickSettingsNesting.runningSections.empty());
    }
}

}  // namespace
