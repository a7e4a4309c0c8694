// The program's one state.
#include "shell/app/program.h"

namespace shell_detail {
ProgramState theProgramState;
}  // namespace shell_detail
