// Records the message boxes a test causes and answers them with a chosen button.
#include "support/message_box_recorder.h"

namespace testing_support {

MessageBoxRecorder::MessageBoxRecorder(int answer) : m_answer(answer) {
    m_previous = platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
        m_boxes.push_back(request);
        return m_answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { platform::SetMessageBoxHandler(std::move(m_previous)); }

}  // namespace testing_support
