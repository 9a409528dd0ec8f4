// Answering a modal window from a test: exec() blocks the test, so a timer polls until the
// window is up and ready, then acts on it as the user would (and closes it if still open).
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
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
    // The watch ends by the clock, not by a count of ticks: the timer also ticks inside every
    // event loop the code under test turns before its window opens (a conversion, a bulk change),
    // and a watch that gave up before the window came would leave it waiting for ever.
    auto desde = std::make_shared<QElapsedTimer>();
    desde->start();
    QObject::connect(t, &QTimer::timeout, [t, desde, &seen, ready, answer] {
        auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || !ready(*w)) {
            if (desde->elapsed() > 120000)
                t->stop();
            return;
        }
        t->stop();
        seen = true;
        const QPointer<Window> window(w); // the answer may take the window away
        answer(*w);
        QApplication::processEvents();
        if (window && window->isVisible())
            window->close();
    });
    t->start();
    return timer;
}
