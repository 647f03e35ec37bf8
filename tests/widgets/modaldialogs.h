#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace widgets_testing {

// Acts on a modal dialog of type Dialog as soon as the code under test has
// opened it (and sits in its exec()). Polls the event loop for a while; a
// wrong dialog, or none, is closed so that no test can hang. Stops polling
// when it goes out of scope.
template <typename Dialog>
class OnModal {
public:
    explicit OnModal(std::function<void(Dialog &)> act) : state_(std::make_shared<State>())
    {
        state_->act = std::move(act);
        poll(state_);
    }
    ~OnModal() { state_->done = true; }
    OnModal(const OnModal &) = delete;
    OnModal &operator=(const OnModal &) = delete;

    bool handled() const { return state_->handled; }
    bool sawOtherDialog() const { return state_->other; }

private:
    struct State {
        std::function<void(Dialog &)> act;
        bool done = false;
        bool handled = false;
        bool other = false;
        int attempts = 0;
    };

    static void poll(const std::shared_ptr<State> &state)
    {
        QTimer::singleShot(5, qApp, [state] {
            if (state->done)
                return;
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *dialog = qobject_cast<Dialog *>(modal); dialog && dialog->isVisible()) {
                state->done = true;
                state->handled = true;
                state->act(*dialog);
                return;
            }
            if (modal && modal->isVisible()) {
                state->done = true;
                state->other = true;
                modal->close();
                return;
            }
            if (++state->attempts < 200)
                poll(state);
            else
                state->done = true;
        });
    }

    std::shared_ptr<State> state_;
};

} // namespace widgets_testing
