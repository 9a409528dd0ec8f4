// The sheet dimensions the dimensions window sets, without the window: the eighths text of a
// width or height, the checks of its size and colour boxes, the header styles, and its six
// apply sections (look and size, column header, row header, widths, heights, scroll bars) on
// the active sheet of SpreadAtivo.
#pragma once

#include <QString>

namespace grid {
class Spread;
}

namespace formatting {

// A width or height as "iii.eee": the whole part and eighths (8.001 gives "008.125").
QString Oitavos(double v);
// A size box's text as a number: punctuation dropped, rounded halves to the even neighbour.
qint64 NumeroTamanho(const QString &texto);
// The sizes a sheet takes: 1 to 999 columns, 1 to 9,999,999 rows.
inline constexpr qint64 MaximoColunas = 999, MaximoLinhas = 9999999;
bool TamanhoValido(qint64 n, qint64 maximo);
// A size as the boxes show it, the pattern "0,0": at least two digits, grouped by the program's
// "." whatever the system's locale.
QString TextoTamanho(qint64 n);
// A colour box's number: an RGB value 0 to &HFFFFFF, or a system colour &H80000000 to
// &H800000FF (as the boxes show it, a negative number).
bool CorValida(const QString &texto, qint32 &cor);

// The look of a header's cells: FonteDialogo's fields.
struct EstiloHeader {
    QString nome = QStringLiteral("Arial");
    int tamanho = 8;
    bool italico = false, negrito = false, sublinhado = false, riscado = false;
    qint32 cor = 0, corFundo = 0;
};
// The header cell the grid addresses, read into a style.
void LeEstilo(const grid::Spread &g, EstiloHeader &e);

struct AjustesAparencia {
    int estilo = 0;  // appearance style 0..2
    int visual = 0;  // look 0..2
    bool larguraMouse = false, alturaMouse = false;
    QString colunas, linhas;
};
struct AjustesHeader {
    bool estatico = false;       // "Sem Cor de Fundo = Static"
    bool comFundo = false;       // "Cor de Fundo   =>"
    bool redefineFonte = false;  // "Redefinir Fonte =>"
    EstiloHeader estilo;
    int tamanho = 15;            // the header height (columns) or width (rows)
};

// Section 1: look, mouse resizing, then the size (a shrink asks message 28; a size out of range
// is refused with message 37 and the size is left). One undo level that restores the cells a
// shrink removes.
void AplicaAparencia(const AjustesAparencia &a);
// Sections 2 and 3: qual 1 the column header, 2 the row header.
void AplicaHeader(int qual, const AjustesHeader &a);
// Sections 4 and 5: the width of every selected column, the height of every selected row; one
// undo level per block (from the last), which restores the sizes.
void AplicaLargura(double v);
void AplicaAltura(double v);
// Section 6.
void AplicaBarras(bool soNecessario, bool vertical, bool horizontal);

} // namespace formatting
