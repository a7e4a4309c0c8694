// The decisions of program start-up, apart from the windows that carry them out.
#pragma once

#include <string>
#include <vector>

#include "platform/view_services.h"

// What the command line asks for, as the framework's standard parser reads it.
enum class ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDde, FileAutomation, FileNothing };

struct CommandLineInfo {
    ShellCommand command = ShellCommand::FileNew;
    std::string fileName;
    bool printSwitch = false;  // "/p" was given, with or without a file
};

// Reads the arguments after the program name. Switches are "/p" or "-p" (print), "/pt" (print to),
// "/dde", "/automation", "/embedding"; anything else is a file name (on this system an absolute path
// also starts with '/', so only those exact words are switches). A file name is made absolute against
// the current folder here, before anything changes that folder; its bytes are kept as they are.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// The arguments after the program name with the bytes the system gave: `raw` is the process's own
// list, `fromToolkit` what the toolkit kept (as UTF-8). The toolkit drops an argument whose bytes it
// cannot convert, which comes back from `raw`; an option the toolkit took for itself is left out.
std::vector<std::string> ArgumentBytes(const std::vector<std::string>& raw,
                                       const std::vector<std::string>& fromToolkit);

// What start-up does with the parsed command (the file is opened by the view after the window shows).
struct StartupPlan {
    ShellCommand processed = ShellCommand::FileNew;  // handed to the framework
    std::string fileToOpen;                          // empty: nothing to open
    bool printAndExit = false;
    std::string problem;  // why the command line cannot be carried out (a print run with no file)
};
StartupPlan PlanStartup(const CommandLineInfo& info);

// The steps start-up takes, carried out by the application object (and by fakes in tests).
class StartupHost : public WaitHost {
public:
    virtual ~StartupHost() = default;
    virtual std::string ProgramPath() = 0;
    virtual void RegisterFileType(const std::string& extension, const std::string& programPath) = 0;
    virtual void LoadProfileSettings(int recentFiles) = 0;
    virtual bool LoadDriverLibrary(const std::string& name) = 0;
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    virtual void CreateDocumentTemplate() = 0;
    virtual bool ProcessShellCommand(ShellCommand command) = 0;
    virtual void ShowMainWindow() = 0;
    // False when the file did not load (the loader has said why).
    virtual bool OpenStartupFile(const std::string& fileName) = 0;
    // False when nothing was printed (a message has said why).
    virtual bool PrintToDefaultPrinter() = 0;
    // The status the program ends with.
    virtual void SetExitStatus(int status) = 0;
    // A line on standard error, for a run that ends without a window to show it.
    virtual void SayOnConsole(const std::string& line) = 0;
    virtual void AcceptDroppedFiles() = 0;
};

// The message of string 129, shown when the driver library is missing.
extern const char* const kDriverMissingMessage;

// Before the framework's own set-up: register the data-file type for the running program.
void RunInitApplication(StartupHost& host, int loggerVariant);
// The rest of start-up, in order; false ends the program (driver missing, the framework failed, or a
// print run is over; a print run that printed nothing ends with status 1 and says why on the console).
bool RunInitInstance(StartupHost& host, int loggerVariant, const std::string& driverLibrary,
                     const std::vector<std::string>& args);
