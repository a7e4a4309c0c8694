// The registry store: hierarchical keys with string values, kept in one text file per user.
#include "platform/registry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "platform/ui_thread.h"
#include "platform/user_folders.h"

namespace platform {
namespace {

// A damaged store is reported on the error output, and in a box when the window thread writes it; the
// box comes once for each store, however often a write finds it damaged (it may not be rewritable).
void TellOnce(const std::filesystem::path& file, const std::string& text) {
    std::fprintf(stderr, "vantiro: %s\n", text.c_str());
    const UiThread* ui = CurrentUiThread();
    if (!ui || !ui->IsUiThread()) return;
    static std::mutex mutex;
    static std::set<std::string> told;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // insert reports false for a store already told of. The lock ends before the box opens, so
        // an open box does not hold up another caller.
        if (!told.insert(file.string()).second) return;
    }
    MessageBox(PathForMessage(text), "Vantiro", MB_OK | MB_ICONWARNING);
}

// Keys and value names are stored and looked up in this form, which makes them independent of
// case. Every access to the maps has to go through it.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// An entry must stay on one line, so a newline is written as backslash and n, while backslashes
// and quotes get a backslash in front: C:\new is stored as "C:\\new". Unquote reverses this, and
// the two must change together.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Reads a quoted string starting at pos (at the opening quote); pos ends after the closing quote.
bool Unquote(const std::string& line, size_t& pos, std::string& out) {
    // The result is false when the opening quote is missing, the closing quote is missing, or the
    // line ends just after a backslash; out may then hold part of the text.
    if (pos >= line.size() || line[pos] != '"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= line.size()) return false;
            // An escaped n is a newline; any other escaped character stands for itself, which
            // covers the backslash and the quote.
            c = line[pos] == 'n' ? '\n' : line[pos];
        }
        out += c;
    }
    return false;
}

// Serialises writers of one store (the main program and the transfer utility may run together).
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& file) {
        std::filesystem::path lock = file;
        lock += ".lock";
        // The lock is taken on a file of its own beside the store, so replacing the store does not
        // disturb it. O_CLOEXEC keeps programs started meanwhile from inheriting the descriptor
        // and holding the lock on.
        m_fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // Blocks until the other holder lets go.
        if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
    }
    ~StoreLock() {
        // Closing the descriptor releases the lock; the lock file itself stays for the next
        // writer.
        if (m_fd >= 0) ::close(m_fd);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int m_fd = -1;
};

}  // namespace

Registry Registry::User() { return Registry(ConfigFolder() / "registry"); }

Registry::Registry(std::filesystem::path file) : m_file(std::move(file)) {}

std::string Registry::RootName(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
        case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
        case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    }
    return "HKEY_CLASSES_ROOT";
}

// Leading and trailing backslashes are dropped, so "\Software\App\" under CurrentUser gives
// HKEY_CURRENT_USER\Software\App; an empty key names the root itself. The spelling is kept, so
// callers apply Upper before a lookup.
std::string Registry::Canonical(RegistryRoot root, const std::string& key) {
    std::string path = RootName(root);
    std::string trimmed = key;
    while (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
    while (!trimmed.empty() && trimmed.front() == '\\') trimmed.erase(trimmed.begin());
    if (!trimmed.empty()) path += "\\" + trimmed;
    return path;
}

// Reads the file anew at each call, so changes by another process are seen. It also refills
// m_problems, which Save relies on: a store should be saved through the object that loaded it,
// with no other Load between.
Registry::Store Registry::Load() const {
    Store store;
    m_problems.clear();
    std::string text;
    if (!ReadWholeFile(m_file, text)) return store;
    std::istringstream in(text);
    std::string line;
    Key* current = nullptr;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) {
                m_problems.push_back("line " + std::to_string(number) + ": " + line);
                // With no current key, the values under a bad header are recorded as problems too
                // instead of landing in the key before it.
                current = nullptr;
                continue;
            }
            std::string path = line.substr(1, line.size() - 2);
            // The map key is upper-cased while path keeps the first spelling met, for writing
            // back. A header that appears twice adds to the same key.
            Key& key = store[Upper(path)];
            if (key.path.empty()) key.path = path;
            current = &key;
            continue;
        }
        std::string name;
        size_t pos = 0;
        bool ok = current != nullptr;
        // An "@" stands for the key's default value, which is kept under the empty name.
        if (ok && line[0] == '@') {
            pos = 1;
        } else if (ok) {
            ok = Unquote(line, pos, name);
        }
        std::string value;
        // The order matters, as each test relies on the one before, and ++pos steps over the "=".
        // In "A"="1" the name ends at 3, the value starts at 4 and ends at 7, the line's length;
        // text after the closing quote fails the last test.
        ok = ok && pos < line.size() && line[pos] == '=' && Unquote(line, ++pos, value) && pos == line.size();
        if (!ok) {
            m_problems.push_back("line " + std::to_string(number) + ": " + line);
            continue;
        }
        // If a name appears twice in a key, the later line wins.
        current->values[Upper(name)] = value;
    }
    return store;
}

// Writes the whole store afresh from the map. Comment lines, which Load skips, are not carried
// over, and value names come out in upper case.
bool Registry::Save(const Store& store) const {
    std::ostringstream out;
    out << "; Vantiro registry store\n";
    for (const auto& [canonical, key] : store) {
        out << "\n[" << key.path << "]\n";
        for (const auto& [name, value] : key.values) {
            out << (name.empty() ? std::string("@") : Quote(name)) << "=" << Quote(value) << "\n";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    // The rewrite drops the lines that did not read: the file as it was goes aside first, so that
    // what they held can be restored by hand. No rewrite without that copy.
    if (!m_problems.empty()) {
        std::filesystem::path aside = m_file;
        aside += ".damaged";
        std::string error;
        if (!CopyFileAtomically(m_file, aside, &error)) {
            TellOnce(m_file, "The settings store " + m_file.string() +
                                 " has lines that could not be read, and it cannot be kept aside (" + error +
                                 "); it is not rewritten.");
            return false;
        }
        TellOnce(m_file, "The settings store " + m_file.string() + " has " + std::to_string(m_problems.size()) +
                             (m_problems.size() == 1 ? " line that could not be read; it is"
                                                     : " lines that could not be read; they are") +
                             " dropped from it, and the file as it was is kept as " + aside.string() + ".");
    }
    return WriteFileAtomically(m_file, out.str());
}

std::optional<std::string> Registry::GetValue(RegistryRoot root, const std::string& key,
                                              const std::string& valueName) const {
    Store store = Load();
    auto it = store.find(Upper(Canonical(root, key)));
    if (it == store.end()) return std::nullopt;
    auto value = it->second.values.find(Upper(valueName));
    // A missing key and a missing value both give nullopt; a value that is present but empty gives
    // an empty string.
    if (value == it->second.values.end()) return std::nullopt;
    return value->second;
}

std::map<std::string, std::string> Registry::GetValues(RegistryRoot root, const std::string& key) const {
    Store store = Load();
    auto it = store.find(Upper(Canonical(root, key)));
    if (it == store.end()) return {};
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : it->second.values) {
        // The default value is left out because it has no name. The names returned are in upper
        // case, as Load keeps them.
        if (!name.empty()) values[name] = value;
    }
    return values;
}

bool Registry::KeyExists(RegistryRoot root, const std::string& key) const {
    Store store = Load();
    return store.count(Upper(Canonical(root, key))) != 0;
}

bool Registry::WriteKey(RegistryRoot root, const std::string& key, const std::function<void(Values&)>& change) {
    std::error_code ec;
    // The folder has to exist before the lock, since the lock file is created in it.
    std::filesystem::create_directories(m_file.parent_path(), ec);
    // The lock covers reading, changing and saving. Loading before it could overwrite what another
    // process wrote in between.
    StoreLock lock(m_file);
    Store store = Load();
    std::string path = Canonical(root, key);
    Key& entry = store[Upper(path)];
    if (entry.path.empty()) entry.path = path;
    change(entry.values);
    return Save(store);
}

bool Registry::CreateKey(RegistryRoot root, const std::string& key) {
    // WriteKey adds the missing entry itself, so the change has nothing to do; an existing key
    // keeps its values.
    return WriteKey(root, key, [](Values&) {});
}

bool Registry::SetValue(RegistryRoot root, const std::string& key, const std::string& valueName,
                        const std::string& value) {
    // An empty valueName sets the key's default value.
    return WriteKey(root, key, [&](Values& values) { values[Upper(valueName)] = value; });
}

bool Registry::DeleteKey(RegistryRoot root, const std::string& key) {
    StoreLock lock(m_file);
    Store store = Load();
    std::string prefix = Upper(Canonical(root, key));
    bool found = false;
    for (auto it = store.begin(); it != store.end();) {
        // Takes the key and everything below it. The added backslash keeps siblings out: deleting
        // Software\App removes Software\App\View but not Software\Apple. The rfind from position 0
        // tests only the start of the string.
        if (it->first == prefix || it->first.rfind(prefix + "\\", 0) == 0) {
            it = store.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    // When nothing matched, the result is false and the file is not rewritten.
    return found && Save(store);
}

}  // namespace platform
