// Registering the data-file type for the running program in the registry store.
#include "shell/file_type_registration.h"

#include "platform/registry.h"

// Picks the data-file extension for a logger variant and ties an extension to a program in the
// registry, by way of a class name that carries the icon and the open and print commands.
std::string DataFileExtension(int loggerVariant) { return loggerVariant == 5 ? ".vq6" : ".vq3"; }

void RegisterFileType(const std::string& extension, const std::string& programPath) {
    using platform::RegistryRoot;
    platform::Registry registry = platform::Registry::User();
    // ".vq3" gives the class "vq3file"; text without a leading dot is used whole.
    const std::string className = (extension.empty() || extension[0] != '.' ? extension : extension.substr(1)) + "file";
    const std::string quoted = "\"" + programPath + "\"";
    registry.SetValue(RegistryRoot::ClassesRoot, extension, "", className);
    registry.SetValue(RegistryRoot::ClassesRoot, className + "\\DefaultIcon", "", programPath);
    // The quotes keep paths with spaces together as single arguments.
    registry.SetValue(RegistryRoot::ClassesRoot, className + "\\shell\\open\\command", "", quoted + " \"%1\"");
    registry.SetValue(RegistryRoot::ClassesRoot, className + "\\shell\\print\\command", "", quoted + " /p \"%1\"");
}
