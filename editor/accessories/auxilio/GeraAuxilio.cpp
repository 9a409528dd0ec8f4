// Makes the help pages: each text source becomes a workbook of the grid's own format, laid out
// for the help viewer's page grid. The source's lines:
//   "= Título"        the title of a sheet (the first line of the file; again, a new sheet);
//   "> 013 Título"    a link to another topic: a button whose caption starts with its number;
//   "- texto"         an item of a list;
//   "# texto"         a heading inside the page;
//   any other text    a paragraph, up to the next blank line.
// Usage: gera_auxilio OUTPUT-FOLDER SOURCE.txt...
#include "base/Numbers.h"
#include "grid/Spread.h"
#include "grid/Types.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

// The text block: columns 2 to 14 of a 31-column page, about this many characters a line.
constexpr int PrimeiraColuna = 2, Colunas = 13, Largura = 74;
constexpr grid::Color CorTitulo = 0x00804000;  // dark blue as 0x00BBGGRR
constexpr grid::Color CorFaixa = 0x00F4E6D8;
constexpr grid::Color CorBotao = 0x00E0F0FF;

// Fills each line with as many words as fit and collapses runs of spaces. With a limit of 5, "aa
// bb ccc" gives "aa bb" and "ccc", since 2 + 1 + 2 is not above 5. A word longer than the limit
// stands uncut on its own line; empty text gives no lines.
QStringList quebra(const QString &texto, int largura)
{
    QStringList linhas;
    QString atual;
    for (const QString &palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!atual.isEmpty() && atual.size() + 1 + palavra.size() > largura) {
            linhas << atual;
            atual.clear();
        }
        atual += (atual.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
    }
    if (!atual.isEmpty())
        linhas << atual;
    return linhas;
}

// Writes sheets from top to bottom into a grid that it does not own and that must outlive it.
// linha_ is the last row in use, and novaFolha has to be called before any content.
class Pagina {
public:
    explicit Pagina(grid::Spread &g) : g_(g) {}

    void novaFolha(const QString &titulo)
    {
        // linha_ is 0 only before the first title, which takes the sheet already there; later
        // titles add one at the end.
        if (linha_ > 0)
            g_.InsertSheets(g_.SheetCount() + 1, 1);
        folha_ = linha_ > 0 ? g_.SheetCount() : 1;
        g_.SetSheet(folha_);
        g_.SetActiveSheet(folha_);
        // Only the sheet's name is cut to 31 characters; the title cell keeps the whole text.
        g_.SetSheetName(titulo.left(31));
        // Text columns 2 to 14 and one margin column at each side.
        g_.SetMaxCols(15);
        g_.SetMaxRows(2);
        g_.SetRowHeight(1, 21);
        g_.SetRowHeight(2, 6);
        celula(1, titulo, 12, true, CorTitulo, CorFaixa);
        // The title cell spans only the text columns, so margins 1 and 15 are coloured separately
        // to carry the band across the page.
        g_.SetCol(PrimeiraColuna - 1);
        g_.SetRow(1);
        g_.SetBackColor(CorFaixa);
        g_.SetCol(PrimeiraColuna + Colunas);
        g_.SetBackColor(CorFaixa);
        linha_ = 2;
    }
    void paragrafo(const QString &texto, bool titulo = false)
    {
        espaco();
        for (const QString &l : quebra(texto, Largura))
            celula(proxima(), l, titulo ? 10 : 9, titulo, titulo ? CorTitulo : 0, grid::Color(0x00FFFFFF));
        anterior_ = Tipo::Texto;
    }
    void item(const QString &texto)
    {
        if (anterior_ != Tipo::Item)
            espaco();
        bool primeira = true;
        // Four characters fewer than a paragraph's line, to make room for the indent.
        for (const QString &l : quebra(texto, Largura - 4)) {
            celula(proxima(), (primeira ? QStringLiteral("  •  ") : QStringLiteral("      ")) + l, 9, false, 0,
                   grid::Color(0x00FFFFFF));
            primeira = false;
        }
        anterior_ = Tipo::Item;
    }
    void link(const QString &legenda)
    {
        if (anterior_ != Tipo::Link)
            espaco();
        const int r = proxima();
        g_.SetRowHeight(r, 16);
        // The grid's setters act on the current cell, so column and row must be set first.
        g_.SetCol(PrimeiraColuna);
        g_.SetRow(r);
        g_.SetCellType(grid::CellTypeButton);
        g_.SetTypeButtonText(legenda);
        g_.SetTypeButtonColor(CorBotao);
        g_.SetTypeButtonTextColor(CorTitulo);
        g_.SetTypeButtonAlign(2);
        g_.SetFontSize(9);
        g_.AddCellSpan(PrimeiraColuna, r, 8, 1);
        anterior_ = Tipo::Link;
    }

private:
    enum class Tipo { Nada, Texto, Item, Link };

    // The gap is a row of its own. The file's first block needs none, because row 2 already is
    // one.
    void espaco()
    {
        if (linha_ > 2 || anterior_ != Tipo::Nada)
            g_.SetRowHeight(proxima(), 6);
    }
    int proxima()
    {
        // The sheet grows before the new row is used, so its row count equals linha_.
        ++linha_;
        g_.SetMaxRows(linha_);
        return linha_;
    }
    void celula(int r, const QString &texto, double tamanho, bool negrito, grid::Color frente, grid::Color fundo)
    {
        g_.SetCol(PrimeiraColuna);
        g_.SetRow(r);
        g_.SetCellType(grid::CellTypeStaticText);
        g_.SetText(texto);
        g_.SetFontName(QStringLiteral("Arial"));
        g_.SetFontSize(tamanho);
        g_.SetFontBold(negrito);
        g_.SetForeColor(frente);
        g_.SetBackColor(fundo);
        g_.SetLock(true);
        // Joins the 13 text columns, so that a line is not confined to the narrow first one.
        g_.AddCellSpan(PrimeiraColuna, r, Colunas, 1);
        // Headings inside the page have size 10 and get a taller row; the title in row 1 keeps the
        // height from novaFolha.
        if (r > 2 && tamanho > 9)
            g_.SetRowHeight(r, 16);
    }

    grid::Spread &g_;
    int folha_ = 0;
    int linha_ = 0;
    Tipo anterior_ = Tipo::Nada;
};

bool gera(const QString &fonte, const QString &saida)
{
    QFile f(fonte);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(fonte));
        return false;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    grid::Spread g;
    Pagina p(g);
    bool temFolha = false;
    QString paragrafo;
    // Writes the gathered paragraph and empties it. It runs before every other kind of line so
    // that the order of the source is kept, and several blank lines together add nothing.
    auto fecha = [&] {
        if (!paragrafo.isEmpty())
            p.paragrafo(paragrafo);
        paragrafo.clear();
    };
    while (!in.atEnd()) {
        // Trimming comes first, so indented marks count, while a lone "- " shrinks to "-" and is
        // taken as text.
        const QString linha = in.readLine().trimmed();
        if (linha.startsWith(QLatin1String("= "))) {
            fecha();
            p.novaFolha(linha.mid(2).trimmed());
            temFolha = true;
            continue;
        }
        // Tested before the blank-line case, so even an empty line ahead of the first title is
        // refused.
        if (!temFolha) {
            std::fprintf(stderr, "%s: the first line must be \"= Title\"\n", qPrintable(fonte));
            return false;
        }
        if (linha.isEmpty()) {
            fecha();
        } else if (linha.startsWith(QLatin1String("> "))) {
            fecha();
            p.link(linha.mid(2).trimmed());
        } else if (linha.startsWith(QLatin1String("- "))) {
            fecha();
            p.item(linha.mid(2).trimmed());
        } else if (linha.startsWith(QLatin1String("# "))) {
            fecha();
            p.paragrafo(linha.mid(2).trimmed(), true);
        } else {
            // Source line breaks become spaces; quebra sets the breaks of the page.
            paragrafo += (paragrafo.isEmpty() ? QString() : QStringLiteral(" ")) + linha;
        }
    }
    // Writes a last paragraph that has no blank line after it.
    fecha();
    // novaFolha left the last sheet active; this saves the workbook with the first one in front.
    g.SetSheet(1);
    g.SetActiveSheet(1);
    if (!g.SaveToFile(saida, false)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(saida), qPrintable(g.LastFileError()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    base::keepCNumericLocale();
    const QStringList args = app.arguments();
    // The program's name counts as one argument, so three means a folder and at least one source.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: gera_auxilio OUTPUT-FOLDER SOURCE.txt...\n");
        return 2;
    }
    bool ok = true;
    for (int i = 2; i < args.size(); ++i) {
        // Only the last suffix is dropped: "013.a.txt" becomes "013.a.QS8".
        const QString saida = args[1] + QLatin1Char('/') + QFileInfo(args[i]).completeBaseName() + QStringLiteral(".QS8");
        // gera stands before the &&, so the remaining sources are still made after one fails, and
        // the failure is kept for the exit code.
        ok = gera(args[i], saida) && ok;
    }
    return ok ? 0 : 1;
}
