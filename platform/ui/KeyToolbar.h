// A toolbar that shows no bar: tools identified by text ("ID_O", "ID_F1", "ID_054") bound to
// keys of the window that holds it. A key of an enabled tool reports toolClick(identifier).
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>

class QShortcut;
class QWidget;

namespace ui {

class KeyToolbar : public QObject {
    Q_OBJECT
public:
    // The keys act while the host's window is the active one.
    explicit KeyToolbar(QWidget *host);

    // Adds a tool (or rebinds an existing one) to a key; an empty key binds none.
    void addTool(const QString &id, const QKeySequence &key);
    bool hasTool(const QString &id) const;
    QStringList tools() const;
    QKeySequence toolKey(const QString &id) const;

    // With precedence on, a tool's key acts even where the focused control of the host's window
    // would take that key for itself (a text field's Ctrl+A or Ctrl+D); keys of no tool stay
    // the control's own.
    void setPrecedence(bool on);

    void setToolEnabled(const QString &id, bool enabled);
    bool toolEnabled(const QString &id) const;

    // What the key of the tool does: reports the click when the tool is enabled.
    void clickTool(const QString &id);

signals:
    void toolClick(const QString &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tool {
        QShortcut *shortcut = nullptr;
        QKeySequence key;
        bool enabled = true;
    };
    QWidget *host_;
    std::map<QString, Tool> tools_;
    QStringList order_;
    bool precedence_ = false;
};

} // namespace ui
