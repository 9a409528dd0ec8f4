// The cell types without the window: each page's settings written over the selection and read
// back, locked cells, undo levels, the refusals (edit lock, a minimum above its maximum, a date
// limit that is no date), and the field rules (numbers, dates, typed characters).
#include "Planilha.h"

#include "formatting/TipoCelula.h"
#include "workspace/Desfazer.h"

#include <gtest/gtest.h>

using namespace formatting;

namespace {

// Points the grid's Col and Row at one cell, which the property calls after it (CellType, SetLock,
// TypeDateMin) then read or write. This is separate from the active cell and the selection, which
// decide where AplicaTipo writes. The tests address the cell again after an apply instead of
// relying on where it left Col and Row.
void endereca(grid::Spread &g, int col, int row)
{
    g.SetCol(col);
    g.SetRow(row);
}

} // namespace

// Applies one filled-in AjustesTipo per page to the block B2:C4 and checks its six cells twice:
// through LeCelula, which turns the cell back into settings, and through the grid's own properties
// where the stored form differs from the field's.
TEST(TipoCelula, EachPageWritesItsPropertiesOverTheSelectionAndReadsBack)
{
    struct Caso {
        const char *nome;
        AjustesTipo ajustes;
        int tipo;
    };
    AjustesTipo moeda;
    moeda.pagina = PaginaMoeda;
    moeda.orientacao = 2;
    moeda.negativoMoeda = 5;
    moeda.positivoMoeda = 3;
    // One limit is written with a comma and the other with a point, as both must be read as
    // decimals. They come back in TextoNumero's form, so "-10,5" is read back as "-10,50".
    moeda.minimo = "-10,5";
    moeda.maximo = "250.25";
    moeda.casas = 4;
    moeda.giro = true;
    moeda.incremento = "0,5";
    moeda.negativoVermelho = false;
    moeda.zeroInicial = false;
    moeda.elipse = true;
    moeda.mostraSimbolo = true;
    moeda.simbolo = "US$";
    moeda.mostraSeparador = false;
    // The copy keeps mostraSimbolo on and "US$" as the symbol. That is deliberate input for the
    // number page, which must drop both when it writes the cell.
    AjustesTipo numero = moeda;
    numero.pagina = PaginaNumero;
    numero.negativoNumero = 4;
    AjustesTipo data;
    data.pagina = PaginaData;
    // The settings and the grid count date formats differently: 2 here is expected as
    // TypeDateFormat 3 below.
    data.formatoData = 2;
    data.orientacaoData = 1;
    data.dataMinima = "05/03/1990";
    data.dataMaxima = "31/12/2030";
    data.giroData = true;
    data.elipseData = true;
    data.separadorData = 45;
    AjustesTipo texto;
    texto.pagina = PaginaTexto;
    texto.conjunto = 3;
    texto.orientacaoTexto = 4;
    texto.tamanho = "60";
    texto.caixa = 2;
    texto.multiplasLinhas = true;
    texto.elipseTexto = true;
    AjustesTipo estatico;
    estatico.pagina = PaginaEstatico;
    estatico.multiplasLinhas = true;
    const Caso casos[] = {
        {"currency", moeda, grid::CellTypeCurrency},  {"number", numero, grid::CellTypeNumber},
        {"date", data, grid::CellTypeDate},           {"text", texto, grid::CellTypeEdit},
        {"static", estatico, grid::CellTypeStaticText},
    };
    for (const Caso &c : casos) {
        // A new sheet for each case, since AplicaTipo takes no grid and works on
        // Module1::SpreadAtivo. The constructor sets that pointer and clears the change flags and
        // the undo levels, so the checks after the loops see this case alone.
        PlanilhaAtiva p;
        // A2 touches the block on its left; its type is kept to show afterwards that the write
        // stopped at the selection's edge.
        endereca(p.g, 1, 2);
        const int vizinho = p.g.CellType();
        p.g.SetSelection(2, 2, 3, 4);
        ASSERT_TRUE(AplicaTipo(c.ajustes)) << c.nome;
        for (int col = 2; col <= 3; ++col)
            for (int row = 2; row <= 4; ++row) {
                endereca(p.g, col, row);
                EXPECT_EQ(p.g.CellType(), c.tipo) << c.nome << " " << col << "," << row;
                // Declared inside the loop so that no value read from the previous cell can make
                // this one pass.
                AjustesTipo lido;
                LeCelula(p.g, lido);
                EXPECT_EQ(lido.pagina, c.ajustes.pagina) << c.nome;
                // Currency and number share these fields. The test goes by the order of the page
                // constants, so renumbering them could skip this group without any failure.
                if (c.ajustes.pagina <= PaginaNumero) {
                    EXPECT_EQ(lido.orientacao, 2) << c.nome;
                    EXPECT_EQ(lido.minimo, TextoNumero(-10.5)) << c.nome;
                    EXPECT_EQ(lido.maximo, TextoNumero(250.25)) << c.nome;
                    EXPECT_EQ(lido.casas, 4) << c.nome;
                    EXPECT_TRUE(lido.giro) << c.nome;
                    EXPECT_EQ(lido.incremento, TextoNumero(0.5)) << c.nome;
                    EXPECT_FALSE(lido.negativoVermelho) << c.nome;
                    EXPECT_FALSE(lido.zeroInicial) << c.nome;
                    EXPECT_TRUE(lido.elipse) << c.nome;
                    EXPECT_FALSE(lido.mostraSeparador) << c.nome;
                }
                if (c.ajustes.pagina == PaginaMoeda) {
                    EXPECT_EQ(lido.negativoMoeda, 5);
                    EXPECT_EQ(lido.positivoMoeda, 3);
                    EXPECT_TRUE(lido.mostraSimbolo);
                    EXPECT_EQ(lido.simbolo, "US$");
                    // The cell's decimal mark is the comma, even though maximo was given with a
                    // point.
                    EXPECT_EQ(p.g.TypeCurrencyDecimal(), ",");
                }
                if (c.ajustes.pagina == PaginaNumero) {
                    // A number shows no currency symbol.
                    EXPECT_EQ(lido.negativoNumero, 4);
                    EXPECT_FALSE(p.g.TypeCurrencyShowSymbol());
                    EXPECT_EQ(p.g.TypeCurrencySymbol(), "");
                }
                if (c.ajustes.pagina == PaginaData) {
                    // The fields hold day/month/year and the grid holds year, month and day
                    // without separators: "05/03/1990" is stored as "19900305".
                    EXPECT_EQ(p.g.TypeDateMin(), "19900305");
                    EXPECT_EQ(p.g.TypeDateMax(), "20301231");
                    EXPECT_EQ(p.g.TypeDateFormat(), 3);
                    EXPECT_EQ(p.g.TypeDateSeparator(), 45);
                    // No setting in this case asks for the century, yet the cell must have it on,
                    // as the limits are given with four-digit years.
                    EXPECT_TRUE(p.g.TypeDateCentury());
                    EXPECT_EQ(lido.dataMinima, "05/03/1990");
                    EXPECT_EQ(lido.dataMaxima, "31/12/2030");
                    EXPECT_EQ(lido.separadorData, 45);
                    EXPECT_TRUE(lido.giroData && lido.elipseData);
                }
                if (c.ajustes.pagina == PaginaTexto) {
                    EXPECT_EQ(lido.conjunto, 3);
                    EXPECT_EQ(lido.orientacaoTexto, 4);
                    EXPECT_EQ(lido.tamanho, "60");
                    EXPECT_EQ(lido.caixa, 2);
                    EXPECT_TRUE(lido.multiplasLinhas);
                    EXPECT_FALSE(lido.senha);
                    EXPECT_TRUE(lido.elipseTexto);
                }
                if (c.ajustes.pagina == PaginaEstatico)
                    EXPECT_TRUE(p.g.TypeTextWordWrap());
            }
        // Outside the block nothing changed.
        endereca(p.g, 1, 2);
        EXPECT_EQ(p.g.CellType(), vizinho) << c.nome;
        EXPECT_TRUE(Module1::PastaAlterada[1]) << c.nome;
        EXPECT_TRUE(p.mensagens.isEmpty()) << c.nome;
    }
}

TEST(TipoCelula, TheVerticalAlignmentStaysAndTheDatePageKeepsTheHorizontalOneToo)
{
    for (int pagina : {int(PaginaMoeda), int(PaginaData), int(PaginaEstatico)}) {
        PlanilhaAtiva p;
        p.ativa("B2");
        endereca(p.g, 2, 2);
        // Both alignments are set to known values before the apply, so that an apply which rewrote
        // the vertical one would show. The horizontal one is held to its old value for the date
        // page alone.
        p.g.SetTypeVAlign(2);
        p.g.SetTypeHAlign(1);
        AjustesTipo a;
        a.pagina = pagina;
        ASSERT_TRUE(AplicaTipo(a));
        endereca(p.g, 2, 2);
        EXPECT_EQ(p.g.TypeVAlign(), 2) << pagina;
        if (pagina == PaginaData)
            EXPECT_EQ(p.g.TypeHAlign(), 1);
    }
}

TEST(TipoCelula, AFormulaStaysForNumbersAndGoesForDatesAndTexts)
{
    // Runs through the five pages by number, so this loop has to follow if a page is added or the
    // constants change.
    for (int pagina = 1; pagina <= 5; ++pagina) {
        PlanilhaAtiva p;
        p.escreve("A1", "2");
        p.ativa("B1");
        endereca(p.g, 2, 1);
        p.g.SetFormula("A1*3");
        AjustesTipo a;
        a.pagina = pagina;
        ASSERT_TRUE(AplicaTipo(a));
        endereca(p.g, 2, 1);
        // One comparison covers both outcomes: below PaginaData the formula must still be there,
        // and from PaginaData on it must be gone.
        EXPECT_EQ(p.g.Formula().isEmpty(), pagina >= PaginaData) << pagina;
    }
}

TEST(TipoCelula, NothingSelectedChangesTheActiveCellOnly)
{
    PlanilhaAtiva p;
    p.ativa("C5");
    AjustesTipo a;
    a.pagina = PaginaEstatico;
    ASSERT_TRUE(AplicaTipo(a));
    endereca(p.g, 3, 5);
    EXPECT_EQ(p.g.CellType(), grid::CellTypeStaticText);
    // C4 above and D5 to the right stand for the neighbours that an apply without a selection must
    // leave alone.
    endereca(p.g, 3, 4);
    EXPECT_NE(p.g.CellType(), grid::CellTypeStaticText);
    endereca(p.g, 4, 5);
    EXPECT_NE(p.g.CellType(), grid::CellTypeStaticText);
}

TEST(TipoCelula, ALockedCellKeepsItsTypeAndMessage57ComesOnce)
{
    PlanilhaAtiva p;
    // Two locked cells, B3 and C3, lie inside the selected A1:D4, so a message for each cell would
    // be recorded as 57 twice. The apply still returns true and changes the free cells, such as
    // B4.
    endereca(p.g, 2, 3);
    p.g.SetLock(true);
    endereca(p.g, 3, 3);
    p.g.SetLock(true);
    p.g.SetSelection(1, 1, 4, 4);
    AjustesTipo a;
    a.pagina = PaginaNumero;
    ASSERT_TRUE(AplicaTipo(a));
    endereca(p.g, 2, 3);
    EXPECT_NE(p.g.CellType(), grid::CellTypeNumber);
    endereca(p.g, 2, 4);
    EXPECT_EQ(p.g.CellType(), grid::CellTypeNumber);
    EXPECT_EQ(p.mensagens, QList<qint32>{57});
}

TEST(TipoCelula, EachBlockIsOneUndoLevelAndUndoPutsTheCellsBack)
{
    PlanilhaAtiva p;
    endereca(p.g, 1, 1);
    const int antes = p.g.CellType();
    p.g.SetSelection(1, 1, 2, 2);
    // The second block, E5:F8, does not touch the first, A1:B2. Each block gets its own undo
    // level, so two calls of Desfazer are needed to take back this one apply.
    p.g.AddSelection(5, 5, 6, 8);
    AjustesTipo a;
    a.pagina = PaginaData;
    ASSERT_TRUE(AplicaTipo(a));
    EXPECT_EQ(Module1::DesfazerNivel[1], 2);
    Module1::Desfazer();
    Module1::Desfazer();
    endereca(p.g, 1, 1);
    EXPECT_EQ(p.g.CellType(), antes);
    // F8 is the far corner of the second block. It is compared with the type read from A1, as both
    // cells start out with the sheet's default.
    endereca(p.g, 6, 8);
    EXPECT_EQ(p.g.CellType(), antes);
}

TEST(TipoCelula, AnApplyAsksTheEditLockAgain)
{
    PlanilhaAtiva p;
    p.ativa("A1");
    // The lock is shared state that outlives the sheet; PlanilhaAtiva's destructor turns it off
    // again for the next test. The script answers message 55 with Ok, and the apply must be
    // refused all the same.
    Module1::BloqueioEdicao = true;
    AjustesTipo a;
    a.pagina = PaginaEstatico;
    EXPECT_FALSE(AplicaTipo(a));
    EXPECT_EQ(p.mensagens, QList<qint32>{55});
    endereca(p.g, 1, 1);
    EXPECT_NE(p.g.CellType(), grid::CellTypeStaticText);
    EXPECT_FALSE(Module1::PastaAlterada[1]);
}

TEST(TipoCelula, LimitsTheWrongWayRoundOrNoDateAreRefusedAndNothingChanges)
{
    // The message tells the refusals apart: 90 for limits in the wrong order, 91 for text that is
    // no date, 35 for a length that is too large. For the date page the order is that of the
    // calendar, so 02/01/2000 is after 01/01/2000.
    struct Caso {
        const char *nome;
        int pagina;
        QString minimo, maximo;
        qint32 mensagem;
    } casos[] = {
        {"currency min above max", PaginaMoeda, "100", "99,99", 90},
        {"number min above max", PaginaNumero, "5", "-5", 90},
        {"date min after max", PaginaData, "02/01/2000", "01/01/2000", 90},
        {"min not a date", PaginaData, "31/02/2000", "01/01/2001", 91},
        {"max not a date", PaginaData, "01/01/2000", "31/13/2000", 91},
        {"length over 32767", PaginaTexto, "40000", "", 35},
    };
    for (const Caso &c : casos) {
        PlanilhaAtiva p;
        p.ativa("B2");
        AjustesTipo a;
        a.pagina = c.pagina;
        if (c.pagina == PaginaData) {
            a.dataMinima = c.minimo;
            a.dataMaxima = c.maximo;
        } else if (c.pagina == PaginaTexto) {
            // The text page has no limits, so the case's minimo column carries the length here.
            a.tamanho = c.minimo;
        } else {
            a.minimo = c.minimo;
            a.maximo = c.maximo;
        }
        endereca(p.g, 2, 2);
        const int antes = p.g.CellType();
        EXPECT_FALSE(AplicaTipo(a)) << c.nome;
        EXPECT_EQ(p.mensagens, QList<qint32>{c.mensagem}) << c.nome;
        endereca(p.g, 2, 2);
        EXPECT_EQ(p.g.CellType(), antes) << c.nome;
        // No undo level and no change flag: the settings have to be checked before anything is
        // written, or a refused apply would leave an empty step in the history.
        EXPECT_EQ(Module1::DesfazerNivel[1], 0) << c.nome;
        EXPECT_FALSE(Module1::PastaAlterada[1]) << c.nome;
    }
}

TEST(TipoCelula, OnASheetOtherThanTheFirstNoUndoIsRecorded)
{
    PlanilhaAtiva p;
    p.g.InsertSheets(2, 1);
    p.g.SetActiveSheet(2);
    p.ativa("A1");
    // Left as constructed, the settings stand for the currency page, which is why that type is
    // expected below.
    AjustesTipo a;
    ASSERT_TRUE(AplicaTipo(a));
    // SetActiveSheet chose the sheet the apply works on; SetSheet chooses the one the property
    // calls address. Without it the type could be read from another sheet.
    p.g.SetSheet(2);
    endereca(p.g, 1, 1);
    EXPECT_EQ(p.g.CellType(), grid::CellTypeCurrency);
    // The write itself succeeded, so the level of 0 comes from the sheet and not from a refusal.
    EXPECT_EQ(Module1::DesfazerNivel[1], 0);
}

TEST(TipoCelula, NumbersFromTheFieldsReadTheLeadingNumberWithCommaOrPoint)
{
    // Reading stops at the first character that does not fit, so "3x" is 3, and text with no
    // leading number gives 0 instead of an error. An empty field therefore counts as 0.
    const struct {
        const char *texto;
        double valor;
    } casos[] = {{"-99999999,99", -99999999.99}, {"12.5", 12.5}, {"12,50", 12.5}, {"abc", 0}, {"", 0},
                 {"3x", 3},  {" 7", 7}, {"-", 0}, {".5", 0.5}, {"1,10", 1.1}};
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(NumeroDoCampo(c.texto), c.valor) << c.texto;
    // The program's decimal comma, whatever the system's locale; no thousands.
    EXPECT_EQ(TextoNumero(12.5), "12,50");
    EXPECT_EQ(TextoNumero(-99999999.99), "-99999999,99");
    // The text has two decimals, so smaller fractions are rounded: 0.005 becomes "0,01".
    EXPECT_EQ(TextoNumero(0.005), "0,01");
}

TEST(TipoCelula, DateLimitsAreYearMonthDayInTheGrid)
{
    EXPECT_EQ(DataParaGrade("01/01/1900"), "19000101");
    EXPECT_EQ(DataParaGrade("31/12/2100"), "21001231");
    // The empty string marks a text that is no date, here a 31st of February. Blanks give the same
    // result, so telling a blank field from a wrong date is left to LimiteParaGrade.
    EXPECT_EQ(DataParaGrade("31/02/2001"), "");
    EXPECT_EQ(DataParaGrade("          "), "");
    EXPECT_EQ(DataDaGrade("20070512"), "12/05/2007");
    EXPECT_EQ(DataDaGrade("2007051"), "");
    EXPECT_EQ(DataDaGrade("20071340"), "");
    // A blank limit is none: the widest the grid takes, and back as a blank field.
    EXPECT_EQ(LimiteParaGrade("          ", false), "00010101");
    // The second argument says which end is meant: true is the upper limit, so blank becomes the
    // last date, and false the lower, where blank becomes the first.
    EXPECT_EQ(LimiteParaGrade("", true), "99991231");
    EXPECT_EQ(LimiteParaGrade("31/12/2100", true), "21001231");
    // A wrong date stays empty and does not turn into the widest limit, otherwise a typing error
    // would silently lift the restriction.
    EXPECT_EQ(LimiteParaGrade("31/02/2001", false), "");
    EXPECT_EQ(LimiteDaGrade("00010101", false), QString(10, ' '));
    EXPECT_EQ(LimiteDaGrade("99991231", true), QString(10, ' '));
    // The widest date counts as blank at its own end only. As a lower limit, 99991231 is an
    // ordinary date and is shown.
    EXPECT_EQ(LimiteDaGrade("99991231", false), "31/12/9999");
    EXPECT_EQ(LimiteDaGrade("19000101", false), "01/01/1900");
}

// Both limits blank: the cell takes every date the grid has.
TEST(TipoCelula, BlankDateLimitsAreNoLimit)
{
    PlanilhaAtiva p;
    p.ativa("B2");
    AjustesTipo a;
    a.pagina = PaginaData;
    a.dataMinima = QString(10, ' ');
    a.dataMaxima = QString(10, ' ');
    EXPECT_TRUE(AplicaTipo(a));
    EXPECT_TRUE(p.mensagens.isEmpty());
    endereca(p.g, 2, 2);
    EXPECT_EQ(p.g.CellType(), grid::CellTypeDate);
    EXPECT_EQ(p.g.TypeDateMin(), "00010101");
    EXPECT_EQ(p.g.TypeDateMax(), "99991231");
    AjustesTipo lido;
    lido.pagina = PaginaData;
    LeCelula(p.g, lido);
    EXPECT_EQ(lido.dataMinima, QString(10, ' '));
    EXPECT_EQ(lido.dataMaxima, QString(10, ' '));
}

TEST(TipoCelula, TypedCharactersAreFilteredByField)
{
    // A null QChar means the character is dropped. The length takes digits but no minus, while the
    // limits take a minus and turn a comma into a point. Character 8, the backspace, must pass or
    // the field could not be corrected, and fields without a rule, such as 0 and 9, let the
    // character through.
    const struct {
        int campo;
        QChar c, esperado;
    } casos[] = {
        {CampoTamanho, '7', '7'},     {CampoTamanho, 'a', QChar()},  {CampoTamanho, '-', QChar()},
        {CampoTamanho, QChar(8), QChar(8)}, {CampoMinimo, ',', '.'}, {CampoMaximo, '-', '-'},
        {CampoIncremento, 'e', QChar()}, {CampoIncremento, '.', '.'}, {0, 'x', 'x'}, {9, '$', '$'},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FiltraCaractere(c.campo, c.c), c.esperado) << c.campo << " " << int(c.c.unicode());
}

TEST(TipoCelula, TheWaitLimitDependsOnThePage)
{
    EXPECT_EQ(LimiteCelulas(PaginaMoeda), 1000);
    EXPECT_EQ(LimiteCelulas(PaginaNumero), 1200);
    EXPECT_EQ(LimiteCelulas(PaginaData), 1500);
    EXPECT_EQ(LimiteCelulas(PaginaTexto), 2000);
    EXPECT_EQ(LimiteCelulas(PaginaEstatico), 4000);
    // A button has no page of its own here, so its type opens the currency page.
    EXPECT_EQ(PaginaDoTipo(grid::CellTypeButton), PaginaMoeda);
    EXPECT_EQ(PaginaDoTipo(grid::CellTypeEdit), PaginaTexto);
}

// Whole columns take the type in their line format: rows past the end once the sheet grows
// have it too, a cell of its own keeps its alignment and text, a date takes the formula away,
// a locked cell keeps its type (message 57), and undo gives back the very sheet.
TEST(TipoCelula, WholeColumnsTakeTheTypeAsTheirLineFormat)
{
    PlanilhaAtiva p(6, 30);
    endereca(p.g, 2, 5);
    p.g.SetText("12");
    p.g.SetTypeVAlign(2);
    endereca(p.g, 3, 9);
    p.g.SetFormula("B5*2");
    endereca(p.g, 3, 12);
    p.g.SetLock(true);
    // Row -1 at both ends selects columns B and C whole. They hold one case of each kind: B5 with
    // its own text and alignment, C9 with a formula, and C12 locked.
    p.g.SetSelection(2, -1, 3, -1);
    // A copy, not a reference, because the apply changes the workbook and the undo is compared
    // with this state at the end.
    const grid::Sheet antes = p.g.workbook().sheets[0];
    AjustesTipo a;
    a.pagina = PaginaData;
    ASSERT_TRUE(AplicaTipo(a));
    const grid::Sheet &s = p.g.workbook().sheets[0];
    EXPECT_EQ(s.colFormats().count(2), 1u);
    // Two columns of 30 rows could add up to 60 cells if the type were written row by row; the
    // limit of one more cell rules that out.
    EXPECT_LE(s.cellCount(), antes.cellCount() + 1) << "no cell written for each row";
    EXPECT_EQ(s.format(2, 5).cellType, grid::CellTypeDate);
    EXPECT_EQ(int(s.format(2, 5).vAlign), 2);
    EXPECT_EQ(s.text(2, 5), "12");
    EXPECT_EQ(s.format(3, 9).cellType, grid::CellTypeDate);
    endereca(p.g, 3, 9);
    EXPECT_TRUE(p.g.Formula().isEmpty());
    // The column's format now says date, so the locked cell needs a format of its own to keep its
    // old type.
    EXPECT_NE(s.format(3, 12).cellType, grid::CellTypeDate);
    EXPECT_EQ(s.format(4, 9).cellType, antes.format(4, 9).cellType);
    EXPECT_EQ(p.mensagens, QList<qint32>{57});
    p.g.SetMaxRows(40);
    EXPECT_EQ(p.g.workbook().sheets[0].format(3, 40).cellType, grid::CellTypeDate);
    // Back to 30 rows before the undo, so that the size changed by this test does not count as a
    // difference in the comparison of whole sheets.
    p.g.SetMaxRows(30);
    Module1::Desfazer();
    grid::Sheet desfeita = p.g.workbook().sheets[0];
    // The active cell is taken from the earlier copy, which leaves it out of the comparison: what
    // must match is the content and the formats.
    desfeita.activeCol = antes.activeCol;
    desfeita.activeRow = antes.activeRow;
    EXPECT_TRUE(desfeita == antes);
    endereca(p.g, 3, 9);
    EXPECT_EQ(p.g.Formula(), "B5*2");
}

// The whole sheet with nothing locked is one write of the sheet's own format.
TEST(TipoCelula, TheWholeSheetTakesTheTypeAsItsOwnFormat)
{
    PlanilhaAtiva p(6, 30);
    p.g.SetSelection(-1, -1, -1, -1);
    AjustesTipo a;
    a.pagina = PaginaNumero;
    ASSERT_TRUE(AplicaTipo(a));
    const grid::Sheet &s = p.g.workbook().sheets[0];
    // defaultFormat gives a key into the shared styles, which get resolves to the format itself.
    EXPECT_EQ(grid::styles::get(s.defaultFormat()).cellType, grid::CellTypeNumber);
    // With 6 columns and 30 rows, a write cell by cell would leave up to 180 cells; here the sheet
    // stays empty.
    EXPECT_EQ(s.cellCount(), 0u);
    EXPECT_TRUE(p.mensagens.isEmpty());
}
