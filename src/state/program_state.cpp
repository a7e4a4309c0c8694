// The program's state: one object of concern groups, whose default values are the load-time values.
#include "state/program_state.h"

namespace state_detail {
ProgramState theProgramState;
}  // namespace state_detail
