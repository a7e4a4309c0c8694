// Answers the modal dialogs a test causes: a dialog the answer function takes returns at once, unshown.
#pragma once

#include <functional>
#include <wx/dialog.h>
#include <wx/modalhook.h>

namespace testing_support {

class ModalDialogAnswerer : public wxModalDialogHook {
public:
    // The answer for a dialog about to be shown, or wxID_NONE to let it show. The function may fill the
    // dialog (TransferDataToWindow), act on its controls and take them back before it answers.
    using Answer = std::function<int(wxDialog*)>;

    explicit ModalDialogAnswerer(Answer answer) : m_answer(std::move(answer)) { Register(); }
    ~ModalDialogAnswerer() override { Unregister(); }
    ModalDialogAnswerer(const ModalDialogAnswerer&) = delete;
    ModalDialogAnswerer& operator=(const ModalDialogAnswerer&) = delete;

    int Answered() const { return m_answered; }

protected:
    int Enter(wxDialog* dialog) override {
        const int answer = m_answer(dialog);
        if (answer != wxID_NONE) ++m_answered;
        return answer;
    }
    void Exit(wxDialog*) override {}

private:
    Answer m_answer;
    int m_answered = 0;
};

// Answers every dialog of class D with `result` (its controls filled and taken back first when the
// result is wxID_OK), and lets the others show.
template <typename D>
ModalDialogAnswerer::Answer AnswerDialog(int result) {
    return [result](wxDialog* dialog) {
        D* typed = dynamic_cast<D*>(dialog);
        if (!typed) return static_cast<int>(wxID_NONE);
        if (result == wxID_OK) {
            typed->TransferDataToWindow();
            if (!typed->TransferDataFromWindow()) return static_cast<int>(wxID_CANCEL);
        }
        return result;
    };
}

}  // namespace testing_support
