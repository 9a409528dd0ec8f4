// Layout, design-time contents and reset of the event worksheet, its template and the relation
// sheet. The contents live in data/*.tsv, compiled in as Qt resources, so that they stay
// readable and diffable one row a line.
#include "workflow/Planilhas.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace workflow {

namespace {

// The look of the sheets. Colours in the grid's &H00BBGGRR form.
constexpr grid::Color kFundoTitulo = 0x00E0E0E0; // light grey behind section titles
constexpr grid::Color kTextoTitulo = 0x00800000; // dark blue section titles
constexpr double kFonteDados = 8;
constexpr double kFonteCabecalho = 8;
// Every title reads whole in its column, on screen and on paper: the group headings wrap onto
// a second line of the upper header row, the column titles of the lower row are a point
// smaller, and "ITEM Qo-RH" over the row numbers wraps in a smaller font still.
constexpr double kFonteGrupos = 9;
constexpr double kFonteTitulos = 7;
constexpr double kFonteItem = 7.5;
constexpr double kAlturaCabecalhoGrupos = 22.5; // two lines of the group headings

const QString kRodape = QStringLiteral("/n/c/fb1/fz\"12\"Página Número: /p");

struct Grupo {
    int col, ncols;
    const char16_t *texto;
};

void alinhaColuna(grid::Spread &g, int col, int hAlign) {
    g.SetCol(col);
    g.SetRow(grid::kAll);
    g.SetTypeHAlign(hAlign);
}

void fonteDados(grid::Spread &g) {
    g.SetCol(grid::kAll);
    g.SetRow(grid::kAll);
    g.SetFontName(QStringLiteral("Arial"));
    g.SetFontSize(kFonteDados);
}

void estiloCabecalhos(grid::Spread &g, int headerRow, double size) {
    g.SetCol(grid::kAll);
    g.SetRow(headerRow);
    g.SetFontName(QStringLiteral("Arial"));
    g.SetFontSize(size);
    g.SetFontBold(true);
    g.SetTypeHAlign(2);
    g.SetTypeVAlign(2);
}

void estiloTitulo(grid::Spread &g, int row) {
    g.SetCol(grid::kAll);
    g.SetRow(row);
    g.SetFontBold(true);
    g.SetForeColor(kTextoTitulo);
    g.SetBackColor(kFundoTitulo);
    g.SetTypeHAlign(0);
}

void textoCabecalho(grid::Spread &g, int col, int row, QStringView texto) {
    g.SetCol(col);
    g.SetRow(row);
    g.SetText(texto.toString());
}

grid::ValueArray leRecurso(const QString &path, int rows, int cols) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing resource " + path.toStdString());
    return LeDadosPlanilha(QString::fromUtf8(file.readAll()), rows, cols);
}

void preenche(grid::Spread &g, const grid::ValueArray &values) {
    g.SetSheet(1);
    g.WriteValues(1, 1, values);
}

} // namespace

bool EhLinhaTitulo(int row) { return std::binary_search(LinhasTitulo.begin(), LinhasTitulo.end(), row); }

bool EhLinhaUsuario(int row) { return (row > 320 && row < 500) || (row > 720 && row < 826); }

bool EhLinhaSistema(int row) { return (row >= 2 && row <= 319) || (row >= 501 && row <= 719); }

void FormataPlanilhaEventos(grid::Spread &g) {
    g.SetSheet(1);
    g.SetSheetName(QStringLiteral("Planilha 1"));
    g.SetMaxCols(ColunasPlanilhaEventos);
    g.SetMaxRows(LinhasPlanilhaEventos);

    fonteDados(g);
    g.SetRowHeight(grid::kAll, AlturaLinhaVisivel);
    // Descriptions read from the left; codes, units and marks are short and sit centred.
    for (int col = 1; col <= ColunasPlanilhaEventos; ++col)
        alinhaColuna(g, col, col == ColDescricaoQoRH || col == ColDescricaoLirvo ? 0 : 2);

    // "SFAM" (column 11) and "Natureza" (column 12) are single words wider than their columns
    // even in the smaller title font: those two columns are a little wider than the others.
    static constexpr double larguras[ColunasPlanilhaEventos + 1] = {
        5, 36, 5, 36, 6.5, 3.5, 3.5, 3.5, 3.5, 3.5, 3.5, 4, 6, 3, 3.5, 5, 3.5, 3.5, 5, 3.5};
    for (int col = 0; col <= ColunasPlanilhaEventos; ++col)
        g.SetColWidth(col == 0 ? grid::kHeader : col, larguras[col]);

    // Headers: the upper row carries the group headings over their columns, the lower row the
    // column titles; the row headers number the rows, which are the human-resources event codes.
    g.SetDisplayColHeaders(true);
    g.SetDisplayRowHeaders(true);
    g.SetColHeaderRows(2);
    g.SetColHeaderDisplay(0);
    g.SetRowHeaderDisplay(1);
    estiloCabecalhos(g, grid::kHeader, kFonteGrupos);
    g.SetTypeTextWordWrap(true);
    g.SetRowHeight(grid::kHeader, kAlturaCabecalhoGrupos);
    estiloCabecalhos(g, grid::kHeader2, kFonteTitulos);
    g.SetCol(grid::kHeader);
    g.SetRow(grid::kAll);
    g.SetFontName(QStringLiteral("Arial"));
    g.SetFontSize(kFonteCabecalho);
    g.SetFontBold(true);
    g.SetTypeHAlign(2);

    textoCabecalho(g, grid::kHeader, grid::kHeader, u"ITEM Qo-RH");
    g.SetFontSize(kFonteItem);
    g.SetTypeTextWordWrap(true);
    static constexpr Grupo grupos[] = {
        {1, 4, u"CONVERSÃO DE EVENTOS LIRVO => Qo-RH"},
        {5, 3, u"BASE SALÁRIO"},
        {8, 4, u"INCIDÊNCIAS"},
        {12, 5, u"CÓDIGOS eSOCIAL"},
        {17, 3, u"FÉRIAS GOZO"},
    };
    g.RemoveCellSpan(grid::kAll, grid::kAll);
    for (const Grupo &grupo : grupos) {
        textoCabecalho(g, grupo.col, grid::kHeader, grupo.texto);
        g.AddCellSpan(grupo.col, grid::kHeader, grupo.ncols, 1);
    }
    static constexpr const char16_t *titulos[ColunasPlanilhaEventos] = {
        u"Descrição Qo-RH", u"=Lirvo", u"Descrição LIRVO", u"Unidade", u"A", u"B", u"C",
        u"IRRF", u"INSS", u"FGTS", u"SFAM", u"Natureza", u"Tipo", u"INSS", u"IRRF", u"FGTS",
        u"INSS", u"IRRF", u"FGTS"};
    for (int col = 1; col <= ColunasPlanilhaEventos; ++col)
        textoCabecalho(g, col, grid::kHeader2, titulos[col - 1]);

    for (int row : LinhasTitulo) estiloTitulo(g, row);

    g.SetPrintHeader(QStringLiteral("/c/fb1/fz\"12\"Planilha de Conversão de Eventos LIRVO=>Qo-RH/n"));
    g.SetPrintFooter(kRodape);
    g.SetPrintJobName(TrabalhoPlanilhaEventos.toString());
    g.SetCol(1);
    g.SetRow(1);
}

void FormataRelacaoCodigos(grid::Spread &g) {
    g.SetSheet(1);
    g.SetMaxCols(ColunasRelacaoCodigos);
    g.SetMaxRows(LinhasRelacaoCodigos);

    fonteDados(g);
    g.SetRowHeight(grid::kAll, AlturaLinhaVisivel);
    alinhaColuna(g, ColTokenLirvo, 0);
    alinhaColuna(g, ColTokenQoRH, 2);
    alinhaColuna(g, ColDescricaoOriginal, 0);
    g.SetColWidth(grid::kHeader, 5);
    g.SetColWidth(ColTokenLirvo, 12);
    g.SetColWidth(ColTokenQoRH, 8);
    g.SetColWidth(ColDescricaoOriginal, 60);

    g.SetDisplayColHeaders(true);
    g.SetDisplayRowHeaders(true);
    g.SetColHeaderRows(1);
    g.SetColHeaderDisplay(0);
    g.SetRowHeaderDisplay(1);
    estiloCabecalhos(g, grid::kHeader, kFonteCabecalho);
    textoCabecalho(g, ColTokenLirvo, grid::kHeader, u"LIRVO");
    textoCabecalho(g, ColTokenQoRH, grid::kHeader, u"Qo-RH");
    textoCabecalho(g, ColDescricaoOriginal, grid::kHeader, u"DESCRIÇÃO ORIGINAL Qo-RH");

    g.SetPrintFooter(kRodape);
    g.SetPrintJobName(TrabalhoRelacaoCodigos.toString());
    g.SetCol(1);
    g.SetRow(1);
}

void EscreveTexto(grid::Spread &g, int col, int row, const QString &texto) {
    g.SetCol(col);
    g.SetRow(row);
    g.SetText(texto);
}

void CarregaModelo(grid::Spread &grade3) {
    FormataPlanilhaEventos(grade3);
    preenche(grade3, leRecurso(QStringLiteral(":/workflow/ModeloPlanilhaEventos.tsv"), LinhasPlanilhaEventos,
                               ColunasPlanilhaEventos));
}

void CarregaRelacaoCodigos(grid::Spread &grade2) {
    FormataRelacaoCodigos(grade2);
    const grid::ValueArray values =
        leRecurso(QStringLiteral(":/workflow/RelacaoCodigos.tsv"), LinhasRelacaoCodigos, ColunasRelacaoCodigos);
    preenche(grade2, values);
    // Section rows (a title in column 1, no token in column 2) stand out like the worksheet's titles.
    for (int row = 1; row <= LinhasRelacaoCodigos; ++row) {
        const bool titulo = row <= LinhasPlanilhaEventos ? EhLinhaTitulo(row) : values[row - 1][1].isNull();
        if (titulo) estiloTitulo(grade2, row);
    }
    grade2.SetCol(1);
    grade2.SetRow(1);
}

void MontaPlanilhas(grid::Spread &grade1, grid::Spread &grade2, grid::Spread &grade3) {
    FormataPlanilhaEventos(grade1);
    CarregaRelacaoCodigos(grade2);
    CarregaModelo(grade3);
}

void RestauraPlanilha(grid::Spread &grade1, grid::Spread &grade2, grid::Spread &grade3) {
    int rows = 0, cols = 0;
    grid::ValueArray values;
    grid::skipIfRefused([&] { grade3.SetSheet(1); });
    grid::skipIfRefused([&] {
        rows = grade3.MaxRows();
        cols = grade3.MaxCols();
    });
    grid::skipIfRefused([&] { values = grade3.ReadValues(1, 1, cols, rows); });
    grid::skipIfRefused([&] { grade1.SetSheet(1); });
    grid::skipIfRefused([&] { grade1.SetMaxRows(rows); });
    grid::skipIfRefused([&] { grade1.SetMaxCols(cols); });
    grid::skipIfRefused([&] { grade1.WriteValues(1, 1, values); });
    grid::skipIfRefused([&] { grade2.SetCol(ColTokenQoRH); });
    for (int row = 2; row <= LinhasPlanilhaEventos; ++row)
        grid::skipIfRefused([&] {
            grade2.SetRow(row);
            grade2.SetText(QStringLiteral("V%1").arg(row, 3, 10, QLatin1Char('0')));
        });
}

grid::ValueArray LeDadosPlanilha(QStringView text, int rows, int cols) {
    grid::ValueArray values(static_cast<std::size_t>(rows), std::vector<QVariant>(static_cast<std::size_t>(cols)));
    std::vector<bool> seen(std::size_t(rows) + 1);
    int lineNumber = 0;
    for (QStringView line : text.split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        auto fail = [&](const char *why) {
            throw std::invalid_argument("line " + std::to_string(lineNumber) + ": " + why);
        };
        const QList<QStringView> cells = line.split(u'\t');
        bool ok = false;
        const int row = cells.front().toInt(&ok);
        if (!ok || row < 1 || row > rows) fail("row number missing or out of range");
        if (seen[std::size_t(row)]) fail("row given twice");
        seen[std::size_t(row)] = true;
        // A trailing empty cell only keeps a blank from ending the line; more cells is an error.
        const int given = int(cells.size()) - 1;
        for (int col = 1; col <= given; ++col) {
            if (cells[col].isEmpty()) continue;
            if (col > cols) fail("more cells than the sheet has columns");
            values[std::size_t(row - 1)][std::size_t(col - 1)] = cells[col].toString();
        }
    }
    return values;
}

} // namespace workflow
