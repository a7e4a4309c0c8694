// Records the message boxes a test causes and answers them with a chosen button.
#pragma once

#include <vector>

#include "platform/message_box.h"

namespace testing_support {

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = platform::IDOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<platform::MessageBoxRequest>& Boxes() const { return m_boxes; }
    void SetAnswer(int answer) { m_answer = answer; }
    void Clear() { m_boxes.clear(); }

private:
    std::vector<platform::MessageBoxRequest> m_boxes;
    int m_answer;
    platform::MessageBoxHandler m_previous;
};

}  // namespace testing_support
