// Tools of the key toolbar as window shortcuts of the host.
#include "ui/KeyToolbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace ui {

// The host is also the parent, so it deletes the toolbar with itself. It must not be null: the
// event filter asks it for its window.
KeyToolbar::KeyToolbar(QWidget *host) : QObject(host), host_(host) {}

void KeyToolbar::addTool(const QString &id, const QKeySequence &key)
{
    // The map sorts by identifier, so order_ keeps the order of adding; rebinding a tool leaves
    // its place there unchanged.
    auto it = tools_.find(id);
    if (it == tools_.end()) {
        it = tools_.emplace(id, Tool{}).first;
        order_.append(id);
    }
    Tool &tool = it->second;
    // The old shortcut goes first: two enabled ones on the same key would be ambiguous to Qt and
    // neither would report activated.
    delete tool.shortcut;
    tool.shortcut = nullptr;
    tool.key = key;
    if (!key.isEmpty()) {
        tool.shortcut = new QShortcut(key, host_);
        tool.shortcut->setContext(Qt::WindowShortcut);
        // A tool disabled before a rebind stays disabled on its new key.
        tool.shortcut->setEnabled(tool.enabled);
        connect(tool.shortcut, &QShortcut::activated, this, [this, id] { clickTool(id); });
    }
}

void KeyToolbar::setPrecedence(bool on)
{
    if (on == precedence_)
        return;
    precedence_ = on;
    // A filter on the application sees the events of every window, which is why eventFilter
    // compares windows before it acts.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool KeyToolbar::eventFilter(QObject *watched, QEvent *event)
{
    // A control that accepts the override of a key keeps the key from the window's shortcuts;
    // left unaccepted, the tool's shortcut gets it.
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (w->window() != host_->window())
        return false;
    const auto *k = static_cast<QKeyEvent *>(event);
    // This holds a single key press, so a tool bound to a sequence of several presses never
    // matches and gets no precedence.
    const QKeySequence key(k->keyCombination());
    for (const auto &[id, tool] : tools_)
        if (tool.enabled && tool.shortcut && tool.key == key) {
            // Returning true keeps the event from the control, which could accept it; ignore()
            // leaves it free for the shortcut.
            event->ignore();
            return true;
        }
    return false;
}

bool KeyToolbar::hasTool(const QString &id) const
{
    return tools_.count(id) != 0;
}

QStringList KeyToolbar::tools() const
{
    return order_;
}

QKeySequence KeyToolbar::toolKey(const QString &id) const
{
    const auto it = tools_.find(id);
    return it == tools_.end() ? QKeySequence() : it->second.key;
}

void KeyToolbar::setToolEnabled(const QString &id, bool enabled)
{
    const auto it = tools_.find(id);
    if (it == tools_.end())
        return;
    it->second.enabled = enabled;
    if (it->second.shortcut)
        it->second.shortcut->setEnabled(enabled);
}

bool KeyToolbar::toolEnabled(const QString &id) const
{
    const auto it = tools_.find(id);
    return it != tools_.end() && it->second.enabled;
}

void KeyToolbar::clickTool(const QString &id)
{
    // Calls from code pass the same test as the key, so a disabled or unknown tool reports
    // nothing.
    if (toolEnabled(id))
        emit toolClick(id);
}

} // namespace ui
