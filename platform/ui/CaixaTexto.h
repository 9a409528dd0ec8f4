// The multi-line text box of the programs' windows. From the clipboard (and from a drop) it
// takes plain text only, and nothing when there is none: on X11 a clipboard that no program
// owns (a cut that cut nothing, the copying program gone) offers no format at all, and Qt's own
// paste into a text box crashes on that empty offer. With a limit above 0 it also refuses
// typing or pasting beyond that many characters.
#pragma once

#include <QPlainTextEdit>

namespace ui {

class CaixaTexto : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    int limite = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int espaco() const;  // the characters still allowed in place of the selection
};

} // namespace ui
