// Handing a page to the print system through a stand-in `lp` on PATH, the paper the print system names,
// and the word-wrapping of the page's comment block.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/gfx_dc.h"
#include "platform/print_job.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// PATH holds only a folder with the given `lp` script (none when empty), for the test's lifetime.
class FakePrintSystem {
public:
    explicit FakePrintSystem(const std::string& script) {
        if (!script.empty()) {
            const fs::path lp = m_folder.Write("bin/lp", "#!/bin/sh\n" + script);
            fs::permissions(lp, fs::perms::owner_all);
        }
        // Makes the folder for the case without a script; when lp was written into it, this
        // changes nothing.
        fs::create_directories(m_folder.Path() / "bin");
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // Without a script nothing else on PATH may answer to lp.
        const std::string bin = (m_folder.Path() / "bin").string();
        // The fake folder comes first, so its lp wins over an installed one. The system folders
        // follow because the scripts themselves call dirname and sleep.
        setenv("PATH", script.empty() ? bin.c_str() : (bin + ":/usr/bin:/bin").c_str(), 1);
    }
    // The destructor's body runs before the members are destroyed, so PATH no longer names the
    // folder when m_folder goes.
    ~FakePrintSystem() { setenv("PATH", m_savedPath.c_str(), 1); }
    const fs::path& Folder() const { return m_folder.Path(); }

private:
    TempFolder m_folder;
    std::string m_savedPath;
};

}  // namespace

TEST(PrintJobTest, TheDefaultDestinationGetsOneJobWithTheTitleAndTheFile) {
    TempFolder files;
    const fs::path page = files.Write("page.pdf", "%PDF-1.5 page");
    // The script writes its arguments, one a line, to "args" in its own folder, which it finds
    // from $0.
    FakePrintSystem lp(
        "for a; do echo \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
        "echo 'request id is fake-1 (1 file(s))'\n");
    std::string reason;
    EXPECT_TRUE(platform::SubmitToDefaultPrinter(page.string(), "Vantiro LQ v3.0", 5000, &reason)) << reason;
    // The title holds spaces yet fills one line, so it came as one argument. The "--" ends the
    // options, so that a file name beginning with a dash is not read as one.
    EXPECT_EQ(ReadFile(lp.Folder() / "bin" / "args"), "-t\nVantiro LQ v3.0\n--\n" + page.string() + "\n");
}

TEST(PrintJobTest, ARefusedOrMissingOrSilentPrintSystemGivesItsReason) {
    TempFolder files;
    const fs::path page = files.Write("page; rm -rf x.pdf", "%PDF");
    struct Case {
        const char* what;
        std::string script;
        std::string reason;
    };
    // The first two scripts complain on the error output and exit with 1; their text becomes the
    // reason, without its line end. The empty script leaves no lp on PATH. In the last, exec puts
    // sleep in the shell's place, so the process that does not answer is sleep itself; the limit
    // of 300 ms passed below appears as 0.3 seconds.
    const Case cases[] = {
        {"no default destination", "echo 'lp: Error - no default destination available.' >&2\nexit 1\n",
         "lp: Error - no default destination available."},
        {"no scheduler", "echo 'lp: Error - Scheduler not responding.' >&2\nexit 1\n",
         "lp: Error - Scheduler not responding."},
        {"no lp at all", "", "no print system is installed (the program lp was not found)"},
        {"an lp that never answers", "exec sleep 30\n", "the print system did not answer within 0.3 seconds"},
    };
    for (const Case& c : cases) {
        FakePrintSystem lp(c.script);
        std::string reason;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(platform::SubmitToDefaultPrinter(page.string(), "Vantiro LQ v3.0", 300, &reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        // Five seconds leaves a slow machine ample room over the 300 ms limit, yet is far below
        // the 30 seconds a submit would take if it waited for sleep to end.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
            << c.what << ": abandoned in time";
    }
}

TEST(PrintJobTest, PaperComesFromPapersizeThenThePaperFileThenA4) {
    TempFolder files;
    const fs::path conf = files.Write("papersize", "# the site's paper\nletter\n");
    // A value inherited from the environment would win over the file and hide what is tested
    // first.
    unsetenv("PAPERSIZE");
    setenv("PAPERCONF", conf.c_str(), 1);
    EXPECT_EQ(platform::DefaultPaperSize().name, "letter");
    // PAPERCONF still names the file that says letter, so a5 shows that PAPERSIZE is asked first.
    // The name comes back in lower case.
    setenv("PAPERSIZE", "A5", 1);
    EXPECT_EQ(platform::DefaultPaperSize().name, "a5");
    EXPECT_DOUBLE_EQ(platform::DefaultPaperSize().widthMm, 148);
    unsetenv("PAPERSIZE");
    setenv("PAPERCONF", (files.Path() / "missing").c_str(), 1);
    EXPECT_EQ(platform::DefaultPaperSize().name, "a4");
    // An unknown name gives A4 too, so the caller gets a usable size and no error.
    EXPECT_EQ(platform::PaperSizeByName("tabloid").name, "a4");
    unsetenv("PAPERCONF");
}

TEST(WrapTextLinesTest, LinesBreakAtCrLfAndBetweenWordsAndALongWordIsCut) {
    // Counts each byte as one unit wide, so the widths in the table are simply numbers of
    // characters and no font is needed.
    const auto width = [](std::string_view text) { return static_cast<int>(text.size()); };
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // "one two" is exactly 7 wide and still fits; the space at the break is dropped. The ten
    // letters are cut at 4 into 4, 4 and 2, and "ij xy" would be 5, so "xy" gets its own line.
    // Empty text gives one empty line, not none.
    const Case cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"one\r\ntwo three", 20, {"one", "two three"}},
        {"a\nb", 20, {"a", "b"}},
        {"abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},
        {"", 5, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(gfx::WrapTextLines(c.text, c.width, width), c.lines) << c.text;
}
