// The alarm's flag files, sound lists and logs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/alarm_files.h"
#include "support/file_pcm.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using Names = std::vector<std::string>;

// Checks the functions behind the alarm's files directly on a temporary folder, without a dialog
// or a sound. Flag files tell by their existence that an alarm is on, sound lists are read by
// three slightly different rules and written by one, and log lines are formatted apart from being
// written. Imported sounds are checked by title and then copied to the program folder. Failures
// are provoked with a regular file where a folder is needed.
TEST(AlarmFiles, FlagFileSetTwiceKeepsItAndClearingAMissingOneDoesNothing) {
    testing_support::TempFolder folder;
    const fs::path flag = folder.Path() / "high.alm";
    SetAlarmFlagFile(true, flag);
    ASSERT_TRUE(fs::exists(flag));
    // The content marks the file: had the second call created it anew, the text would be gone.
    folder.Write("high.alm", "kept");
    SetAlarmFlagFile(true, flag);
    EXPECT_EQ(ReadBytes(flag), "kept");
    SetAlarmFlagFile(false, flag);
    EXPECT_FALSE(fs::exists(flag));
    SetAlarmFlagFile(false, flag);
    EXPECT_FALSE(fs::exists(flag));
    // A folder that cannot hold it: skipped quietly.
    folder.Write("plain", "x");
    SetAlarmFlagFile(true, folder.Path() / "plain" / "low.alm");
}

TEST(AlarmFiles, SoundListsSplitAsTheFieldReaderSplits) {
    testing_support::TempFolder folder;
    const std::string seventy(70, 'a');
    // The three lists are the results of LoadAlarmSoundList and of ReadSoundSequence with false
    // and with true. They differ in the empty name at the end: an empty file gives one empty name
    // to the first and third, and none to the second.
    const struct {
        const char* name;
        std::string text;
        Names alarm, dialogStart, dialogLoad;
    } cases[] = {
        {"two names", "bell\nsiren", {"bell", "siren"}, {"bell", "siren"}, {"bell", "siren"}},
        {"empty file", "", {""}, {}, {""}},
        {"trailing newline", "bell\nsiren\n", {"bell", "siren", ""}, {"bell", "siren"}, {"bell", "siren", ""}},
        {"CR LF and TAB",
         "bell\r\nsiren\tgong",
         {"bell", "siren", "gong"},
         {"bell", "siren", "gong"},
         {"bell", "siren", "gong"}},
        // The 61st character is read and dropped: 60 + 9.
        {"70 characters",
         seventy,
         {std::string(60, 'a'), std::string(9, 'a')},
         {std::string(60, 'a'), std::string(9, 'a')},
         {std::string(60, 'a'), std::string(9, 'a')}},
    };
    for (const auto& c : cases) {
        const fs::path list = folder.Write("list.sqs", c.text);
        EXPECT_EQ(LoadAlarmSoundList(list), c.alarm) << c.name;
        // One list starts with an entry of its own, to show that reading adds to what is there.
        // That entry is erased again before the comparison.
        Names start, load{"kept"};
        EXPECT_TRUE(ReadSoundSequence(list, false, start));
        EXPECT_TRUE(ReadSoundSequence(list, true, load));
        EXPECT_EQ(start, c.dialogStart) << c.name;
        load.erase(load.begin());
        EXPECT_EQ(load, c.dialogLoad) << c.name;
    }
    // Missing, or a folder in its place: no names, and the reading ends.
    fs::create_directory(folder.Path() / "folder.sqs");
    for (const char* name : {"missing.sqs", "folder.sqs"}) {
        // A missing list gives no names at all, unlike the empty file above, which gives one empty
        // name.
        EXPECT_EQ(LoadAlarmSoundList(folder.Path() / name), Names{}) << name;
        Names none;
        EXPECT_FALSE(ReadSoundSequence(folder.Path() / name, true, none)) << name;
    }
}

TEST(AlarmFiles, SequencesAreWrittenWithoutAFinalLineEnd) {
    testing_support::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteSoundSequence(folder.Path() / "a.sqs", {"bell", "bell", "siren"}, error)) << error;
    EXPECT_EQ(ReadBytes(folder.Path() / "a.sqs"), "bell\nbell\nsiren");
    // Writing no names over an existing file must empty it, not leave the old names behind.
    ASSERT_TRUE(WriteSoundSequence(folder.Path() / "a.sqs", {}, error)) << error;
    EXPECT_EQ(ReadBytes(folder.Path() / "a.sqs"), "");
    // A path through a regular file cannot be written, and says so.
    folder.Write("plain", "x");
    EXPECT_FALSE(WriteSoundSequence(folder.Path() / "plain" / "b.sqs", {"bell"}, error));
    EXPECT_FALSE(error.empty());
}

TEST(AlarmFiles, LogLinesAtTheActivationTime) {
    std::tm when{};
    // The tm structure counts years from 1900 and months from 0, so month 2 is March and the line
    // reads 05-03-2024, day first.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    EXPECT_EQ(AlarmLogLine(when, 812.4, 800), "05-03-2024 14:07:09 - Alarm activated at 812 Lux (Threshold = 800)\n");
    // Both numbers are rounded to whole ones: 812.4 becomes 812 and -3.6 becomes -4, while the tie
    // -2.5 goes to the even neighbour -2.
    EXPECT_EQ(AlarmLogLine(when, -3.6, -2.5), "05-03-2024 14:07:09 - Alarm activated at -4 Lux (Threshold = -2)\n");

    testing_support::TempFolder folder;
    const fs::path log = folder.Path() / "alarm_high.log";
    EXPECT_TRUE(WriteAlarmLog(log, "one\n", true));
    EXPECT_TRUE(WriteAlarmLog(log, "two\n", true));
    EXPECT_EQ(ReadBytes(log), "one\ntwo\n");
    // The last argument chooses between appending and replacing, so the two earlier lines are gone
    // after this call.
    EXPECT_TRUE(WriteAlarmLog(log, "alone\n", false));
    EXPECT_EQ(ReadBytes(log), "alone\n");
    folder.Write("plain", "x");
    EXPECT_FALSE(WriteAlarmLog(folder.Path() / "plain" / "alarm_low.log", "x\n", true));
}

TEST(AlarmFiles, ImportedSoundsNeedAnAcceptableTitleAndACopy) {
    testing_support::TempFolder folder;
    const fs::path program = folder.Path() / "program";
    fs::create_directories(program);
    const fs::path chosen = folder.Write("elsewhere/Gong.WAV", "RIFF....");
    std::string title, error;
    ASSERT_TRUE(ImportAlarmSound(chosen, program, title, error)) << error;
    // The title keeps the case of the name and loses the extension, and the copy gets a lower-case
    // ".wav" whatever the source had.
    EXPECT_EQ(title, "Gong");
    EXPECT_EQ(ReadBytes(program / "Gong.wav"), "RIFF....");
    // Already in the program folder: nothing to copy.
    EXPECT_TRUE(ImportAlarmSound(program / "Gong.wav", program, title, error)) << error;

    const struct {
        const char* name;
        fs::path chosen;
    } refused[] = {
        {"61 characters", folder.Write("elsewhere/" + std::string(61, 'b') + ".wav", "x")},
        {"a TAB", folder.Write("elsewhere/a\tb.wav", "x")},
        {"missing", folder.Path() / "elsewhere" / "missing.wav"},
    };
    for (const auto& r : refused) {
        // The string is shared by all cases, so it is emptied to make each refusal supply its own
        // text.
        error.clear();
        EXPECT_FALSE(ImportAlarmSound(r.chosen, program, title, error)) << r.name;
        EXPECT_FALSE(error.empty()) << r.name;
    }
    // Sixty characters is the longest title accepted, one fewer than the first refused case.
    EXPECT_TRUE(IsAcceptableSoundTitle(std::string(60, 'c')));
    // A program folder that is not a folder: the copy fails and says so.
    folder.Write("plainfile", "x");
    EXPECT_FALSE(ImportAlarmSound(chosen, folder.Path() / "plainfile", title, error));
}

}  // namespace
