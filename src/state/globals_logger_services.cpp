// Load-time values of the logger services' shared state.
#include "state/globals_logger_services.h"

int g_ActiveSensorSetVersion = 0;
int g_LastVersionReplyType = 0;
std::array<int, 5> g_ChannelSensorIndex{};
std::array<int, 5> g_ZeroArmed{};
std::atomic<int> g_LoggerType99{0};

void RestoreLoggerServiceGlobals() {
    g_ActiveSensorSetVersion = 0;
    g_LastVersionReplyType = 0;
    g_ChannelSensorIndex.fill(0);
    g_ZeroArmed.fill(0);
    g_LoggerType99 = 0;
}
