// The same registration exported under the plain name "reg", for callers that look it up from C.
// It has its own file: one translation unit cannot declare both linkages of one name.
#include "file_association/typebind_register.h"

extern "C" __attribute__((visibility("default"))) void reg(char* const extension, char* const programPath) {
    typebind::RegisterForCaller(extension, programPath);
}
