// Records the programs a test starts (argument vectors) instead of starting them.
#include "support/recording_program_starter.h"

namespace testing_support {

RecordingProgramStarter::RecordingProgramStarter(bool succeed, std::string failure)
    : m_Succeed(succeed), m_Failure(std::move(failure)) {
    m_Previous = platform::SetProgramStarter([this](const std::vector<std::string>& argv, std::string* error) {
        m_Started.push_back(argv);
        if (!m_Succeed && error) *error = m_Failure;
        return m_Succeed;
    });
}

RecordingProgramStarter::~RecordingProgramStarter() { platform::SetProgramStarter(std::move(m_Previous)); }

}  // namespace testing_support
