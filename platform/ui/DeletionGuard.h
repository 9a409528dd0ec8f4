// A window whose own action can turn the event loop (an apply's wait, a message, another window
// opened modal) can be closed while that action still runs: by the user's next click, a hot
// key, another command. Deleted then, the rest of the action would run on a window that is
// gone; here its deletion waits until the outermost action has returned.
#pragma once

#include <QEvent>
#include <QObject>

#include <utility>

namespace ui {

class DeletionGuard {
public:
    explicit DeletionGuard(QObject &window) : window_(window) {}

    template <class Action> void run(Action &&action)
    {
        ++running_;
        std::forward<Action>(action)();
        if (--running_ == 0 && pending_) {
            pending_ = false;
            window_.deleteLater();
        }
    }

    // For the window's event(): true when `e` is a deletion that has to wait (it comes again
    // once the actions have returned).
    bool postpones(const QEvent *e)
    {
        if (e->type() != QEvent::DeferredDelete || running_ == 0)
            return false;
        pending_ = true;
        return true;
    }

private:
    QObject &window_;
    int running_ = 0;
    bool pending_ = false;
};

} // namespace ui
