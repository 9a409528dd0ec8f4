// The converter's event conversion worksheet (Grade1, PlanilhaEventos), its hidden template
// (Grade3) and the code relation sheet (Grade2, RelacaoCodigos): their shape, their layout, the
// design-time contents shipped as data files, and the reset of the worksheet from the template.
// Headless: the main window owns the three grids and hands them in.
#pragma once

#include "grid/Spread.h"

#include <QString>
#include <QStringView>
#include <array>

namespace workflow {

// The worksheet: row r is human-resources event r; 19 columns.
inline constexpr int LinhasPlanilhaEventos = 999;
inline constexpr int ColunasPlanilhaEventos = 19;
// The relation sheet: rows 1 to 999 follow the worksheet, rows 1000 to 2640 are the token families.
inline constexpr int LinhasRelacaoCodigos = 2640;
inline constexpr int ColunasRelacaoCodigos = 3;

// Columns of the worksheet.
enum ColunaPlanilhaEventos : int {
    ColDescricaoQoRH = 1, // "Descrição Qo-RH"
    ColLirvo = 2,         // "=Lirvo": the payroll event mapped to the row, three digits
    ColDescricaoLirvo = 3,
    ColUnidade = 4,
    ColBaseA = 5, ColBaseB = 6, ColBaseC = 7,                          // "X" marks
    ColIncIrrf = 8, ColIncInss = 9, ColIncFgts = 10, ColIncSfam = 11,  // "X" marks
    ColNatureza = 12, ColTipo = 13,                                    // eSocial
    ColSocialInss = 14, ColSocialIrrf = 15, ColSocialFgts = 16,        // eSocial incidences
    ColGozoInss = 17, ColGozoIrrf = 18, ColGozoFgts = 19,              // the same, vacation taken
};

// Columns of the relation sheet.
enum ColunaRelacaoCodigos : int { ColTokenLirvo = 1, ColTokenQoRH = 2, ColDescricaoOriginal = 3 };

// The section title rows of the worksheet (sub-titles 263 and 672 included).
inline constexpr std::array<int, 20> LinhasTitulo{1,   191, 220, 230, 263, 300, 304, 320, 470, 500,
                                                  591, 620, 630, 672, 700, 704, 720, 820, 850, 970};
bool EhLinhaTitulo(int row);

// Row ranges the loading and editing rules rely on: the user rows (321-499 earnings, 721-825
// deductions) and the rows whose mapping comes from the template (2-319, 501-719).
bool EhLinhaUsuario(int row);
bool EhLinhaSistema(int row);

// Names the save and print commands give each sheet.
inline constexpr QStringView ArquivoPlanilhaEventos = u"Eventos-Conversão.QS8";
inline constexpr QStringView ArquivoRelacaoCodigos = u"CódigosLirvo-Qo-RH.QS8";
inline constexpr QStringView TrabalhoPlanilhaEventos = u"Eventos-Conversão";
inline constexpr QStringView TrabalhoRelacaoCodigos = u"Relação de Códigos LIRVO-Qo-RH";

// The height a shown worksheet row has and gets back (0 hides a row).
inline constexpr double AlturaLinhaVisivel = 11.76;

// Lays out a worksheet-shaped grid (Grade1, and Grade3 which shares its headers): one sheet
// "Planilha 1" of 19 x 999, two column-header rows (group headings spanned over their columns,
// then the column titles), row numbers as row headers, widths in characters, fonts, alignment,
// title-row look, print header, footer and job name. Contents are left alone.
void FormataPlanilhaEventos(grid::Spread &grade);

// Lays out the relation sheet: 3 x 2640, one header row, widths, section-row look, print
// footer and job name. Contents are left alone.
void FormataRelacaoCodigos(grid::Spread &grade);

// Lays out the template grid and fills it with the shipped design-time contents.
void CarregaModelo(grid::Spread &grade3);

// Puts a text into one cell of a grid (the current cell moves there).
void EscreveTexto(grid::Spread &g, int col, int row, const QString &texto);

// Lays out the relation sheet and fills it with the shipped design-time contents.
void CarregaRelacaoCodigos(grid::Spread &grade2);

// The three grids as the main window holds them before its load step runs: the worksheet laid
// out, the template and the relation sheet laid out and filled.
void MontaPlanilhas(grid::Spread &grade1, grid::Spread &grade2, grid::Spread &grade3);

// Resets the worksheet from the template: it takes the template's row and column counts and
// every cell value of sheet 1 (formats, headers and widths stay the worksheet's own); then
// column 2 of the relation sheet gets "V" and the row number in three digits on rows 2 to 999.
// Column 1 of the relation sheet is not touched. A statement the grid refuses is skipped.
void RestauraPlanilha(grid::Spread &grade1, grid::Spread &grade2, grid::Spread &grade3);

// Reads a design-time data file: lines "row<TAB>cell 1<TAB>cell 2...", cells taken exactly
// (blanks included), absent cells and rows empty, "#" lines comments. Gives rows x cols values
// ([row - 1][col - 1], QString or null). A malformed line throws std::invalid_argument naming it.
grid::ValueArray LeDadosPlanilha(QStringView text, int rows, int cols);

} // namespace workflow
