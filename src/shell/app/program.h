// The program's one state. The shell owns it and hands each floor the parts it works on; no floor below the
// shell can name it, so none can reach past what its caller gave it.
#pragma once

#include "state/program_state.h"

namespace shell_detail {
// The one instance. The shell and the tests that drive it reach it through Program().
extern ProgramState theProgramState;
}  // namespace shell_detail

// The program's state.
inline ProgramState& Program() { return shell_detail::theProgramState; }
