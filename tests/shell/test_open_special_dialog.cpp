// Open Special on real windows: the graph dialog's Browse chain and messages, the channel dialog,
// and the command placing the chosen channels, on fixtures written with the data-file tool.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "display/select_channel_dialog.h"
#include "display/title_dialog.h"
#include "platform/archive.h"
#include "platform/atomic_file.h"
#include "platform/wx_services.h"
#include "shell/app/data_file_loading.h"
#include "shell/dialogs/open_special_dialog.h"
#include "shell/menus/main_menu.h"
#include "state/command_ids.h"
#include "shell/app/vantiro_doc.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "shell/app/view_settings.h"
#include "state/sensor_catalogue.h"
#include "support/recorded_document.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

// The path comes from a compile-time macro, so the tests find their fixtures whatever folder they
// are run from.
const fs::path kFixtures = fs::path(VANTIRO_TESTS_DIR) / "shell" / "fixtures" / "open_special";

// Delivers the click synchronously, so a modal dialog that the handler opens has been answered and
// closed before Click returns. On a null button the assertion records a failure and leaves Click
// alone; the calling test goes on with its next line.
void Click(wxWindow* button) {
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    // An event built by hand has no source object, so it is set here for handlers that ask which
    // button was pressed.
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// The expectation enters the path into the file dialog and closes it with OK, so each file chooser
// a test opens needs its own Pick.
wxExpectModal<wxFileDialog> Pick(const fs::path& path) { return wxExpectModal<wxFileDialog>(path.string()); }

// Answers the channel dialog with a channel, keeping what it was given.
class ChooseChannel : public wxExpectModalBase<Cselectch> {
public:
    // The result is separate from the channel, so a test can choose a channel and still cancel,
    // which shows whether the caller ignores the choice.
    explicit ChooseChannel(int channel, int result = wxID_OK) : m_channel(channel), m_result(result) {}
    // Mutable because OnInvoked is const in the testing base class. A test that wants to read
    // these afterwards must keep the expectation in a variable, as it does with "second".
    mutable std::array<std::string, 4> m_names;
    mutable int m_duration = -1;

protected:
    // Runs in place of showing the dialog, and its return value becomes ShowModal's result. The
    // names and duration are copied here because this is when the dialog holds what its caller
    // gave it.
    int OnInvoked(Cselectch* dialog) const override {
        m_names = dialog->m_strChannelNames;
        m_duration = dialog->m_nDuration;
        dialog->m_nSelectedChannel = m_channel;
        return m_result;
    }

private:
    int m_channel;
    int m_result;
};

// Answers the graph dialog after choosing its graphs' files through their Browse buttons.
class ChooseGraphs : public wxExpectModalBase<Copensp> {
public:
    explicit ChooseGraphs(int graphs) : m_graphs(graphs) {}

protected:
    // The buttons are pressed in rising order because a graph's button is enabled by the choice
    // for the graph before it. Every click opens a file dialog nested inside this one, so in
    // wxTEST_DIALOG the Picks must follow ChooseGraphs, one for each graph in the same order.
    int OnInvoked(Copensp* dialog) const override {
        for (int k = 1; k <= m_graphs; ++k) Click(dialog->Browse(k));
        return wxID_OK;
    }

private:
    int m_graphs;
};

// A file of the oldest format: one second of 22050 sample pairs, channel 1 first in each pair.
std::string OldFormatFile(const std::function<int16_t(int)>& value) {
    // The reader takes these fields by position, so the order and width of every write below are
    // part of the format. A field added or dropped here would shift the samples behind it.
    platform::ArchiveWriter ar;
    ar.WriteFloat(65535);
    ar.WriteFloat(65535);
    for (int i = 0; i < 17; ++i) ar.WriteInt32(i == 0 ? 0 : (i == 7 ? 2 : 0));  // core settings up to the reserved word
    ar.WriteInt32(1638);
    ar.WriteFloat(1638);
    for (int v : {0, 0, 0, 0, 0}) ar.WriteInt32(v);  // SINC_INT .. input type 0 (sound sensor)
    for (int i = 0; i < 8; ++i) ar.WriteInt32(0);    // harmonics and the input line's level
    for (int i = 0; i < 4; ++i) ar.WriteInt32(50);   // mixer levels
    // The callback gets the index of the word, not of the pair: word 6 is channel 1 of pair 3, and
    // word 7 is channel 2 of the same pair.
    for (int i = 0; i < 44100; ++i) ar.WriteInt16(value(i));
    ar.WriteUInt8(0);
    for (int i = 0; i < 4; ++i) ar.WriteString("");
    return ar.Bytes();
}

// Gives each test its own frame, view and message box record from ViewFixture, plus a temporary
// folder with copies of the recordings. Tests can therefore damage, overwrite or watch files
// without touching the fixtures that other tests read.
class OpenSpecialTest : public testing_support::ViewFixture {
protected:
    // The base class sets up first, then the copies are made. A missing fixture makes copy_file
    // throw, so the test fails here and not later with a misleading refusal message.
    void SetUp() override {
        ViewFixture::SetUp();
        for (const char* name : {"logger_3000", "logger_2000", "logger_three", "sound_5s", "sound_10s"})
            fs::copy_file(kFixtures / (std::string(name) + ".vq6"), Path(name));
    }
    fs::path Path(const std::string& name) const { return m_files.Path() / (name + ".vq6"); }
    // Sends the menu event straight to the frame, so the command takes the same route as a menu
    // choice, and its dialogs have closed by the time this returns.
    void RunCommand(int command) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
        m_frame->ProcessWindowEvent(event);
    }
    std::string Label(Copensp& dialog, int graph) { return platform::FromWx(dialog.LabelEdit(graph)->GetValue()); }

    testing_support::TempFolder m_files;
};

// No ChooseChannel is listed for the click, so a channel dialog opening here would itself fail the
// test.
TEST_F(OpenSpecialTest, AFileWithOneChannelIsTakenWithoutAsking) {
    Copensp dialog(m_frame, *m_view->GetDocument());
    EXPECT_EQ(dialog.GetTitle(), "Open Special...");
    EXPECT_FALSE(dialog.Browse(2)->IsEnabled());
    wxTEST_DIALOG(Click(dialog.Browse(1)), Pick(Path("logger_3000")));
    // Channels are counted from 1, and 0 means that the graph has no recording yet; the refusal
    // tests below rely on that 0.
    EXPECT_EQ(dialog.m_nChannel[0], 1);
    EXPECT_EQ(platform::FromWx(dialog.FileEdit(1)->GetValue()), "logger_3000.vq6");
    // The literal is split after \xB0 because a hex escape takes in every hex digit that follows,
    // and C is one.
    EXPECT_EQ(Label(dialog, 1),
              "Ch1: Temperature (-10 to 110\xB0"
              "C)");
    EXPECT_TRUE(dialog.Browse(2)->IsEnabled());
}

TEST_F(OpenSpecialTest, AFileWithSeveralChannelsAsksWhichOne) {
    Copensp dialog(m_frame, *m_view->GetDocument());
    ChooseChannel second(2);
    // Expectations are met in the order listed: the file is picked first, and its channels are
    // offered after that.
    wxTEST_DIALOG(Click(dialog.Browse(1)), Pick(Path("logger_three")), second);
    // The array is indexed from 0, so element 2 is the name of channel 3, and element 3 is the
    // fourth place, which this file leaves empty.
    EXPECT_EQ(second.m_duration, 30);
    EXPECT_EQ(second.m_names[2], "Light Intensity (0 to 1000 lux");
    EXPECT_EQ(second.m_names[3], "None Selected");
    EXPECT_EQ(dialog.m_nChannel[0], 2);
    EXPECT_EQ(Label(dialog, 1), "Ch2: Voltage (-10 to 10 V)");

    Copensp cancelled(m_frame, *m_view->GetDocument());
    // The expectation sets channel 3 before it returns Cancel, so the 0 checked below proves that
    // the choice is dropped and not just that none was made.
    wxTEST_DIALOG(Click(cancelled.Browse(1)), Pick(Path("logger_three")), ChooseChannel(3, wxID_CANCEL));
    EXPECT_EQ(cancelled.m_nChannel[0], 0);
    EXPECT_FALSE(cancelled.Browse(2)->IsEnabled());
}

// The first file sets the duration that later ones must match: 5 seconds is taken, then 10 seconds
// is refused. A refusal has to leave graph 2 as it was, with no channel, no file name and the next
// button still disabled.
TEST_F(OpenSpecialTest, RecordingsOfAnotherLengthAreRefused) {
    Copensp dialog(m_frame, *m_view->GetDocument());
    wxTEST_DIALOG(Click(dialog.Browse(1)), Pick(Path("sound_5s")));
    wxTEST_DIALOG(Click(dialog.Browse(2)), Pick(Path("sound_10s")));
    // The list covers both clicks, so a size of one also shows that the first file was taken
    // without a message.
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              "The data selected has either an incompatible recording duration or sensor type with that of the "
              "previously selected one.");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Open Special...");
    EXPECT_EQ(dialog.m_nChannel[1], 0);
    EXPECT_TRUE(dialog.FileEdit(2)->GetValue().empty());
    EXPECT_FALSE(dialog.Browse(3)->IsEnabled());
}

TEST_F(OpenSpecialTest, LoggerRecordingsCompareFourAtATimeSoundcardOnesTwo) {
    Copensp logger(m_frame, *m_view->GetDocument());
    wxTEST_DIALOG(Click(logger.Browse(1)), Pick(Path("logger_3000")));
    wxTEST_DIALOG(Click(logger.Browse(2)), Pick(Path("logger_2000")));
    // The button for graph 3 tells the two limits apart: two logger recordings leave it enabled,
    // while two soundcard recordings leave it disabled although the second was accepted.
    EXPECT_TRUE(logger.Browse(3)->IsEnabled());

    Copensp sound(m_frame, *m_view->GetDocument());
    wxTEST_DIALOG(Click(sound.Browse(1)), Pick(Path("sound_5s")));
    // The same file may be chosen for two graphs; this must count as a second recording and not be
    // refused as a duplicate.
    wxTEST_DIALOG(Click(sound.Browse(2)), Pick(Path("sound_5s")));
    EXPECT_EQ(sound.m_nChannel[1], 1);
    EXPECT_FALSE(sound.Browse(3)->IsEnabled());
    // The boxes are not cleared between the two dialogs, so this covers all four choices,
    // including the logger files of 3000 and 2000 samples.
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(OpenSpecialTest, AnUnreadableFileIsRefusedNamingIt) {
    // Plain text without a valid header, so reading fails before there are any channels to offer.
    const fs::path damaged = m_files.Write("damaged.vq6", "not a data file at all");
    Copensp dialog(m_frame, *m_view->GetDocument());
    wxTEST_DIALOG(Click(dialog.Browse(1)), Pick(damaged));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    // Looks for the file name only, which leaves the rest of the wording free to change.
    EXPECT_NE(m_boxes->Boxes()[0].text.find("damaged.vq6"), std::string::npos) << m_boxes->Boxes()[0].text;
    EXPECT_EQ(dialog.m_nChannel[0], 0);
    EXPECT_FALSE(dialog.Browse(2)->IsEnabled());
}

TEST_F(OpenSpecialTest, GraphsOfThreeAndTwoThousandSamplesEndTogether) {
    // Watch the files: they must be opened for reading only.
    const int watch = inotify_init1(IN_NONBLOCK);
    // Non-blocking mode matters for the read loop at the end: once the queue is empty, read
    // returns -1, where a blocking descriptor would hang the test.
    ASSERT_GE(watch, 0);
    // The watch is on the folder and starts after SetUp has copied the files, so the writes made
    // by copying are not counted against the command.
    ASSERT_GE(inotify_add_watch(watch, m_files.Path().c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MODIFY), 0);

    wxTEST_DIALOG(m_view->OnOpenSpecial(), ChooseGraphs(2), Pick(Path("logger_3000")), Pick(Path("logger_2000")));
    EXPECT_TRUE(m_boxes->Boxes().empty());
    // The shorter recording sets the common length: 3000 and 2000 samples give 2000.
    EXPECT_EQ(Program().acquisition.sampleCount, 2000);
    EXPECT_EQ(m_view->m_OpenSpecial.openSpecialData, 1);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 60);
    EXPECT_EQ(Program().acquisition.channelSensor[1], 61);
    EXPECT_EQ(Program().acquisition.inputType, InputType::UsbLogger);
    const DocumentData& doc = *m_view->GetDocument();
    // These are assertions because the loop below indexes up to sample 2940 and must not run past
    // a shorter buffer.
    ASSERT_GE(doc.m_ChannelData[0].size(), 3000u);
    ASSERT_GE(doc.m_ChannelData[1].size(), 3000u);
    // The first 2000 samples of each recording fill the end of the 3000-sample display.
    for (int i = 0; i < 2000; i += 97) {
        // The offset 1000 is 3000 - 2000. For i = 97, sample 1097 must be 97 * 7 - 10000 = -9321
        // in graph 1 and 5097 in graph 2. The different ramps would expose swapped graphs or a
        // shift by one sample.
        EXPECT_EQ(doc.m_ChannelData[0][static_cast<size_t>(1000 + i)], (i * 7) % 20000 - 10000) << i;
        EXPECT_EQ(doc.m_ChannelData[1][static_cast<size_t>(1000 + i)], 5000 + i) << i;
    }

    char events[4096];
    bool closedUnwritten = false, written = false;
    // One read can return several events, and the loop ends when read gives -1 on the empty queue.
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
        for (char* p = events; p < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            closedUnwritten |= (event->mask & IN_CLOSE_NOWRITE) != 0;
            written |= (event->mask & (IN_CLOSE_WRITE | IN_MODIFY)) != 0;
            // Events vary in length: the fixed part is followed by len bytes of file name.
            // Stepping by the fixed size alone would read name bytes as the next event.
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    // Guards the check below: if the watch had delivered nothing, "not written" would hold without
    // proving anything.
    EXPECT_TRUE(closedUnwritten);
    EXPECT_FALSE(written);
}

TEST_F(OpenSpecialTest, AnOldFormatRecordingIsDoubledToOneSecond) {
    // Channel 1's words are the even ones; every old sample i lands at 2i, the mean of i and i+1 between.
    auto value = [](int word) { return static_cast<int16_t>(word % 2 ? -1 : (word / 2 * 13) % 16000 - 8000); };
    // Odd words are all -1, so any channel 2 data that leaks into the result stands out from
    // channel 1's ramp. Word 6, for instance, is 3 * 13 - 8000 = -7961.
    const fs::path old = m_files.Write("old.vq6", OldFormatFile(value));
    wxTEST_DIALOG(m_view->OnOpenSpecial(), ChooseGraphs(1), Pick(old));
    EXPECT_TRUE(m_boxes->Boxes().empty());
    EXPECT_EQ(Program().acquisition.inputType, InputType::SoundSensor);
    const SampleBuffer& channel = m_view->GetDocument()->m_ChannelData[0];
    ASSERT_GE(channel.size(), 44100u);
    EXPECT_EQ(Program().acquisition.sampleCount, 44100);
    // Undoes the interleaving: channel 1's sample i is word 2i of the file.
    auto old_sample = [&](int i) { return static_cast<int>(value(2 * i)); };
    // Stops before 22049, the last old sample, because the mean needs sample i + 1. For i = 2 the
    // neighbours are -7974 and -7961, so channel[4] is -7974 and channel[5] is -15935 / 2, which
    // integer division cuts to -7967.
    for (int i = 2; i < 22049; i += 101) {
        EXPECT_EQ(channel[static_cast<size_t>(2 * i)], old_sample(i)) << i;
        EXPECT_EQ(channel[static_cast<size_t>(2 * i + 1)], (old_sample(i) + old_sample(i + 1)) / 2) << i;
    }
}

// A file's display mode, active channel and input type come into range as File > Open brings them,
// and a duration the program does not offer is refused naming the file.
TEST_F(OpenSpecialTest, AFilesSettingsAreCheckedAsFileOpenChecksThem) {
    struct Case {
        const char* fixture;
        size_t offset;  // of the 32-bit value in the settings header
        int32_t value;
        // Called after the file has been opened, and reads the program's state at that moment.
        std::function<bool()> placed;
    };
    // The display mode is tried on both sides of its range: 9999 must end as TitrationXY and -5 as
    // 0. Active channel 77 must become 5, and input type 77 must become SoundSensor.
    const Case cases[] = {
        {"logger_3000", 36, 9999, [] { return Program().display.displayMode == DisplayMode::TitrationXY; }},
        {"logger_3000", 36, -5, [] { return Program().display.displayMode == 0; }},
        {"logger_3000", 8, 77, [] { return Program().display.activeChannel == 5; }},
        {"sound_5s", 100, 77, [] { return Program().acquisition.inputType == InputType::SoundSensor; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " at " + std::to_string(c.offset));
        std::string bytes;
        // Starts from the undamaged copy in every round, so the file under test has exactly one
        // changed value.
        ASSERT_TRUE(platform::ReadWholeFile(Path(c.fixture), bytes));
        // Copies the bytes because the offset is a place in a character buffer, which need not be
        // aligned for an int32_t.
        std::memcpy(bytes.data() + c.offset, &c.value, sizeof c.value);
        const fs::path hostile = m_files.Write("hostile.vq6", bytes);
        wxTEST_DIALOG(m_view->OnOpenSpecial(), ChooseGraphs(1), Pick(hostile));
        EXPECT_TRUE(m_boxes->Boxes().empty());
        // Shows that the file was placed on screen; without this a refused file could pass if the
        // old state happened to match.
        EXPECT_EQ(m_view->m_OpenSpecial.openSpecialData, 1);
        EXPECT_TRUE(c.placed()) << Program().display.displayMode << " " << Program().display.activeChannel << " "
                                << Program().acquisition.inputType;
    }

    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(Path("sound_5s"), bytes));
    const int32_t duration = 7;
    // The duration follows the header's fixed part: the mixer levels, third scope, positions, sensors.
    ASSERT_EQ(ParseDataFileHeader(bytes, true).duration, 5);
    // The parse before this line shows the fixture's duration is 5 and the one after it shows 7.
    // Together they prove that offset 188 is the duration, so a change of layout stops the test
    // here and not at a puzzling message.
    std::memcpy(bytes.data() + 188, &duration, sizeof duration);
    ASSERT_EQ(ParseDataFileHeader(bytes, true).duration, 7);
    const fs::path unoffered = m_files.Write("seven_seconds.vq6", bytes);
    Copensp dialog(m_frame, *m_view->GetDocument());
    wxTEST_DIALOG(Click(dialog.Browse(1)), Pick(unoffered));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_NE(m_boxes->Boxes()[0].text.find("seven_seconds.vq6"), std::string::npos) << m_boxes->Boxes()[0].text;
    // The message must give the duration as well as the file, so that the user can see why this
    // recording was refused.
    EXPECT_NE(m_boxes->Boxes()[0].text.find("7 s"), std::string::npos) << m_boxes->Boxes()[0].text;
    EXPECT_EQ(dialog.m_nChannel[0], 0);
}

// The user's Save names each graph on screen that the file's layout has no place for and lets the user
// go back; OK writes the graphs the layout holds. The silent saves write without asking.
TEST_F(OpenSpecialTest, SaveNamesTheGraphsTheFileCannotHold) {
    const fs::path data = fs::path(VANTIRO_TESTS_DIR).parent_path() / "data";
    const fs::path kite1 = data / "KITE_Assignment2_1.vq6", kite2 = data / "KITE_Assignment2_2.vq6";
    const fs::path box = Path("logger_3000");
    // Each row is run as open, cancel (when a warning is expected), save, read back and silent
    // save. The kind also names the saved file, so it must be unique and usable as a file name.
    const struct Case {
        const char* kind;
        std::vector<fs::path> graphs;
        int usbInput;
        int command;
        const char* warning;  // nullptr: saved without a question
        int storedGraphs;     // the graphs the file brings back
        int lostGraph;        // the graph named, else 0
    } cases[] = {
        {"two soundcard recordings",
         {kite1, kite2},
         0,
         ID_FILE_SAVE_AS,
         "Graph 2 cannot be stored in this data file: a file of this input holds graph 1 only, so graph 2 will be "
         "missing when the file is opened again.\n\nChoose OK to save without graph 2, or Cancel to go back without "
         "saving.",
         1,
         2},
        {"two soundcard recordings saved for printing",
         {kite1, kite2},
         0,
         ID_SAVE_FOR_PRINTING,
         "Graph 2 cannot be stored",
         1,
         2},
        {"four sensor-box graphs outside USB input",
         {box, box, box, box},
         0,
         ID_FILE_SAVE_AS,
         "Graph 4 cannot be stored in this data file: a file of this input holds graphs 1 to 3 only, so graph 4 will "
         "be missing when the file is opened again.\n\nChoose OK to save without graph 4, or Cancel to go back "
         "without saving.",
         3,
         4},
        {"four graphs of the USB logger", {box, box, box, box}, 1, ID_FILE_SAVE_AS, nullptr, 4, 0},
        {"two sensor-box graphs", {box, Path("logger_2000")}, 0, ID_FILE_SAVE_AS, nullptr, 2, 0},
    };
    // wxTEST_DIALOG takes its expectations as written: one call per number of graphs.
    auto openSpecial = [this](const std::vector<fs::path>& g) {
        // The list must hold two or four paths, as every row of the table does; whatever is not
        // two is opened as four.
        if (g.size() == 2) {
            wxTEST_DIALOG(RunCommand(ID_OPEN_SPECIAL), ChooseGraphs(2), Pick(g[0]), Pick(g[1]));
        } else {
            wxTEST_DIALOG(RunCommand(ID_OPEN_SPECIAL), ChooseGraphs(4), Pick(g[0]), Pick(g[1]), Pick(g[2]), Pick(g[3]));
        }
    };
    // The chooser is optional where the box's Cancel must keep it from showing.
    auto save = [this](int command, const fs::path& path, bool chooserShown) {
        const auto chooser = chooserShown ? Pick(path) : Pick(path).Optional();
        if (command == ID_SAVE_FOR_PRINTING) {
            // Saving for printing shows the title dialog before the file chooser. This expectation
            // is not optional, so the title dialog has to appear in the cancelled run too.
            wxTEST_DIALOG(RunCommand(command), wxExpectDismissableModal<CTitleDlg>(wxID_OK), chooser);
        } else {
            wxTEST_DIALOG(RunCommand(command), chooser);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The boxes and the answer outlive a round, so both are reset before the next recording is
        // opened.
        m_boxes->Clear();
        m_boxes->SetAnswer(platform::IDOK);
        // This is the only input that differs between the third and fourth rows: the same four
        // graphs lose graph 4 with 0 and are stored whole with 1.
        Program().acquisition.usbInput = c.usbInput;
        openSpecial(c.graphs);
        ASSERT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes()[0].text;
        const CVantiroDoc& doc = *m_view->GetDocument();
        const int display = m_view->GetDisplaySampleCount();
        const int recorded = Program().acquisition.sampleCount;
        // With nothing recorded the comparison below would run over empty ranges, which std::equal
        // calls equal, and so prove nothing.
        ASSERT_GT(recorded, 0);
        const fs::path saved = m_files.Path() / (std::string(c.kind) + ".vq6");

        if (c.warning) {
            // Cancel: nothing is written and the recording stays on screen.
            m_boxes->SetAnswer(platform::IDCANCEL);
            save(c.command, saved, false);
            ASSERT_EQ(m_boxes->Boxes().size(), 1u);
            // A result of 0 from rfind with start 0 means that the text begins with the warning.
            // That lets the printing row give just the opening words.
            EXPECT_EQ(m_boxes->Boxes()[0].text.rfind(c.warning, 0), 0u) << m_boxes->Boxes()[0].text;
            // Masks the flags first, so an icon or other style bit in the same value does not
            // matter.
            EXPECT_EQ(m_boxes->Boxes()[0].flags & platform::MB_OKCANCEL, platform::MB_OKCANCEL);
            EXPECT_FALSE(fs::exists(saved));
            m_boxes->Clear();
            m_boxes->SetAnswer(platform::IDOK);
        }
        save(c.command, saved, true);
        // The question must come again after the earlier Cancel: the first answer is not
        // remembered.
        EXPECT_EQ(m_boxes->Boxes().size(), c.warning ? 1u : 0u);
        DocumentData file;
        std::string message;
        ASSERT_TRUE(testing_support::ReadSavedFile(saved, file, &message)) << message;
        ASSERT_EQ(file.m_SampleCount, recorded);
        // The graphs the layout holds come back as they were on screen; the one named does not.
        for (int k = 1; k <= std::max(c.storedGraphs, c.lostGraph); ++k) {
            const auto& shown = doc.m_ChannelData[static_cast<size_t>(k - 1)];
            const auto& read = file.m_ChannelData[static_cast<size_t>(k - 1)];
            ASSERT_GE(read.size(), static_cast<size_t>(file.m_DisplaySampleCount)) << k;
            ASSERT_GE(shown.size(), static_cast<size_t>(display)) << k;
            ASSERT_GE(display, recorded);
            ASSERT_GE(file.m_DisplaySampleCount, recorded);
            // Recordings sit at the end of their display, and the two displays may differ in
            // length, so each side counts back from its own end. A display of 3000 with 2000
            // recorded is compared from sample 1000 to 2999.
            const bool same = std::equal(shown.begin() + (display - recorded), shown.begin() + display,
                                         read.begin() + (file.m_DisplaySampleCount - recorded));
            EXPECT_EQ(same, k <= c.storedGraphs) << "graph " << k;
        }

        // A silent save asks nothing.
        m_boxes->Clear();
        // Run for every row, so it also covers the layouts that have just warned about a lost
        // graph.
        EXPECT_TRUE(m_view->SaveDocumentToPath((m_files.Path() / "silent.vq6").string()));
        EXPECT_TRUE(m_boxes->Boxes().empty());
    }
}

TEST(SelectChannelDialog, ShowsTheDurationAndStartsOnChannelOne) {
    // The cases sit on both sides of each change of unit: seconds up to 30, minutes up to 1800,
    // hours up to 36000, then days. Integer division makes the first value of a new unit 0, as 31
    // / 60 does.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{30, "Data Duration = 30 sec"},   {31, "Data Duration = 0 min"},      {1800, "Data Duration = 30 min"},
                 {1801, "Data Duration = 0 hour"}, {36000, "Data Duration = 10 hour"}, {36001, "Data Duration = 0 day"},
                 {86400, "Data Duration = 1 day"}, {864000, "Data Duration = 10 day"}};
    for (const auto& c : cases) EXPECT_EQ(DataDurationText(c.seconds), c.text) << c.seconds;

    Cselectch dialog(nullptr);
    dialog.m_nDuration = 1200;
    dialog.m_strChannelNames = {"Temperature", "Voltage", "None Selected", "None Selected"};
    // Set to 3 on purpose: the dialog must start on channel 1 whatever this member held before.
    dialog.m_nSelectedChannel = 3;
    // Queued now but run by the event loop that ShowModal starts, so the checks see the dialog
    // with its controls filled. Capturing by reference works because ShowModal does not return
    // until EndModal is called below.
    wxTheApp->CallAfter([&dialog] {
        EXPECT_TRUE(dialog.Radio(1)->GetValue());
        EXPECT_EQ(static_cast<wxTextCtrl*>(dialog.FindWindow(Cselectch::IDC_DURATION_TEXT))->GetValue(),
                  "Data Duration = 20 min");
        dialog.EndModal(wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.m_nSelectedChannel, 1);  // OK without touching a radio
}

}  // namespace
