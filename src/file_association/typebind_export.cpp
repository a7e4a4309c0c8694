// The exported registration of libtypebind.so, under its C++ name.
#include "file_association/typebind.h"

#include <cstdio>
#include <string>

#include "file_association/file_type_association.h"
#include "file_association/typebind_register.h"

namespace typebind {

void RegisterForCaller(const char* extension, const char* programPath) {
    if (!extension || !programPath) return;
    file_association::FileTypeAssociation association;
    association.extension = extension;
    association.className = file_association::ClassNameWithoutFirstCharacter(association.extension);
    association.programPath = programPath;
    // The caller learns nothing, as it never has; what was refused is said on the error output.
    for (const std::string& problem : file_association::RegisterFileTypeAssociation(association).problems)
        std::fprintf(stderr, "reg: %s\n", problem.c_str());
}

}  // namespace typebind

void reg(char* const extension, char* const programPath) { typebind::RegisterForCaller(extension, programPath); }
