// The event worksheet, its template and the relation sheet: shipped contents checked row by
// row against the catalogue's own figures, the layout the save and print commands rely on,
// and the reset that copies values only.
#include "workflow/Planilhas.h"

#include <gtest/gtest.h>

#include <memory>

using workflow::LinhasPlanilhaEventos;
using workflow::LinhasRelacaoCodigos;

namespace {

// Pads with zeros to at least three digits in base 10: 2 gives "002" and 42 gives "042". The grids
// hold event numbers as text, so an expected code needs the same leading zeros to compare equal.
QString three(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// The three grids of the main window at their state right after start.
struct Planilhas {
    // The order matters to both workflow calls: first the worksheet, then the relation sheet, then
    // the template whose values fill the worksheet.
    grid::Spread grade1, grade2, grade3;
    Planilhas() {
        // Building comes first because the reset copies out of the template in grade3 and writes
        // tokens into grade2, so both need their rows and contents by then.
        workflow::MontaPlanilhas(grade1, grade2, grade3);
        workflow::RestauraPlanilha(grade1, grade2, grade3);
    }
};

// The three grids are built once, on the first call, and shared by the tests that only read. The
// const reference keeps one test from changing what the next one sees; a test that edits cells
// makes its own Planilhas instead.
const Planilhas &inicial() {
    static const auto p = std::make_unique<Planilhas>();
    return *p;
}

// Row comes before column here, the reverse of GetText(col, row). The tables of cases follow this
// order, so {9, 2, u"006"} means row 9, column 2.
struct Cell {
    int row, col;
    const char16_t *text;
    const char *what;
};

// Swaps the pair back into GetText's column-first order. EXPECT rather than ASSERT lets the
// remaining cases run after a mismatch, and the message gives the row and column to look up.
void expectCells(const grid::Spread &g, std::initializer_list<Cell> cases) {
    for (const Cell &c : cases)
        EXPECT_EQ(g.GetText(c.col, c.row), QString::fromUtf16(c.text)) << c.what << " (row " << c.row << ", col "
                                                                      << c.col << ")";
}

// Columns 1..19 of one worksheet row, "" where empty.
QStringList rowOf(const grid::Spread &g, int row) {
    QStringList out;
    // Columns count from 1, so list index i holds column i + 1: the code of column 2 is at index
    // 1.
    for (int col = 1; col <= workflow::ColunasPlanilhaEventos; ++col) out << g.GetText(col, row);
    return out;
}

// Takes the leading cells of a row and fills up to 19 with empty strings, so a case can stop at
// its last filled cell. Four cells, as for row 999, get 15 blanks added. A null and an empty
// QString compare equal, so u"" and the padding match in the same way.
QStringList expectedRow(std::initializer_list<const char16_t *> cells) {
    QStringList out;
    for (const char16_t *c : cells) out << QString::fromUtf16(c);
    while (out.size() < workflow::ColunasPlanilhaEventos) out << QString();
    return out;
}

} // namespace

// Compares all 19 columns at once, so a value that slips one column to the side or a stray text in
// a cell meant to be empty fails too, which checks of single cells could miss.
TEST(PlanilhaEventosTemplate, WholeRowsAsCatalogued) {
    const grid::Spread &g = inicial().grade1;
    struct RowCase {
        int row;
        QStringList cells;
        const char *what;
    } cases[] = {
        {2, expectedRow({u"Pró-Labore 01", u"002", u"", u"Real", u"X", u"X", u"X", u"X", u"X", u"", u"", u"", u"1"}),
         "first event: marks A B C IRRF INSS, type 1 without nature"},
        {3, expectedRow({u"Pró-Labore 02", u"-", u"( não tem )", u"Real", u"X", u"X", u"X", u"X", u"X", u"", u"", u"",
                         u"1"}),
         "unmapped event with its note"},
        {6, expectedRow({u"Salário Mensal 01", u"003", u"", u"Real", u"X", u"X", u"X", u"X", u"X", u"X", u"X", u"1000",
                         u"1", u"11", u"11", u"11"}),
         "all seven marks and eSocial codes"},
        {60, expectedRow({u"Adicional Insalubridade", u"042", u"", u"%Min", u"", u"X", u"", u"X", u"X", u"X", u"X",
                          u"1202", u"1", u"11", u"11", u"11"}),
         "row 60 maps event 42"},
        {61, expectedRow({u"Adicional Periculosidade", u"041", u"", u"%956", u"", u"X", u"", u"X", u"X", u"X", u"X",
                          u"1203", u"1", u"11", u"11", u"11"}),
         "row 61 maps event 41, unit a percentage of event 956"},
        {177, expectedRow({u"Dedutível do Salário Afasta 1ºs 15 dias", u"112", u"", u"DiaA", u"", u"", u"", u"X", u"",
                           u"X", u"X", u"1000", u"1", u"00", u"11", u"11"}),
         "marks IRRF FGTS SFAM only"},
        {231, expectedRow({u"Férias Normais", u"-", u"( Conversão Especial )", u"Real", u"", u"", u"", u"X", u"X", u"X",
                           u"", u"1016", u"1", u"00", u"13", u"00", u"11", u"9", u"11"}),
         "vacation row with the vacation-taken codes"},
        {305, expectedRow({u"", u"-", u"( não tem )"}), "reserved row: only the dash and the note"},
        {528, expectedRow({u"Vale Refeição: R$ #,## ", u"", u"( não tem )", u"VA51"}),
         "trailing blank kept; note although column 2 is empty"},
        {538, expectedRow({u"PS1: Convênio Médico", u"280", u"<= Se trocar antes de carregar, delete do usuário", u"Real",
                           u"", u"", u"", u"", u"", u"", u"", u"9219", u"2", u"00", u"9", u"00"}),
         "deduction with the swap note"},
        {550, expectedRow({u"Média D.Afastamento (Maternidade)", u"340", u"( não tem )", u"Real", u"", u"", u"", u"X",
                           u"X", u"X", u"X", u"4050", u"2", u"21", u"11", u"11"}),
         "note although column 2 holds a code"},
        {668, expectedRow({u"Férias Tributadas - I.N.S.S (Somatória)", u"-", u"( Conversão Especial )", u"Real", u"", u"",
                           u"", u"X", u"", u"", u"", u"9201", u"2", u"00", u"43", u"00", u"31", u"9", u"00"}),
         "vacation codes that differ from the month's"},
        {929, expectedRow({u"Dedução Insalubridade Afast.Maternidade", u"525", u"( não tem )", u"Real", u"", u"", u"",
                           u"X", u"X", u"X", u"X", u"1202", u"1", u"21", u"11", u"11"}),
         "row 929"},
        {930, expectedRow({u"Dedução Periculosidade Afast.Maternidade", u"524", u"( não tem )", u"Real", u"", u"", u"",
                           u"X", u"X", u"X", u"X", u"1203", u"1", u"21", u"11", u"11"}),
         "row 930"},
        {999, expectedRow({u"Rescisão: Total Líquido", u"516", u"", u"Real"}), "last row"},
    };
    // List comparison covers length and order as well as text, blanks included.
    for (const RowCase &c : cases) EXPECT_EQ(rowOf(g, c.row), c.cells) << c.what << " (row " << c.row << ")";
}

// The listed titles are compared letter by letter; the loop below then holds for every row in
// LinhasTitulo, so a title row added there is checked even without a case of its own.
TEST(PlanilhaEventosTemplate, TitleRowsHoldOnlyTheirTitle) {
    const grid::Spread &g = inicial().grade1;
    expectCells(g, {
        {1, 1, u"===== P R O V E N T O S   D O   S I S T E M A =====", "first title"},
        {191, 1, u"===== P R O V E N T O S   D O   S I S T E M A  -  1 3 º   S A L Á R I O =====", "13th salary"},
        {263, 1, u"F É R I A S   R E S C I S Ó R I A S   -   P R O V E N T O S", "sub-title"},
        {304, 1, u"===== P R O V E N T O S   D O   S I S T E M A  -  R E S E R V A D OS =====", "missing blank kept"},
        {470, 1,
         u"===== P R O V E N T O S   D O   U S U Á R I O   ( Cadastrados em \"Proventos do Sistema LIRVO\" ) =====",
         "inner quotes"},
        {672, 1, u"F É R I A S   R E S C I S Ó R I A S   -   D E S C O N T O S", "deduction sub-title"},
        {704, 1, u"===== D E S C O N T O S   D O   S I S T E M A  -  R E S E R V A D O S =====", "with its blank"},
        {820, 1,
         u"===== D E S C O N T O S   D O   U S U Á R I O   ( Cadastrados em \"Descontos do Sistema LIRVO\" ) =====",
         "inner quotes"},
        {970, 1, u"===== T O T A L I Z A D O R E S   D O   S I S T E M A =====", "last title"},
    });
    for (int row : workflow::LinhasTitulo) {
        // Two forms count as a title: main titles open with five equals signs, while the vacation
        // sub-titles, such as rows 263 and 672, have none.
        EXPECT_TRUE(g.GetText(1, row).startsWith(u"=====") || g.GetText(1, row).startsWith(u"F É R I A S")) << row;
        // mid(1) drops column 1 from both lists, leaving columns 2 to 19, which must all be empty
        // on a title row.
        EXPECT_EQ(rowOf(g, row).mid(1), expectedRow({}).mid(1)) << "title row " << row << " has other cells";
    }
}

// Nothing is trimmed before comparing, so blanks at the end or doubled inside are part of the
// expected value. Rows 181 and 182 show it: the first ends in a blank, the second does not. Ranges
// are sampled at their ends, as rows 32 and 41 for fixed hours 01 and 10.
TEST(PlanilhaEventosTemplate, DescriptionsExactWithTheirBlanks) {
    const grid::Spread &g = inicial().grade1;
    expectCells(g, {
        {181, 1, u"Provento Final 01 (após os cálculos) ", "trailing blank"},
        {182, 1, u"Provento Final 02 (após os cálculos)", "no trailing blank on the next"},
        {525, 1, u"Vale Alimentação: R$ #,## ", "trailing blank"},
        {940, 1, u"Férias:  Adicional Lei 12.506/11", "double blank"},
        {927, 1, u"Quantidade de Horas Extras \"E-nn\"", "inner quotes"},
        {32, 1, u"Hora Fixa 01 - R$ #,##", "range start"},
        {41, 1, u"Hora Fixa 10 - R$ #,##", "range end"},
        {104, 1, u"Dissídio: Diferença Mês 12-S/ Incidência", "capital I in the earnings"},
        {849, 1, u"Dissídio: Diferença Mês 12-S/ incidência", "small i in the deductions"},
        {199, 1, u"13º Salário - Provento Extra 5", "number after another number"},
        {969, 1, u"Dissídio: Base INSS Corrigida Mês 12", "last of a range"},
        {886, 1, u"S/D: Base IRRF Paricipação nos Lucros", "the catalogue's own spelling"},
        {651, 1, u"Férias Dobradas-Desconto Extra", "worksheet wording of row 651"},
        {5, 1, u"", "an unnamed row"},
    });
}

// Where a run of rows maps a run of events, both ends are checked: row 159 gives 090 and row 163
// gives 094, a constant distance of 69. The mapping is not one to one, since rows 894 to 896 all
// carry 478, so a lookup from event to row can meet several rows.
TEST(PlanilhaEventosTemplate, DefaultMappingOfColumnTwo) {
    const grid::Spread &g = inicial().grade1;
    expectCells(g, {
        {9, 2, u"006", "6 to 9 map 3 to 6"},
        {19, 2, u"015", "single pair"},
        {73, 2, u"107", "out-of-order event"},
        {159, 2, u"090", "159 to 163 map 90 to 94"},
        {163, 2, u"094", ""},
        {608, 2, u"497", "a deduction row mapped to a result event"},
        {894, 2, u"478", "event 478 on three rows"},
        {895, 2, u"478", ""},
        {896, 2, u"478", ""},
        {930, 2, u"524", ""},
        {621, 2, u"276", ""},
        {988, 2, u"-", "dash row"},
        {716, 2, u"-", "dash row"},
        {826, 2, u"", "further deductions are unmapped"},
        {152, 2, u"", "row the user relates"},
        {603, 2, u"", "row the user relates"},
        {152, 3, u"<= Relacione=LIRVO (somente após carregar)", "its note"},
        {301, 3, u"( não tem - Reservado Futuro)", "reserved note"},
        {701, 3, u"( não tem - Reservado Futuro)", ""},
        {152, 4, u"", "no unit on the rows the user relates"},
        {28, 4, u"EA11", "overtime unit"},
        {41, 4, u"HF10", "fixed-hour unit"},
        {518, 4, u"T001", "transport unit"},
        {525, 4, u"VA01", "meal unit"},
        {513, 4, u"DiaA", ""},
        {516, 4, u"HorA", ""},
        {501, 4, u"%SbA", ""},
        {59, 4, u"F000", ""},
    });
    // These rows have no code of their own in the template, only the note in column 3. The
    // relation sheet does show codes for some of them, for example I266 at row 169, so the two
    // sheets differ here on purpose of the expected data.
    for (int row : {169, 170, 171, 172, 223, 224, 225, 226, 575, 576, 577, 578, 622, 623, 624}) {
        EXPECT_EQ(g.GetText(2, row), QString()) << "configuration row " << row;
        EXPECT_EQ(g.GetText(3, row), QStringLiteral("=> busco Cnf Empresa")) << row;
    }
}

TEST(PlanilhaEventosTemplate, UserRowsCarryOnlyTheirPayrollCode) {
    const grid::Spread &g = inicial().grade1;
    // Starts from an empty row and sets index 1, which is column 2. Comparing the full row thus
    // also proves that user rows ship without description, note, unit or marks.
    auto userRow = [](int event) {
        QStringList cells = expectedRow({});
        cells[1] = three(event);
        return cells;
    };
    // Earnings rows sit 200 above their code: row 321 holds 121 and row 469 holds 269.
    for (int row = 321; row <= 469; ++row) EXPECT_EQ(rowOf(g, row), userRow(row - 200)) << row;
    // Deduction rows use another distance, 370: row 721 holds 351 and row 819 holds 449. Moving
    // either block means changing its offset along with its bounds.
    for (int row = 721; row <= 819; ++row) EXPECT_EQ(rowOf(g, row), userRow(row - 370)) << row;
    // Samples from the user areas right after the titles at rows 470 and 820. They must be wholly
    // empty, with not even a dash in column 2.
    for (int row : {471, 485, 499, 821, 825})
        EXPECT_EQ(rowOf(g, row), expectedRow({})) << "row " << row << " is left for the loading";
}

// On rows 1 to 999 column 1 holds "I" plus a payroll code, a dash, or a title; column 2 holds "V"
// plus the row number; column 3 the description. Rows 60 and 61 read I041 and I042 here but 042
// and 041 on the worksheet, so column 1 cannot be derived from the worksheet's column 2.
TEST(RelacaoCodigosContents, EventRowsFollowTheWorksheet) {
    const grid::Spread &g = inicial().grade2;
    expectCells(g, {
        {1, 1, u"===== P R O V E N T O S   D O   S I S T E M A =====", "title in column 1"},
        {1, 2, u"", "row 1 has no token"},
        {2, 1, u"I002", "mapped row"},
        {2, 2, u"V002", "human-resources token"},
        {2, 3, u"Pró-Labore 01", "template description"},
        {3, 1, u"-", "unmapped row"},
        {5, 1, u"-", "empty row"},
        {5, 3, u"", "empty row has no description"},
        {60, 1, u"I041", "reverse of the worksheet"},
        {61, 1, u"I042", "reverse of the worksheet"},
        {169, 1, u"I266", "configuration row"},
        {172, 1, u"I269", ""},
        {575, 1, u"I446", ""},
        {578, 1, u"I449", ""},
        {821, 1, u"I346", "reserved user row"},
        {822, 1, u"-", ""},
        {321, 1, u"I121", "user row"},
        {321, 3, u"", "user rows have no description"},
        {470, 1, u"===== P R O V E N T O S   D O   U S U Á R I O   ( em \"Proventos do Sistema LIRVO\" ) =====",
         "the relation sheet's shorter title"},
        {820, 1, u"===== D E S C O N T O S   D O   U S U Á R I O   ( em \"Descontos do Sistema LIRVO\" ) =====", ""},
        {470, 3, u"", "titles have no description"},
        {651, 3, u"Férias Vencidas-Desconto Extra", "its own wording"},
        {181, 3, u"Provento Final 01 (após os cálculos) ", "trailing blank"},
        {999, 2, u"V999", "last event token"},
    });
}

// Covers the rows from 1000 on, where the event rows end. The two token columns are independent:
// row 1009 pairs E030 with E005, and a dash in column 1 marks a row with only the second token.
// Headings leave column 2 empty, while the sub-title at row 1127 repeats its text in both columns.
TEST(RelacaoCodigosContents, TokenFamilies) {
    const grid::Spread &g = inicial().grade2;
    expectCells(g, {
        {1000, 1, u"CÓDGOS Ennn - Empresas", "family heading, its spelling kept"},
        {1000, 2, u"", ""},
        {1002, 1, u"-", "no payroll token"},
        {1002, 2, u"E800", ""},
        {1005, 1, u"E001", ""},
        {1005, 2, u"E001", ""},
        {1005, 3, u"Código Único da Empresa", ""},
        {1009, 1, u"E030", ""},
        {1009, 2, u"E005", ""},
        {1009, 3, u"Razão Social (80 caracteres)", ""},
        {1011, 2, u"E007", "token without payroll token first, in token order"},
        {1012, 1, u"E005", ""},
        {1012, 2, u"E008", ""},
        {1127, 1, u"Cadastro eSocial", "sub-title in both columns"},
        {1127, 2, u"Cadastro eSocial", ""},
        {1239, 1, u"CÓDIGOS Bnnn - Bancos", ""},
        {1318, 1, u"Cadastro de Tomadores de Serviços", "section row with a description"},
        {1318, 2, u"", ""},
        {1318, 3, u"Código Único do Sindicato", ""},
        {1455, 1, u"Dnnn", "pattern row"},
        {1455, 2, u"Annn", ""},
        {1455, 3, u"Extenso de Data : nnn = Campo de Fun = Cnnn", ""},
        {1566, 1, u"C002", ""},
        {1566, 2, u"C100", ""},
        {1566, 3, u"Foto do Funcionário ( 113 x 151 pixels = 30 x 40 mm )", ""},
        {1596, 1, u"C029/30", "two payroll fields in one cell"},
        {1596, 2, u"C130", ""},
        {2106, 1, u"C268/75", ""},
        {2110, 2, u"C980", ""},
        {2110, 1, u"-", ""},
        {2127, 1, u"CÓDIGOS Tnnn - Tabelas", ""},
        {2327, 1, u"T101", ""},
        {2327, 2, u"T201", ""},
        {2327, 3, u"Valor Hora Fixa 01", ""},
        {2640, 1, u"-", "last row"},
        {2640, 2, u"T703", ""},
    });
    // Fifteen rows share one token in column 1 while column 2 counts on: row 1168 gives E192 and
    // row 1182 gives E206. Column 1 is therefore no unique key.
    for (int row = 1168; row <= 1182; ++row) {
        EXPECT_EQ(g.GetText(1, row), QStringLiteral("E162")) << row;
        EXPECT_EQ(g.GetText(2, row), QStringLiteral("E%1").arg(three(192 + row - 1168))) << row;
    }
    // Ten more rows that repeat a single token.
    for (int row = 1364; row <= 1373; ++row) EXPECT_EQ(g.GetText(1, row), QStringLiteral("G251")) << row;
    // Every row of the families is filled: a heading, a section or a token row.
    for (int row = 1000; row <= LinhasRelacaoCodigos; ++row) EXPECT_FALSE(g.GetText(1, row).isEmpty()) << row;
}

// Pins the shape by literal numbers instead of the workflow constants, so a changed constant fails
// here rather than moving the expectation with it.
TEST(PlanilhaLayout, WorksheetShapeHeadersAndPrint) {
    const grid::Spread &g = inicial().grade1;
    EXPECT_EQ(g.MaxCols(), 19);
    EXPECT_EQ(g.MaxRows(), 999);
    EXPECT_EQ(g.sheetAt(1).name, QStringLiteral("Planilha 1"));
    EXPECT_EQ(g.ColHeaderRows(), 2);
    EXPECT_EQ(g.RowHeaderDisplay(), 1) << "row headers number the rows";
    // Header coordinates on both axes address the corner cell, above the row headers and left of
    // the column headers.
    EXPECT_EQ(g.GetText(grid::kHeader, grid::kHeader), QStringLiteral("ITEM Qo-RH"));
    static constexpr const char16_t *titles[19] = {
        u"Descrição Qo-RH", u"=Lirvo", u"Descrição LIRVO", u"Unidade", u"A", u"B", u"C", u"IRRF", u"INSS", u"FGTS",
        u"SFAM", u"Natureza", u"Tipo", u"INSS", u"IRRF", u"FGTS", u"INSS", u"IRRF", u"FGTS"};
    // The worksheet has two header rows: group headings lie in kHeader and column titles in
    // kHeader2. INSS, IRRF and FGTS each occur three times, so a title alone does not identify a
    // column.
    for (int col = 1; col <= 19; ++col)
        EXPECT_EQ(g.GetText(col, grid::kHeader2), QString::fromUtf16(titles[col - 1])) << col;
    // First column and width of each merged heading. Together they cover the 19 columns without
    // gap or overlap: 4 + 3 + 4 + 5 + 3.
    struct Group {
        int col, ncols;
        const char16_t *text;
    } groups[] = {{1, 4, u"CONVERSÃO DE EVENTOS LIRVO => Qo-RH"},
                  {5, 3, u"BASE SALÁRIO"},
                  {8, 4, u"INCIDÊNCIAS"},
                  {12, 5, u"CÓDIGOS eSOCIAL"},
                  {17, 3, u"FÉRIAS GOZO"}};
    for (const Group &gr : groups) {
        EXPECT_EQ(g.GetText(gr.col, grid::kHeader), QString::fromUtf16(gr.text));
        int ac = 0, ar = 0, nc = 0, nr = 0;
        // Asks from the last column of the group, not the first, to show that the merge reaches
        // that far and reports its starting cell. For the first group that is column 1 + 4 - 1 =
        // 4, which must answer with column 1. ASSERT stops the test here because the values read
        // below mean nothing without a span.
        ASSERT_TRUE(g.GetCellSpan(gr.col + gr.ncols - 1, grid::kHeader, ac, ar, nc, nr)) << gr.col;
        EXPECT_EQ(ac, gr.col);
        EXPECT_EQ(nc, gr.ncols);
        EXPECT_EQ(nr, 1);
    }
    // Index 0 is the row-header column and 1 to 19 are the data columns, hence 20 entries for 19
    // columns.
    const double widths[20] = {5, 36, 5, 36, 6.5, 3.5, 3.5, 3.5, 3.5, 3.5, 3.5, 4, 6, 3, 3.5, 5, 3.5, 3.5, 5, 3.5};
    EXPECT_EQ(g.ColWidth(grid::kHeader), widths[0]);
    for (int col = 1; col <= 19; ++col) EXPECT_EQ(g.ColWidth(col), widths[col]) << col;
    // One row from the middle stands for the ordinary visible rows.
    EXPECT_EQ(g.RowHeight(500), workflow::AlturaLinhaVisivel);
    EXPECT_EQ(g.PrintHeader(), QStringLiteral("/c/fb1/fz\"12\"Planilha de Conversão de Eventos LIRVO=>Qo-RH/n"));
    EXPECT_EQ(g.PrintFooter(), QStringLiteral("/n/c/fb1/fz\"12\"Página Número: /p"));
    EXPECT_EQ(g.PrintJobName(), QStringLiteral("Eventos-Conversão"));
}

// The reset copies a block of values from the template to the worksheet cell by cell, so equal row
// and column counts keep each value in its place.
TEST(PlanilhaLayout, TemplateSharesTheWorksheetShape) {
    const Planilhas &p = inicial();
    EXPECT_EQ(p.grade3.MaxCols(), 19);
    EXPECT_EQ(p.grade3.MaxRows(), 999);
    EXPECT_EQ(p.grade3.sheetAt(1).look, p.grade1.sheetAt(1).look);
    for (int col = 1; col <= 19; ++col) EXPECT_EQ(p.grade3.GetText(col, grid::kHeader2), p.grade1.GetText(col, grid::kHeader2));
}

// The 2640 rows are 999 event rows followed by 1641 token-family rows starting at 1000. With a
// single header row the titles are read from kHeader, not from kHeader2 as on the worksheet.
TEST(PlanilhaLayout, RelationSheetShapeHeadersAndPrint) {
    const grid::Spread &g = inicial().grade2;
    EXPECT_EQ(g.MaxCols(), 3);
    EXPECT_EQ(g.MaxRows(), 2640);
    EXPECT_EQ(g.ColHeaderRows(), 1);
    EXPECT_EQ(g.GetText(1, grid::kHeader), QStringLiteral("LIRVO"));
    EXPECT_EQ(g.GetText(2, grid::kHeader), QStringLiteral("Qo-RH"));
    EXPECT_EQ(g.GetText(3, grid::kHeader), QStringLiteral("DESCRIÇÃO ORIGINAL Qo-RH"));
    EXPECT_EQ(g.PrintFooter(), QStringLiteral("/n/c/fb1/fz\"12\"Página Número: /p"));
    EXPECT_EQ(g.PrintJobName(), QStringLiteral("Relação de Códigos LIRVO-Qo-RH"));
}

// Each bold row is paired with the plain row right below it, so bold set on a whole column or
// sheet would fail as well.
TEST(PlanilhaLayout, TitleRowsStandOut) {
    const grid::Spread &g = inicial().grade1;
    EXPECT_TRUE(g.sheetAt(1).format(1, 470).fontBold);
    EXPECT_FALSE(g.sheetAt(1).format(1, 471).fontBold);
    EXPECT_EQ(g.sheetAt(1).format(2, 2).hAlign, grid::HAlign::Center) << "codes sit centred";
    EXPECT_EQ(g.sheetAt(1).format(1, 2).hAlign, grid::HAlign::Left) << "descriptions read from the left";
    const grid::Spread &r = inicial().grade2;
    EXPECT_TRUE(r.sheetAt(1).format(1, 1001).fontBold) << "section row";
    EXPECT_FALSE(r.sheetAt(1).format(1, 1002).fontBold) << "token row";
}

// Dirties all three grids, resets them, then checks both what must come back and what must stay as
// the user left it. It needs its own Planilhas because the edits would otherwise leak into the
// shared grids.
TEST(RestauraPlanilha, CopiesValuesOnlyAndRewritesTheEventTokens) {
    Planilhas p;
    grid::Spread &g1 = p.grade1, &g2 = p.grade2, &g3 = p.grade3;
    // Taken before any edit, to compare after the reset. The arguments run column, row, last
    // column, last row: all three columns from row 1000 to the end.
    const grid::ValueArray families = g2.ReadValues(1, 1000, 3, LinhasRelacaoCodigos);

    // What a loading and a user leave behind: a centred note, an appended row, a typed code,
    // a changed width; relation tokens written over.
    g1.SetCol(2);
    // SetText writes at the current column and row, and each setter leaves the other coordinate
    // alone. Column 2 therefore stays selected for row 471 below, and row 471 for the description
    // in column 1.
    g1.SetRow(225);
    g1.SetText(QStringLiteral("( não tem )"));
    // A format change on the cell whose text the reset will clear; the later check expects this
    // alignment to outlive the text.
    g1.SetTypeHAlign(1);
    g1.SetRow(471);
    g1.SetText(QStringLiteral("077"));
    // Only the column moves, so the description lands beside the code 077 in row 471.
    g1.SetCol(1);
    g1.SetText(QStringLiteral("Evento do usuário"));
    g1.SetColWidth(3, 20);
    // Column 1 of the relation sheet is outside the reset, so this token has to survive it.
    g2.SetCol(1);
    g2.SetRow(223);
    g2.SetText(QStringLiteral("I125"));
    g2.SetCol(2);
    // Rows 2 and 999 are the first and last to get a token. One is emptied and the other
    // overwritten, so a reset that filled only empty cells or stopped a row early would fail.
    g2.SetRow(2);
    g2.SetText(QString());
    g2.SetRow(999);
    g2.SetText(QStringLiteral("X"));
    // Row 1 lies just before the token range and must still be empty afterwards.
    g2.SetRow(1);
    g2.SetText(QString());
    // An edit of column 2 before the first loading lives in the template.
    g3.SetCol(2);
    // The template itself is edited here, so the reset has to carry 045 into the worksheet instead
    // of returning to the shipped contents.
    g3.SetRow(78);
    g3.SetText(QStringLiteral("045"));

    // This is the second reset on these grids, the constructor having run the first, so it also
    // shows that the call can be repeated.
    workflow::RestauraPlanilha(g1, g2, g3);

    EXPECT_EQ(g1.MaxRows(), 999);
    EXPECT_EQ(g1.MaxCols(), 19);
    // Compares the whole block of 19 by 999 values, which includes the edited template cell and
    // the empty ones.
    EXPECT_EQ(g1.ReadValues(1, 1, 19, 999), g3.ReadValues(1, 1, 19, 999)) << "the worksheet holds the template";
    EXPECT_EQ(g1.GetText(2, 78), QStringLiteral("045"));
    // The template is empty here, so an empty result proves that blanks are copied too; copying
    // only filled cells would leave 077 behind.
    EXPECT_EQ(g1.GetText(2, 471), QString());
    EXPECT_EQ(g1.GetText(2, 225), QString());
    EXPECT_EQ(g1.sheetAt(1).format(2, 225).hAlign, grid::HAlign::Right) << "formats stay the worksheet's";
    // The worksheet starts with 36 for this column, so 20 can only be the width set above.
    EXPECT_EQ(g1.ColWidth(3), 20) << "widths stay the worksheet's";
    EXPECT_TRUE(g1.sheetAt(1).format(1, 820).fontBold);
    EXPECT_EQ(g1.GetText(1, grid::kHeader2), QStringLiteral("Descrição Qo-RH"));

    // Title rows such as 470 are in this range and get a token as well: row 470 holds V470 beside
    // its title.
    for (int row = 2; row <= 999; ++row) EXPECT_EQ(g2.GetText(2, row), "V" + three(row)) << row;
    EXPECT_EQ(g2.GetText(2, 1), QString()) << "row 1 gets no token";
    EXPECT_EQ(g2.GetText(1, 223), QStringLiteral("I125")) << "column 1 is not touched";
    // Bounds the rewrite from below: tokens stop at row 999 and nothing from 1000 on is written.
    EXPECT_EQ(g2.ReadValues(1, 1000, 3, LinhasRelacaoCodigos), families) << "the families never change";
}

// With no rows there is nowhere to put a value, so the reset has to restore the row count itself
// and not rely on the worksheet's current size.
TEST(RestauraPlanilha, FillsAWorksheetThatHasNoRows) {
    grid::Spread g1, g2, g3;
    workflow::MontaPlanilhas(g1, g2, g3);
    g1.SetMaxRows(0);
    workflow::RestauraPlanilha(g1, g2, g3);
    EXPECT_EQ(g1.MaxRows(), 999);
    EXPECT_EQ(g1.GetText(1, 2), QStringLiteral("Pró-Labore 01"));
    // A cell far down the sheet, 469 - 200 = 269, shows that the restored rows are filled and not
    // merely present.
    EXPECT_EQ(g1.GetText(2, 469), QStringLiteral("269"));
}

// Each line is a row number, then one tab-separated cell per column. Lines may come with or
// without a carriage return; comment lines and blank lines give no row. The result counts from 0,
// so sheet row 2, column 1 is v[1][0].
TEST(LeDadosPlanilha, ReadsCellsExactlyAndRefusesMalformedLines) {
    const grid::ValueArray v =
        workflow::LeDadosPlanilha(u"# comment\n2\t a \t\tc\r\n\n3\t\tb \t\n", 3, 3);
    // Row 1 is not named in the text, and its cells come back null rather than missing, so the
    // result keeps its full size.
    EXPECT_TRUE(v[0][0].isNull());
    // The line for row 2 splits into " a ", nothing and "c": blanks around a text are kept, two
    // tabs in a row leave column 2 null, and the carriage return does not end up in column 3.
    EXPECT_EQ(v[1][0].toString(), QStringLiteral(" a "));
    EXPECT_TRUE(v[1][1].isNull());
    EXPECT_EQ(v[1][2].toString(), QStringLiteral("c"));
    EXPECT_EQ(v[2][1].toString(), QStringLiteral("b ")) << "a trailing empty cell keeps the blank";

    // Each text breaks one rule for a sheet of 3 rows and 3 columns: rows 4 and 0 fall just
    // outside 1 to 3, and A to D are one cell too many. The last is well formed line by line and
    // fails only because row 1 appears twice, even though the two lines fill different columns.
    struct Bad {
        const char16_t *text;
        const char *what;
    } bad[] = {{u"x\tA\n", "row number missing"},
               {u"4\tA\n", "row past the sheet"},
               {u"0\tA\n", "row before the sheet"},
               {u"1\tA\tB\tC\tD\n", "more cells than columns"},
               {u"1\tA\n1\t\tB\n", "row given twice"}};
    // Malformed data has to throw instead of being skipped or cut short, so a mistake in a table
    // cannot turn into a worksheet with a wrong or absent row.
    for (const Bad &b : bad)
        EXPECT_THROW(workflow::LeDadosPlanilha(QStringView(b.text), 3, 3), std::invalid_argument) << b.what;
}
