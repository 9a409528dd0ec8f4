// Answering a modal window from a test: exec() blocks the test, so a timer polls until the
// window is up and ready, then acts on it as the user would (and closes it if still open).
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

template <class Window>
std::unique_ptr<QTimer> answerModal(bool &seen, const std::function<bool(Window &)> &ready,
                                    const std::function<void(Window &)> &answer)
{
    seen = false;
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer *t = timer.get();
    auto tries = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, [t, tries, &seen, ready, answer] {
        auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || !ready(*w)) {
            if (++*tries > 1000)
                t->stop();
            return;
        }
        t->stop();
        seen = true;
        answer(*w);
        QApplication::processEvents();
        if (w->isVisible())
            w->close();
    });
    t->start();
    return timer;
}
