// The registry store: hierarchical keys with string values, kept in one text file per user.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class RegistryRoot { ClassesRoot, LocalMachine, CurrentUser };

// Key paths use backslashes as the program always has ("NRQ\\Dir6.0"); an empty value name is the
// key's default value. Every call reads the file afresh and every write replaces it atomically, so
// the main program and the transfer utility see each other's changes.
class Registry {
public:
    // The store of the current user: $XDG_CONFIG_HOME/vantiro/registry (else ~/.config/...), looked
    // up afresh on each call.
    static Registry User();

    explicit Registry(std::filesystem::path file);

    std::optional<std::string> GetValue(RegistryRoot root, const std::string& key,
                                        const std::string& valueName = {}) const;
    // Every named value of a key, by its name in capitals; empty when the key is missing.
    std::map<std::string, std::string> GetValues(RegistryRoot root, const std::string& key) const;
    // Creates the key (and its parents) when missing; false when the store cannot be written.
    bool SetValue(RegistryRoot root, const std::string& key, const std::string& valueName, const std::string& value);
    bool CreateKey(RegistryRoot root, const std::string& key);
    bool KeyExists(RegistryRoot root, const std::string& key) const;
    bool DeleteKey(RegistryRoot root, const std::string& key);

    const std::filesystem::path& File() const { return m_file; }
    // Lines of the file that could not be read at the last load. The next write drops them, after
    // copying the file as it was to "<file>.damaged".
    const std::vector<std::string>& LastLoadProblems() const { return m_problems; }

    static std::string RootName(RegistryRoot root);

private:
    // Full key path ("HKEY_CLASSES_ROOT\\NRQ\\Dir6.0", compared without regard to case) to its values.
    using Values = std::map<std::string, std::string>;
    struct Key {
        std::string path;  // as first written
        Values values;
    };
    using Store = std::map<std::string, Key>;

    Store Load() const;
    bool Save(const Store& store) const;
    // Loads the store, lets `change` edit the key's values (the key made when missing, its folder too)
    // and saves it, under the store's lock.
    bool WriteKey(RegistryRoot root, const std::string& key, const std::function<void(Values&)>& change);
    static std::string Canonical(RegistryRoot root, const std::string& key);

    std::filesystem::path m_file;
    mutable std::vector<std::string> m_problems;
};

}  // namespace platform
