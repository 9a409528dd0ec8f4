// BIFF8 formulas: the parsed-expression tokens (RPN) a FORMULA record stores, to and from
// Excel's formula text. Only what the grid's formulas can be is handled: cell references and
// ranges of the same sheet, numbers, texts, booleans, errors, the operators, the functions of
// the grid's catalogue that Excel also has and Excel's other common built-in ones (whose cells
// keep their stored result in the grid). Anything else is refused, and the caller keeps the
// cell's value without its formula.
#pragma once

#include <QByteArray>
#include <QString>

namespace grid::excel {

// A BIFF8 sheet's size: its references hold a column in 8 bits and a row in 16.
inline constexpr int kXlsCols = 256, kXlsRows = 65536;

// Excel formula text (no "=") of the tokens; false when a token or function is not handled.
// A shared formula's tokens are relative to the cell they are read for (baseRow, baseCol,
// counted from 0); plain formulas need no base.
bool xlsFormulaText(const QByteArray &rgce, QString &text, int baseRow = -1, int baseCol = -1);
// The tokens of an Excel formula text (no "="); false when it is not of the handled kinds.
bool xlsFormulaTokens(const QString &text, QByteArray &rgce);
// The BIFF8 code of an error token (#REF! 0x17, ...), -1 for a text that is none.
int xlsErrorCode(QStringView token);
// The token of a BIFF8 error code; empty for a code that is none.
QString xlsErrorText(int code);

} // namespace grid::excel
