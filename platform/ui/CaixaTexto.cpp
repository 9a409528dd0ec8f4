/*
 * Keys and pasted or dropped text pass a length check first: espaco() tells how many characters
 * still fit, a key that would exceed that is swallowed, and a paste is cut to fit.
 */
#include "ui/CaixaTexto.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <limits>

namespace ui {

int CaixaTexto::espaco() const
{
    if (limite <= 0)
        return std::numeric_limits<int>::max();
    const QTextCursor c = textCursor();
    // Selected characters count as room because new text replaces them: limit 10, 10 characters, 3
    // selected leave 10 - (10 - 3) = 3.
    return limite - int(toPlainText().size() - (c.selectionEnd() - c.selectionStart()));
}

void CaixaTexto::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    const bool escreve = !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier);
    const bool quebra = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if ((escreve || quebra) && espaco() < qMax<int>(1, int(t.size())))
        return;
    QPlainTextEdit::keyPressEvent(e);
}

bool CaixaTexto::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void CaixaTexto::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || isReadOnly())
        return;
    const int room = espaco();
    if (room > 0)
        insertPlainText(source->text().left(room));
}

} // namespace ui
