// The search engine of the find and replace window, without the window: find next down the
// columns of the active sheet of SpreadAtivo, replace in the found cell, replace in every
// matching cell of a column or the sheet, and the highlight that swaps the found cell's
// colours. It reads and writes the shared texts below and reports through the numbered
// message box, so that the window only gathers the user's choices.
#pragma once

#include <QPointer>
#include <QString>

namespace grid {
class Spread;
}

namespace Module1 {
// The last search and replacement texts, kept for the whole run.
inline QString TextoLocalizar;
inline QString TextoSubstituir;
// The text of the cell being replaced in.
inline QString TextoCelula;
} // namespace Module1

namespace formatting {

// The match modes in the order of the window's options; each gives the grid's search flags.
enum class ModoBusca { Igual = 1, Parcial = 2, IgualMaiusculas = 3 };
int FlagsDoModo(ModoBusca modo);
enum class Alcance { Coluna = 1, Planilha = 2 };

// Replaces every occurrence of `procura` in `texto` (case ignored) by `troca`, never searching
// a replacement again; returns how many it replaced.
int SubstituiNoTexto(QString &texto, const QString &procura, const QString &troca);

// What replace all did, for the report of message 39.
struct ResultadoSubstituicao {
    int substituicoes = 0;  // occurrences replaced
    int bloqueadas = 0;     // matching cells left alone: locked
    int formulas = 0;       // matching cells left alone: their text is a formula's result
};
QString TextoRelatorio(const ResultadoSubstituicao &r, Alcance alcance);

// A cell of one grid and sheet, as the search found or highlighted it.
struct CelulaMarcada {
    QPointer<grid::Spread> grade;
    int planilha = 0, col = 0, row = 0;
    bool ativa = false;
};

class Busca {
public:
    ModoBusca modo = ModoBusca::Parcial;
    Alcance alcance = Alcance::Planilha;
    bool doTopo = true;  // the next search starts from the top of the column or the sheet

    // Message 31 and false when TextoLocalizar is empty.
    bool TextosValidos() const;

    // Finds the next matching cell after the active cell, makes it the active cell and
    // highlights it; message 30 and the start from the top next time when there is none.
    bool LocalizaProximo();
    // Replaces in the found cell when it is still the active cell and still matches, then
    // finds the next one.
    void SubstituiAtual();
    // Replaces in every matching cell of the column or the sheet, as one undo level, and
    // reports with message 39.
    ResultadoSubstituicao SubstituiTudo();

    // Writes the highlighted cell's own colours back; nothing when no cell is highlighted.
    void TerminaDestaque();
    const CelulaMarcada &destaque() const { return destaque_; }
    const CelulaMarcada &achada() const { return achada_; }

private:
    void destaca(grid::Spread &g, int col, int row);

    CelulaMarcada destaque_;
    unsigned corFundo_ = 0, corTexto_ = 0;  // the highlighted cell's colours before the swap
    CelulaMarcada achada_;                 // the cell the last find next found
};

} // namespace formatting
