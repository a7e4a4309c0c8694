// The registry store: values survive a reload, keys ignore letter case, damaged lines are skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "platform/ui_thread.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"

namespace {

using platform::Registry;
using platform::RegistryRoot;

TEST(RegistryTest, ValuesRoundTripThroughTheFileWithEscapes) {
    testing_support::TempFolder folder;
    // The "config" folder does not exist yet; the first write has to create it.
    Registry writer(folder.Path() / "config" / "registry");
    // The empty value name stands for the key's default value, which GetValue reads when no name
    // is given. The quotes and the backslash in the data must be escaped in the file, or the line
    // would end early when read back.
    ASSERT_TRUE(writer.SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "", "/home/a b/\"x\"\\y/"));
    ASSERT_TRUE(writer.SetValue(RegistryRoot::LocalMachine, "Software\\Vantiro", "HISHARE", "YES"));

    // A second object on the same path has only the file to go by, so these checks cannot be met
    // from the writer's memory.
    Registry reader(folder.Path() / "config" / "registry");
    EXPECT_EQ(reader.GetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0"), "/home/a b/\"x\"\\y/");
    EXPECT_EQ(reader.GetValue(RegistryRoot::LocalMachine, "software\\VANTIRO", "hishare"), "YES");
    // The same key under another root is another key.
    EXPECT_FALSE(reader.GetValue(RegistryRoot::CurrentUser, "Software\\Vantiro", "HISHARE"));
    EXPECT_FALSE(reader.GetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir2.2"));
    EXPECT_TRUE(reader.KeyExists(RegistryRoot::ClassesRoot, "nrq\\dir6.0"));
}

TEST(RegistryTest, SettingAgainReplacesAndDeletingRemovesSubKeys) {
    testing_support::TempFolder folder;
    Registry registry(folder.Path() / "registry");
    registry.SetValue(RegistryRoot::ClassesRoot, "vq6file\\shell\\open\\command", "", "old");
    registry.SetValue(RegistryRoot::ClassesRoot, "vq6file\\shell\\open\\command", "", "new");
    registry.SetValue(RegistryRoot::ClassesRoot, "vq6file\\DefaultIcon", "", "icon");
    // This key shares its first letters with "vq6file" but is not below it. Deleting has to match
    // the whole key name or the name followed by a backslash; a bare prefix match would take this
    // one too.
    registry.SetValue(RegistryRoot::ClassesRoot, "vq6filex", "", "kept");
    EXPECT_EQ(registry.GetValue(RegistryRoot::ClassesRoot, "vq6file\\shell\\open\\command"), "new");

    // No value was set on "vq6file" itself. It exists only through its subkeys, and deleting it
    // still succeeds.
    EXPECT_TRUE(registry.DeleteKey(RegistryRoot::ClassesRoot, "vq6file"));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::ClassesRoot, "vq6file\\DefaultIcon"));
    EXPECT_EQ(registry.GetValue(RegistryRoot::ClassesRoot, "vq6filex"), "kept");
}

TEST(RegistryTest, DamagedLinesAreReportedAndSkippedNotFatal) {
    testing_support::TempFolder folder;
    // Four lines are bad: text after the closing quote of a name, the garbage, the header without
    // its bracket, and "Orphan". The last is well formed, but the broken header before it leaves
    // no key for it to belong to. The comment is no problem, and the carriage returns do not end
    // up in the values.
    const auto file = folder.Write("registry",
                                   "; comment\r\n"
                                   "[HKEY_CLASSES_ROOT\\NRQ\\Dir6.0]\r\n"
                                   "@=\"/good/\"\r\n"
                                   "\"unterminated=\"x\r\n"
                                   "garbage line\r\n"
                                   "[broken\r\n"
                                   "\"Orphan\"=\"value\"\r\n"
                                   "[HKEY_CLASSES_ROOT\\.vq6]\r\n"
                                   "@=\"vq6file\"\r\n");
    Registry registry(file);
    EXPECT_EQ(registry.GetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0"), "/good/");
    EXPECT_EQ(registry.GetValue(RegistryRoot::ClassesRoot, ".vq6"), "vq6file");
    EXPECT_EQ(registry.LastLoadProblems().size(), 4u);
}

// The next write drops the lines that did not read; the file as it was is kept beside it first. A
// clean store is rewritten without a copy.
TEST(RegistryTest, AWriteKeepsADamagedStoreAsideBeforeDroppingItsLines) {
    testing_support::TempFolder folder;
    // The value's text closes at the quote before "big", and the rest makes the line unreadable.
    // The good line after it belongs to the same key and must survive.
    const std::string damaged =
        "[HKEY_CURRENT_USER\\Software\\Vantiro\\Tools]\n"
        "\"CalculatorProgram\"=\"xcalc -geometry \"big\n"
        "@=\"kept\"\n";
    const auto file = folder.Write("registry", damaged);
    const auto aside = folder.Path() / "registry.damaged";
    Registry registry(file);
    ASSERT_TRUE(registry.SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "", "/x/"));
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(aside, bytes));
    EXPECT_EQ(bytes, damaged);
    EXPECT_EQ(registry.GetValue(RegistryRoot::CurrentUser, "Software\\Vantiro\\Tools"), "kept");
    // The write has replaced the file with one that reads cleanly, so the problems of the earlier
    // load no longer stand.
    EXPECT_TRUE(registry.LastLoadProblems().empty());

    // With the first copy gone, a file found under this name after the next write could only be a
    // new copy.
    std::filesystem::remove(aside);
    ASSERT_TRUE(registry.SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "", "/y/"));
    EXPECT_FALSE(std::filesystem::exists(aside));
}

TEST(RegistryTest, AStoreThatCannotBeWrittenSaysSoAndKeepsNothingHalfWritten) {
    testing_support::TempFolder folder;
    // A path through a regular file cannot be created, whoever runs the test.
    folder.Write("blocker", "x");
    Registry registry(folder.Path() / "blocker" / "registry");
    EXPECT_FALSE(registry.SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "", "/x/"));
    // A value that did not reach the file must not be answered from memory either, or it would
    // seem saved until the program ended.
    EXPECT_FALSE(registry.GetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0"));
}

class ThisThreadIsTheWindowThread : public platform::UiThread {
public:
    void Post(std::function<void()> task) override { task(); }
    bool Send(std::function<void()> task, const std::atomic<bool>&) override {
        task();
        return true;
    }
    bool IsUiThread() const override { return std::this_thread::get_id() == m_id; }

private:
    std::thread::id m_id = std::this_thread::get_id();
};

// A damaged store is told in the window too, once, and only by the window thread (a worker's write
// says it on the error output alone).
TEST(RegistryTest, ADamagedStoreIsToldInTheWindowOnceWhenTheWindowThreadWritesIt) {
    testing_support::TempFolder folder;
    ThisThreadIsTheWindowThread ui;
    platform::SetCurrentUiThread(&ui);
    testing_support::MessageBoxRecorder boxes;
    const std::string damaged = "[HKEY_CURRENT_USER\\Software\\Vantiro\\Tools]\ngarbage line\n";
    const auto file = folder.Write("registry", damaged);
    Registry registry(file);

    // Here IsUiThread() is false, so the damage is met without a box. Joining at once keeps the
    // registry and the recorder in use by one thread at a time.
    std::thread([&] {
        EXPECT_TRUE(registry.SetValue(RegistryRoot::CurrentUser, "Software\\Vantiro", "A", "1"));
    }).join();
    EXPECT_TRUE(boxes.Boxes().empty());

    for (int write = 0; write < 2; ++write) {
        // Each write leaves a clean file behind, so the damage is put back before the next one.
        // Two damaged writes by the window thread must still give a single box.
        ASSERT_TRUE(platform::WriteFileAtomically(file, damaged));
        EXPECT_TRUE(registry.SetValue(RegistryRoot::CurrentUser, "Software\\Vantiro", "A", "2"));
    }
    // The pointer is to a local object, so it is cleared before the test can end at the ASSERT
    // below.
    platform::SetCurrentUiThread(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The settings store " + file.string() +
                                         " has 1 line that could not be read; it is dropped from it, and the "
                                         "file as it was is kept as " +
                                         file.string() + ".damaged.");
}

}  // namespace
