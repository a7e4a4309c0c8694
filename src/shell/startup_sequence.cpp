// The decisions of program start-up, apart from the windows that carry them out.
#include "shell/startup_sequence.h"

#include <algorithm>
#include <cctype>

#include "shell/file_type_registration.h"

const char* const kDriverMissingMessage =
    "Datalogger Driver is not installed. \n Please connect Datalogger to the PC and then install Driver.";

namespace {

std::string Lower(std::string s) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which
    // bytes of accented letters in a file name can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The switch word without its '/' or '-', or empty when the argument is not one of the known switches.
std::string SwitchWord(const std::string& arg) {
    // A lone "/" or "-" is too short to be a switch; the size test also makes reading arg[1] below
    // valid.
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return {};
    // A second dash is skipped as well: "/PT" gives "pt", and both "-p" and "--p" give "p".
    std::string word = Lower(arg.substr(arg[1] == '-' ? 2 : 1));
    static const char* const kSwitches[] = {"p", "pt", "dde", "automation", "embedding"};
    for (const char* s : kSwitches) {
        // Only a whole word counts. A path such as "/tmp/run1" leaves "tmp/run1", matches nothing
        // and is therefore still taken as a file name.
        if (word == s) return word;
    }
    return {};
}

}  // namespace

// The print switches are only noted in the loop and judged after it, so "/p run1" and "run1 /p"
// mean the same.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineInfo info;
    bool print = false, printTo = false;
    for (const std::string& arg : args) {
        const std::string word = SwitchWord(arg);
        if (word == "p") {
            print = true;
        } else if (word == "pt") {
            printTo = true;
        } else if (word == "dde") {
            info.command = ShellCommand::FileDde;
        } else if (word == "automation" || word == "embedding") {
            info.command = ShellCommand::FileAutomation;
        } else if (info.fileName.empty()) {
            info.fileName = arg;  // later parameters (printer, driver, port of /pt) are not ours
        }
    }
    // A command set by a DDE or automation switch stands even when a file is named, and a print
    // switch without a file has no effect. With both print switches given, /pt wins over /p.
    if (info.command == ShellCommand::FileNew && !info.fileName.empty()) {
        info.command = printTo ? ShellCommand::FilePrintTo : print ? ShellCommand::FilePrint : ShellCommand::FileOpen;
    }
    return info;
}

// Opening and printing are turned into an empty start plus a file to load later: "/p run1" gives
// FileNew, fileToOpen "run1" and printAndExit. Other commands, FilePrintTo among them, pass
// through unchanged.
StartupPlan PlanStartup(const CommandLineInfo& info) {
    StartupPlan plan;
    plan.processed = info.command;
    if (info.command == ShellCommand::FileOpen) {
        plan.processed = ShellCommand::FileNew;
        plan.fileToOpen = info.fileName;
    } else if (info.command == ShellCommand::FilePrint) {
        plan.processed = ShellCommand::FileNew;
        plan.fileToOpen = info.fileName;
        plan.printAndExit = true;
    }
    return plan;
}

void RunInitApplication(StartupHost& host, int loggerVariant) {
    host.RegisterFileType(DataFileExtension(loggerVariant), host.ProgramPath());
}

// The steps run in a fixed order: settings, driver, document template, shell command, main window,
// then the file. False means the program should not go on running, which is also the answer after
// a successful print.
bool RunInitInstance(StartupHost& host, int /*loggerVariant*/, const std::string& driverLibrary,
                     const std::vector<std::string>& args) {
    host.LoadProfileSettings(4);
    // The driver is tried before any template or window is made, so a missing one ends the start
    // with nothing but the message.
    if (!host.LoadDriverLibrary(driverLibrary)) {
        host.ShowMessage(kDriverMissingMessage, "Vantiro");
        return false;
    }
    host.CreateDocumentTemplate();
    const StartupPlan plan = PlanStartup(ParseCommandLine(args));
    if (!host.ProcessShellCommand(plan.processed)) return false;
    host.ShowMainWindow();
    bool loaded = true;
    // The file is opened only after the shell command has run and the main window is shown. If
    // loading fails in a normal start, the program still carries on.
    if (!plan.fileToOpen.empty()) loaded = host.OpenStartupFile(plan.fileToOpen);
    if (plan.printAndExit) {
        // A file that did not load has had its message and prints nothing.
        const bool printed = loaded && host.PrintToDefaultPrinter();
        host.Sleep(1000);
        // Both outcomes of a print run return false, so the exit status is the only thing that
        // tells a caller of the program that nothing was printed.
        if (!printed) host.SetExitStatus(1);
        return false;
    }
    host.AcceptDroppedFiles();
    return true;
}
