// Records the programs a test starts (argument vectors) instead of starting them.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop_open.h"

namespace testing_support {

class RecordingProgramStarter {
public:
    // With succeed false every start fails with the given reason.
    explicit RecordingProgramStarter(bool succeed = true, std::string failure = "not found");
    ~RecordingProgramStarter();
    RecordingProgramStarter(const RecordingProgramStarter&) = delete;
    RecordingProgramStarter& operator=(const RecordingProgramStarter&) = delete;

    const std::vector<std::vector<std::string>>& Started() const { return m_Started; }

private:
    std::vector<std::vector<std::string>> m_Started;
    bool m_Succeed;
    std::string m_Failure;
    platform::ProgramStarter m_Previous;
};

}  // namespace testing_support
