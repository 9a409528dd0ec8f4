// Writing the formula window's text into the active cell of SpreadAtivo: the formula compiled
// first (a text that does not compile is refused, quoted in the message), the cell made a
// currency cell when it is none (asking first when it holds a text or date of its own), and
// the change recorded as one undo level.
#pragma once

#include <QString>

namespace formatting {

// The text as the cell keeps it: blanks around it and one leading "=" taken off.
QString FormulaDaCaixa(const QString &texto);

// True when the formula was written (or there was nothing to write); false when it was
// refused (the reason shown) or the user kept the cell.
bool TransfereFormula(const QString &texto);

} // namespace formatting
