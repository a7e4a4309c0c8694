// Start-up decisions: the command line, the order of the steps, and the driver check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "shell/app/startup_sequence.h"
#include "support/temp_folder.h"

namespace {

// Runs ParseCommandLine over absolute names, so the expected file is the argument itself and the
// current folder plays no part.
TEST(CommandLineTest, SwitchesAndFileNames) {
    struct Case {
        std::vector<std::string> args;
        ShellCommand command;
        std::string file;
    };
    // A slash starts both switches and absolute paths, so an argument counts as a switch only when
    // all of it matches: /p prints, but /pfile.vq6 is a file. -P means the same as /p, the switch
    // may follow the name, and the printer after /pt does not replace the file. /p without a name
    // falls back to a new document.
    const Case cases[] = {
        {{}, ShellCommand::FileNew, ""},
        {{"/home/t/run.vq6"}, ShellCommand::FileOpen, "/home/t/run.vq6"},
        {{"/p", "/home/t/run.vq6"}, ShellCommand::FilePrint, "/home/t/run.vq6"},
        {{"-P", "/home/t/run.vq6"}, ShellCommand::FilePrint, "/home/t/run.vq6"},
        {{"/home/t/run.vq6", "/p"}, ShellCommand::FilePrint, "/home/t/run.vq6"},
        {{"/pt", "/home/t/run.vq6", "printer"}, ShellCommand::FilePrintTo, "/home/t/run.vq6"},
        {{"/p"}, ShellCommand::FileNew, ""},
        {{"/dde"}, ShellCommand::FileDde, ""},
        {{"/Embedding"}, ShellCommand::FileAutomation, ""},
        {{"/pfile.vq6"}, ShellCommand::FileOpen, "/pfile.vq6"},
    };
    for (const Case& c : cases) {
        const CommandLineInfo info = ParseCommandLine(c.args);
        // The arguments are printed with a failure because the cases carry no name of their own.
        EXPECT_EQ(info.command, c.command) << ::testing::PrintToString(c.args);
        EXPECT_EQ(info.fileName, c.file) << ::testing::PrintToString(c.args);
    }
}

// A file name is taken against the caller's folder at once, before start-up changes the current folder,
// and keeps its bytes: UTF-8 beyond Windows-1252, bytes that are not UTF-8, spaces, a leading dash.
TEST(CommandLineTest, FileNamesBecomeAbsoluteAgainstTheCallersFolderWithTheirBytes) {
    testing_support::TempFolder caller;
    // The current folder belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(caller.Path());
    const std::string here = caller.Path().string() + "/";
    struct Case {
        std::vector<std::string> args;
        ShellCommand command;
        std::string file;
    };
    // None of these files is created, so the name has to come from the text and the folder alone.
    // lessons/.. is folded away although no such folder exists here. The lone \xe9 is not valid
    // UTF-8 and must come through unchanged, and -pendulum.vq6 must not be taken for the switch
    // -p.
    const Case cases[] = {
        {{"pendulum.vq6"}, ShellCommand::FileOpen, here + "pendulum.vq6"},
        {{"/p", "pendulum.vq6"}, ShellCommand::FilePrint, here + "pendulum.vq6"},
        {{"\xc3\x84rzte/caf\xc3\xa9.vq6"}, ShellCommand::FileOpen, here + "\xc3\x84rzte/caf\xc3\xa9.vq6"},
        {{"\xce\xa9mega2.vq6"}, ShellCommand::FileOpen, here + "\xce\xa9mega2.vq6"},
        {{"caf\xe9.vq6"}, ShellCommand::FileOpen, here + "caf\xe9.vq6"},
        {{"my data/run 1.vq6"}, ShellCommand::FileOpen, here + "my data/run 1.vq6"},
        {{"-pendulum.vq6"}, ShellCommand::FileOpen, here + "-pendulum.vq6"},
        {{"lessons/../pendulum.vq6"}, ShellCommand::FileOpen, here + "pendulum.vq6"},
        {{"/elsewhere/run.vq6"}, ShellCommand::FileOpen, "/elsewhere/run.vq6"},
    };
    // EXPECT rather than ASSERT: a failed ASSERT would leave the test at once and skip the line
    // below that restores the current folder.
    for (const Case& c : cases) {
        const CommandLineInfo info = ParseCommandLine(c.args);
        EXPECT_EQ(info.command, c.command) << ::testing::PrintToString(c.args);
        EXPECT_EQ(info.fileName, c.file) << ::testing::PrintToString(c.args);
    }
    std::filesystem::current_path(before);
}

// wx drops an argument that is not UTF-8 and GTK may take its own options; the file name survives.
TEST(CommandLineTest, ArgumentsKeepTheSystemsBytesWhereTheToolkitDroppedThem) {
    using Args = std::vector<std::string>;
    // raw is what the system passed, toolkit is what was left after wx and GTK, and expected is
    // the list the program should work with.
    struct Case {
        const char* what;
        Args raw, toolkit, expected;
    };
    // An argument missing from the toolkit's list was either dropped for its bytes or taken as an
    // option. In these cases the ones with bytes beyond ASCII come back in their old place, as
    // caf\xe9.vq6 does before or after /p, while --display and :1 stay out.
    const Case cases[] = {
        {"nothing dropped", {"/p", "a b.vq6"}, {"/p", "a b.vq6"}, {"/p", "a b.vq6"}},
        {"Latin-1 name dropped", {"/p", "caf\xe9.vq6"}, {"/p"}, {"/p", "caf\xe9.vq6"}},
        {"dropped in the middle", {"caf\xe9.vq6", "/p"}, {"/p"}, {"caf\xe9.vq6", "/p"}},
        {"toolkit options taken", {"--display", ":1", "x.vq6"}, {"x.vq6"}, {"x.vq6"}},
        {"a UTF-8 name the locale could not take", {"\xce\xa9.vq6"}, {}, {"\xce\xa9.vq6"}},
        {"UTF-8 names pass", {"\xce\xa9mega2.vq6"}, {"\xce\xa9mega2.vq6"}, {"\xce\xa9mega2.vq6"}},
        {"none", {}, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ArgumentBytes(c.raw, c.toolkit), c.expected) << c.what;
}

TEST(CommandLineTest, OpenAndPrintBecomeANewDocumentAndRememberTheFile) {
    // Opening is split in two: the framework is given FileNew, and the name is kept in fileToOpen
    // for a later step. Printing takes the same path and differs in printAndExit. A command
    // without a file, such as FileDde, passes through unchanged.
    const StartupPlan open = PlanStartup({ShellCommand::FileOpen, "a.vq6"});
    EXPECT_EQ(open.processed, ShellCommand::FileNew);
    EXPECT_EQ(open.fileToOpen, "a.vq6");
    EXPECT_FALSE(open.printAndExit);
    const StartupPlan print = PlanStartup({ShellCommand::FilePrint, "a.vq6"});
    EXPECT_EQ(print.processed, ShellCommand::FileNew);
    EXPECT_EQ(print.fileToOpen, "a.vq6");
    EXPECT_TRUE(print.printAndExit);
    const StartupPlan dde = PlanStartup({ShellCommand::FileDde, ""});
    EXPECT_EQ(dde.processed, ShellCommand::FileDde);
    EXPECT_TRUE(dde.fileToOpen.empty());
}

// Stands in for the real host and turns each call except ProgramPath into one line of text in
// steps. A test can then compare the order and the arguments of a whole start-up with a plain
// list. The bool members are the answers given to the sequence; all start as success, and a test
// clears one to follow a failure path.
class RecordingHost : public StartupHost {
public:
    std::vector<std::string> steps;
    bool driverPresent = true;
    bool processSucceeds = true;

    // A fixed path, so the registration lines can be written out in full in the expected steps.
    std::string ProgramPath() override { return "/opt/vantiro/bin/vantiro"; }
    void RegisterFileType(const std::string& ext, const std::string& path) override {
        steps.push_back("register " + ext + " " + path);
    }
    void LoadProfileSettings(int n) override { steps.push_back("profile " + std::to_string(n)); }
    bool LoadDriverLibrary(const std::string& name) override {
        steps.push_back("driver " + name);
        // The step is recorded before the answer is given, so a refused driver still shows in the
        // list. OpenStartupFile, PrintToDefaultPrinter and ProcessShellCommand work the same way.
        return driverPresent;
    }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        steps.push_back("message " + caption + ": " + text);
    }
    void CreateDocumentTemplate() override { steps.push_back("template"); }
    bool ProcessShellCommand(ShellCommand command) override {
        // The command is recorded by its enum value. "process 0" in the expected lists stands for
        // FileNew, so reordering ShellCommand changes those strings.
        steps.push_back("process " + std::to_string(static_cast<int>(command)));
        return processSucceeds;
    }
    void ShowMainWindow() override { steps.push_back("show"); }
    bool OpenStartupFile(const std::string& file) override {
        steps.push_back("open " + file);
        return fileLoads;
    }
    bool PrintToDefaultPrinter() override {
        steps.push_back("print");
        return printSucceeds;
    }
    void SetExitStatus(int status) override { steps.push_back("status " + std::to_string(status)); }
    void SayOnConsole(const std::string& line) override { steps.push_back("console " + line); }
    bool fileLoads = true;
    bool printSucceeds = true;
    void Sleep(int ms) override { steps.push_back("sleep " + std::to_string(ms)); }
    void AcceptDroppedFiles() override { steps.push_back("drops"); }
};

using Steps = std::vector<std::string>;

TEST(StartupSequenceTest, RegistrationComesFirstAndNamesTheVariantsExtension) {
    // One host takes both calls, so its list holds both registrations in turn. Number 5 gives .vq6
    // but 3 gives .vq3: the extension is not simply the number put after the letters.
    RecordingHost host;
    RunInitApplication(host, 5);
    RunInitApplication(host, 3);
    EXPECT_EQ(host.steps, (Steps{"register .vq6 /opt/vantiro/bin/vantiro", "register .vq3 /opt/vantiro/bin/vantiro"}));
}

TEST(StartupSequenceTest, StepsInOrderForEachCommandLine) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool result;
        Steps steps;
    };
    // A true result means the program goes on with its window, false that it ends. The file is
    // opened after the window is shown, and dropped files are accepted last, which a print run
    // does not reach. /p without a file stops after the template, before any command is processed
    // or any window shown, and leaves status 1.
    const Case cases[] = {
        {"no arguments", {}, true, {"profile 4", "driver libusb", "template", "process 0", "show", "drops"}},
        {"a file",
         {"/d/x.vq6"},
         true,
         {"profile 4", "driver libusb", "template", "process 0", "show", "open /d/x.vq6", "drops"}},
        {"print and end",
         {"/p", "/d/x.vq6"},
         false,
         {"profile 4", "driver libusb", "template", "process 0", "show", "open /d/x.vq6", "print", "sleep 1000"}},
        // A print run with no file (a name wx could not take) never leaves a window waiting.
        {"print without a file",
         {"/p"},
         false,
         {"profile 4", "driver libusb", "template", "console Vantiro: /p needs the name of a data file to print.",
          "status 1"}},
    };
    for (const Case& c : cases) {
        // A fresh host for each case, since steps would otherwise still hold those of the case
        // before.
        RecordingHost host;
        EXPECT_EQ(RunInitInstance(host, 5, "libusb", c.args), c.result) << c.what;
        EXPECT_EQ(host.steps, c.steps) << c.what;
    }
}

TEST(StartupSequenceTest, APrintRunThatPrintsNothingEndsWithStatusOneAfterItsWait) {
    struct Case {
        const char* what;
        bool loads, prints;
        Steps tail;
    };
    // The wait comes before the console line and the status, and it is kept even when nothing was
    // printed. The third case leaves prints at true, so the missing "print" step can only come
    // from the failed load.
    const Case cases[] = {
        {"printed", true, true, {"open /d/x.vq6", "print", "sleep 1000"}},
        {"the print system refused",
         true,
         false,
         {"open /d/x.vq6", "print", "sleep 1000", "console Vantiro: /d/x.vq6 was not printed.", "status 1"}},
        {"the file did not load: nothing is printed",
         false,
         true,
         {"open /d/x.vq6", "sleep 1000", "console Vantiro: /d/x.vq6 could not be opened; nothing was printed.",
          "status 1"}},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        host.fileLoads = c.loads;
        host.printSucceeds = c.prints;
        // The result is false for success and failure alike, because a print run ends either way.
        // The exit status is what tells them apart, and a good run sets none.
        EXPECT_FALSE(RunInitInstance(host, 5, "libusb", {"/p", "/d/x.vq6"})) << c.what;
        // Takes the last steps, as many as the expected tail has: of the 8 steps of a good run,
        // the last 3. The minimum keeps the iterator from going before the beginning when fewer
        // steps were recorded; the comparison then fails in the ordinary way.
        const Steps tail(host.steps.end() - static_cast<long>(std::min(host.steps.size(), c.tail.size())),
                         host.steps.end());
        EXPECT_EQ(tail, c.tail) << c.what;
    }
}

TEST(StartupSequenceTest, AMissingDriverShowsString129AndEndsBeforeAnyWindow) {
    RecordingHost host;
    host.driverPresent = false;
    // A file is named on purpose: the complete list below shows that it is not opened, and that
    // neither the template nor a window follows the message.
    EXPECT_FALSE(RunInitInstance(host, 5, "libdoesnotexist.so", {"x.vq6"}));
    EXPECT_EQ(host.steps, (Steps{"profile 4", "driver libdoesnotexist.so",
                                 "message Vantiro: Datalogger Driver is not installed. \n Please connect Datalogger "
                                 "to the PC and then install Driver."}));
}

TEST(StartupSequenceTest, AFailedFrameworkCommandEndsWithoutAMessage) {
    RecordingHost host;
    host.processSucceeds = false;
    EXPECT_FALSE(RunInitInstance(host, 5, "libusb", {"x.vq6"}));
    // With "process 0" as the last step, nothing is shown, opened or reported after the framework
    // refuses the command.
    EXPECT_EQ(host.steps.back(), "process 0");
}

}  // namespace
