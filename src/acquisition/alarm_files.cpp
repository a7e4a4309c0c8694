// The alarm's small files: flag files, sound lists (.sqs) and activation logs.
#include "acquisition/alarm_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <system_error>

#include "platform/atomic_file.h"
#include "sensors/install_folder.h"

namespace fs = std::filesystem;

namespace {

// Keeps the alarm's state in small files: a flag that is on while its file exists, sound lists
// with one name per line, and a log of activations. The list readers share ReadSoundListFields and
// differ in how they treat empty names and failures. Files opened through stdio are held by a File
// pointer, which closes them on every return path.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr size_t kLongestSoundName = 60;

}  // namespace

void SetAlarmFlagFile(bool on, const fs::path& path) {
    if (on) {
        // O_EXCL: an existing file keeps its contents and times.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
        return;
    }
    // The error is dropped, as a flag that is already absent is the wanted result.
    std::error_code ec;
    fs::remove(path, ec);
}

bool ReadSoundListFields(std::FILE* file, bool keepEmpty, std::vector<std::string>& names) {
    // End of file shows only after a read has met it, so even an empty file goes through the loop
    // once.
    while (!std::feof(file) && !std::ferror(file)) {
        std::string name = ReadTextField(file);
        if (keepEmpty || !name.empty()) names.push_back(std::move(name));
    }
    return !std::ferror(file);
}

std::vector<std::string> LoadAlarmSoundList(const fs::path& path) {
    std::vector<std::string> names;
    File file(std::fopen(path.c_str(), "rb"));
    // A file that cannot be read (a folder of that name) counts as one that cannot be opened.
    if (!file || !ReadSoundListFields(file.get(), true, names)) names.clear();
    return names;
}

// Appends to names without clearing it, and a read error can leave part of the list there.
bool ReadSoundSequence(const fs::path& path, bool keepEmpty, std::vector<std::string>& names) {
    File file(std::fopen(path.c_str(), "rb"));
    return file && ReadSoundListFields(file.get(), keepEmpty, names);
}

std::string SoundSequenceText(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        // Newlines go between names only: "a" and "b" give "a\nb".
        if (i > 0) text += '\n';
        text += names[i];
    }
    return text;
}

bool WriteSoundSequence(const fs::path& path, const std::vector<std::string>& names, std::string& error) {
    return platform::WriteFileAtomically(path, SoundSequenceText(names), &error);
}

std::string AlarmLogLine(const std::tm& when, double value, double threshold) {
    char stamp[64];
    // When strftime returns 0 the buffer's contents are unspecified, so it is made an empty
    // string.
    if (std::strftime(stamp, sizeof stamp, "%d-%m-%Y %H:%M:%S", &when) == 0) stamp[0] = '\0';
    char line[512];
    std::snprintf(line, sizeof line, "%s - Alarm activated at %.0f Lux (Threshold = %.0f)\n", stamp, value, threshold);
    return line;
}

bool WriteAlarmLog(const fs::path& path, const std::string& line, bool append) {
    File file(std::fopen(path.c_str(), append ? "ab" : "wb"));
    if (!file) return false;
    return std::fwrite(line.data(), 1, line.size(), file.get()) == line.size();
}

bool IsAcceptableSoundTitle(const std::string& title) {
    // A line break inside a name would split it in two in the list file.
    return !title.empty() && title.size() <= kLongestSoundName && title.find_first_of("\t\r\n") == std::string::npos;
}

bool ImportAlarmSound(const fs::path& chosen, const fs::path& programFolder, std::string& title, std::string& error) {
    title = chosen.stem().string();
    if (!IsAcceptableSoundTitle(title)) {
        error = "The sound's name \"" + title + "\" is longer than 60 characters or holds a TAB.";
        return false;
    }
    const fs::path target = programFolder / (title + ".wav");
    std::error_code ec;
    // Choosing a sound already in the program folder needs no copy. If the target does not exist,
    // this is false and the copy goes ahead.
    if (fs::equivalent(chosen, target, ec)) return true;
    if (!platform::CopyFileAtomically(chosen, target, &error)) {
        if (error.empty()) error = "The sound could not be copied into the program folder.";
        return false;
    }
    return true;
}
