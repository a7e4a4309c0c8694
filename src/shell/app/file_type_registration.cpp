// Registering the data-file type for the running program in the registry store.
#include "shell/app/file_type_registration.h"

#include "file_association/file_type_association.h"

// Picks the data-file extension for the build variant and registers an extension for a program
// path: it fills one association record, with a class name derived from the extension, and hands
// it to the file_association code.
std::string DataFileExtension(int loggerVariant) { return loggerVariant == 5 ? ".vq6" : ".vq3"; }

void RegisterFileType(const std::string& extension, const std::string& programPath) {
    file_association::FileTypeAssociation association;
    association.extension = extension;
    association.className = file_association::ClassNameWithoutLeadingDot(extension);
    association.programPath = programPath;
    association.applicationName = "Vantiro";
    association.printCommand = true;
    file_association::RegisterFileTypeAssociation(association);
}
