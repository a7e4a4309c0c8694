// Load-time values of the logger services' shared state.
#include "state/globals_logger_services.h"

#include "state/program_state.h"

int& g_ActiveSensorSetVersion = state_detail::theProgramState.loggerServices.activeSensorSetVersion;
int& g_LastVersionReplyType = state_detail::theProgramState.loggerServices.lastVersionReplyType;
std::array<int, 5>& g_ChannelSensorIndex = state_detail::theProgramState.loggerServices.channelSensorIndex;
std::array<int, 5>& g_ZeroArmed = state_detail::theProgramState.loggerServices.zeroArmed;
std::atomic<int> g_LoggerType99{0};

void RestoreLoggerServiceGlobals() {
    Program().loggerServices = LoggerServiceState{};
    g_LoggerType99 = 0;
}
