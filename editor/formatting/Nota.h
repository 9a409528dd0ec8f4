// A cell's note as the note editor lays it out, without the window: an optional title, a
// separator line of one character repeated, and the text; the tag the note gives its cell; and
// command 45, which edits the active cell's note and the sheet's tip look.
#pragma once

#include <QString>

namespace formatting {

struct PartesNota {
    QString titulo;
    QString separador = QStringLiteral("=");
    int quantidade = 20;  // characters of the separator line, 1 to 99
    QString texto;
};

// The parts of a stored note. A note is titled only when it holds two CR LF and the line
// between them is one character repeated (what the editor writes); any other note is the text
// alone, with `separador` and the count of 20.
PartesNota SeparaNota(const QString &nota, const QString &separador = QStringLiteral("="));
// The note of the parts: the text alone without a title, else title, CR LF, the separator line,
// CR LF, text. False (and the note left) when the separator is empty or the count is not 1..99.
bool MontaNota(const PartesNota &partes, QString &nota);
// The cell's tag: the title and separator line with their CR LF for a titled note, else empty.
QString TagDaNota(const QString &nota);

// The note handed to and from the note editor means "closed without Ok".
inline const QString MarcaCancelaNota = QStringLiteral("§");

// Command 45 after the dispatcher's guard: the note editor on the active cell, modal; with Ok
// the note, its tag and the sheet's tip look are written with an undo level around them.
bool ComandoNota();

} // namespace formatting
