// The decisions of program start-up, apart from the windows that carry them out.
#include "shell/app/startup_sequence.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "shell/app/file_type_registration.h"

// Turns the command line into a plan and carries the plan out through a StartupHost.
// ParseCommandLine sorts the arguments into a command, a file name and the print switch;
// PlanStartup reduces these to the command for the framework, the file to open afterwards and
// whether the run ends after printing. RunInitInstance then calls the host in a fixed order and
// gives up when the driver, the plan or the framework command fails. ArgumentBytes builds the
// argument list that a caller can pass in.
const char* const kDriverMissingMessage =
    "Datalogger Driver is not installed. \n Please connect Datalogger to the PC and then install Driver.";

namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F can have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The switch word without its '/' or '-', or empty when the argument is not one of the known switches.
std::string SwitchWord(const std::string& arg) {
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return {};
    // A second dash is skipped too, so "-p" and "--P" both give "p". A path such as "/data/a"
    // gives "data/a", matches no switch and comes back empty, which makes the caller treat it as a
    // file name.
    std::string word = Lower(arg.substr(arg[1] == '-' ? 2 : 1));
    static const char* const kSwitches[] = {"p", "pt", "dde", "automation", "embedding"};
    for (const char* s : kSwitches) {
        if (word == s) return word;
    }
    return {};
}

}  // namespace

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
        } else if (info.fileName.empty() && !arg.empty()) {
            // Later parameters (printer, driver, port of /pt) are not ours.
            std::error_code ec;
            const std::filesystem::path absolute = std::filesystem::absolute(arg, ec);
            // If the current folder cannot be read, the argument stays as typed. The path is
            // tidied as text only, so the file need not exist.
            info.fileName = ec ? arg : absolute.lexically_normal().string();
        }
    }
    info.printSwitch = print;
    // A file name changes the command only while it is still FileNew, so "/dde" wins wherever it
    // stands. With both print switches, "/pt" goes before "/p".
    if (info.command == ShellCommand::FileNew && !info.fileName.empty()) {
        info.command = printTo ? ShellCommand::FilePrintTo : print ? ShellCommand::FilePrint : ShellCommand::FileOpen;
    }
    return info;
}

std::vector<std::string> ArgumentBytes(const std::vector<std::string>& raw,
                                       const std::vector<std::string>& fromToolkit) {
    std::vector<std::string> arguments;
    size_t kept = 0;
    // Walks both lists in step; kept marks the next toolkit argument awaiting its match. With raw
    // "--opt", "\xE9.x", "b.x" and toolkit "b.x", the first is left out, the second returns for
    // its high byte and the third matches.
    for (const std::string& arg : raw) {
        if (kept < fromToolkit.size() && fromToolkit[kept] == arg) {
            arguments.push_back(arg);
            ++kept;
        } else if (std::any_of(arg.begin(), arg.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            // Dropped for its bytes (not UTF-8, or not in the locale's code set); toolkit options are ASCII.
            arguments.push_back(arg);
        }
    }
    return arguments;
}

StartupPlan PlanStartup(const CommandLineInfo& info) {
    StartupPlan plan;
    plan.processed = info.command;
    // With a file, "/p" has already become FilePrint, so FileNew here means that no file was
    // named.
    if (info.printSwitch && info.fileName.empty() && info.command == ShellCommand::FileNew) {
        plan.printAndExit = true;
        plan.problem = "Vantiro: /p needs the name of a data file to print.";
        return plan;
    }
    if (info.command == ShellCommand::FileOpen) {
        // The framework makes an empty document first, because the file is opened through the
        // view, which exists only after that.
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

bool RunInitInstance(StartupHost& host, int /*loggerVariant*/, const std::string& driverLibrary,
                     const std::vector<std::string>& args) {
    host.LoadProfileSettings(4);
    if (!host.LoadDriverLibrary(driverLibrary)) {
        host.ShowMessage(kDriverMissingMessage, "Vantiro");
        return false;
    }
    host.CreateDocumentTemplate();
    const StartupPlan plan = PlanStartup(ParseCommandLine(args));
    if (!plan.problem.empty()) {
        host.SayOnConsole(plan.problem);
        host.SetExitStatus(1);
        return false;
    }
    if (!host.ProcessShellCommand(plan.processed)) return false;
    host.ShowMainWindow();
    bool loaded = true;
    if (!plan.fileToOpen.empty()) loaded = host.OpenStartupFile(plan.fileToOpen);
    if (plan.printAndExit) {
        // A file that did not load has had its message and prints nothing.
        const bool printed = loaded && host.PrintToDefaultPrinter();
        host.Sleep(1000);
        if (!printed) {
            host.SayOnConsole("Vantiro: " + plan.fileToOpen +
                              (loaded ? " was not printed." : " could not be opened; nothing was printed."));
            host.SetExitStatus(1);
        }
        // A print run ends here even when it succeeded; the exit status tells the two outcomes
        // apart.
        return false;
    }
    host.AcceptDroppedFiles();
    return true;
}
