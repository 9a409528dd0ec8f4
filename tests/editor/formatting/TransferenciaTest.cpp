// The formula transfer into the active cell: what the box may hold, what the cell becomes, the
// questions and refusals, and the undo level it leaves.
#include "Planilha.h"

#include "formatting/Transferencia.h"

#include <gtest/gtest.h>

using namespace formatting;

namespace {

// The cell's look and content as one value, for "nothing changed".
grid::BlockSnapshot celula(grid::Spread &g, int col, int row)
{
    // The block's corners go in as column, row, column, row, so repeating the pair reads exactly
    // one cell.
    return g.ReadBlock(col, row, col, row);
}

// The one undo level's content before the change, written back: what the undo command does.
void desfaz(grid::Spread &g)
{
    // A failed ASSERT leaves this helper but not the test that called it; the test then goes on to
    // compare a cell that was never written back, and fails there as well.
    ASSERT_EQ(Module1::DesfazerNivel[1], 1);
    const Module1::NivelDesfazer &n = Module1::NiveisDesfazer[1][1];
    // Writes the recorded contents over the recorded block, so a level with the wrong range fails
    // the caller's comparison just as wrong contents would.
    g.WriteBlock(n.ColIni, n.LinIni, n.ColFim, n.LinFim, n.ConteudoAntes);
}

} // namespace

TEST(Transferencia, TheBoxLosesBlanksAndOneLeadingEqualsSign)
{
    EXPECT_EQ(FormulaDaCaixa("SUM(A1:A3)"), "SUM(A1:A3)");
    EXPECT_EQ(FormulaDaCaixa("=SUM(A1:A3)"), "SUM(A1:A3)");
    // The blanks have to go before the equals sign is looked for: here the sign is the third
    // character, and it is still dropped.
    EXPECT_EQ(FormulaDaCaixa("  =A1+1 "), "A1+1");
    // One sign goes and the second stays, so "==A1" becomes "=A1" and is left for the formula
    // compiler to judge.
    EXPECT_EQ(FormulaDaCaixa("==A1"), "=A1");
    EXPECT_EQ(FormulaDaCaixa("   "), "");
}

TEST(Transferencia, AFreshCellBecomesACurrencyCellWithTheFormulaAndOneUndoStepBringsItBack)
{
    PlanilhaAtiva p;
    p.enderecaCelula("A1");
    p.g.SetValue(2);
    p.enderecaCelula("A2");
    p.g.SetValue(3);
    p.ativa("B1");
    // Taken before the transfer; with the cell still fresh, this is the state the undo at the end
    // has to reproduce.
    const grid::BlockSnapshot antes = celula(p.g, 2, 1);
    ASSERT_TRUE(TransfereFormula("=SUM(A1:A2)"));
    // The grid's getters read the cell currently addressed, so the cell is addressed again rather
    // than relying on where the transfer left it.
    p.enderecaCelula("B1");
    EXPECT_EQ(p.g.Formula(), "SUM(A1:A2)");
    EXPECT_EQ(p.g.Value(), 5);
    EXPECT_EQ(p.g.CellType(), grid::CellTypeCurrency);
    EXPECT_EQ(p.g.TypeCurrencyDecPlaces(), 2);
    EXPECT_EQ(p.g.TypeCurrencyMin(), -9999999999.99);
    EXPECT_EQ(p.g.TypeCurrencyMax(), 9999999999.99);
    EXPECT_FALSE(p.g.TypeCurrencyShowSymbol());
    EXPECT_EQ(p.g.TypeCurrencySymbol(), "");
    EXPECT_EQ(p.g.TypeCurrencyNegStyle(), 1);
    EXPECT_EQ(p.g.TypeCurrencyPosStyle(), 1);
    EXPECT_TRUE(p.mensagens.isEmpty()) << "an empty cell is not asked about";
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    desfaz(p.g);
    // The whole cell is compared, so the currency type has to go along with the formula; clearing
    // the contents alone would not pass.
    EXPECT_EQ(celula(p.g, 2, 1), antes);
}

TEST(Transferencia, ACurrencyCellKeepsItsSettingsAndANumberCellBecomesCurrency)
{
    PlanilhaAtiva p;
    p.ativa("C3");
    p.enderecaCelula("C3");
    p.g.SetCellType(grid::CellTypeCurrency);
    // Four decimals and a maximum of 100 differ from the 2 and 9999999999.99 a fresh cell
    // receives, so a transfer that set those again over an existing currency cell would show here.
    p.g.SetTypeCurrencyDecPlaces(4);
    p.g.SetTypeCurrencyMax(100);
    ASSERT_TRUE(TransfereFormula("PI()"));
    p.enderecaCelula("C3");
    EXPECT_EQ(p.g.TypeCurrencyDecPlaces(), 4);
    EXPECT_EQ(p.g.TypeCurrencyMax(), 100);
    EXPECT_EQ(p.g.Formula(), "PI()");

    p.ativa("D4");
    p.enderecaCelula("D4");
    p.g.SetCellType(grid::CellTypeNumber);
    p.g.SetText("12");
    ASSERT_TRUE(TransfereFormula("ABS(-2)"));
    p.enderecaCelula("D4");
    EXPECT_EQ(p.g.CellType(), grid::CellTypeCurrency);
    // ABS(-2) gives 2, which cannot be mistaken for the 12 the cell held before.
    EXPECT_EQ(p.g.Value(), 2);
    EXPECT_TRUE(p.mensagens.isEmpty()) << "a number cell holds no text of its own to ask about";
}

TEST(Transferencia, ATextOrDateCellWithContentIsAskedAboutAndNaoKeepsIt)
{
    struct Caso {
        const char *nome;
        int tipo;
        const char *conteudo;
        qint16 resposta;
        bool transferida;
    };
    // Answer 7 is "Não" and 6 is "Sim". The text cell is tried with both, so the same content is
    // once kept and once replaced.
    const Caso casos[] = {
        {"text cell, Não", grid::CellTypeEdit, "Nome", 7, false},
        {"text cell, Sim", grid::CellTypeEdit, "Nome", 6, true},
        {"date cell, Não", grid::CellTypeDate, "20240131", 7, false},
    };
    for (const Caso &c : casos) {
        PlanilhaAtiva p;
        p.ativa("A1");
        p.enderecaCelula("A1");
        p.g.SetCellType(c.tipo);
        p.g.SetText(c.conteudo);
        const grid::BlockSnapshot antes = celula(p.g, 1, 1);
        // The answer is queued before the call because the question is asked and answered inside
        // TransfereFormula.
        p.respostas = {c.resposta};
        EXPECT_EQ(TransfereFormula("TODAY()"), c.transferida) << c.nome;
        // The question comes exactly once whatever the answer, and no second message follows a
        // "Não".
        EXPECT_EQ(p.mensagens, QList<qint32>{100}) << c.nome;
        p.enderecaCelula("A1");
        if (c.transferida) {
            EXPECT_EQ(p.g.Formula(), "TODAY()") << c.nome;
            EXPECT_EQ(p.g.CellType(), grid::CellTypeCurrency) << c.nome;
            EXPECT_EQ(Module1::DesfazerNivel[1], 1) << c.nome;
        } else {
            EXPECT_EQ(celula(p.g, 1, 1), antes) << c.nome;
            EXPECT_EQ(Module1::DesfazerNivel[1], 0) << "nothing recorded: " << c.nome;
            EXPECT_FALSE(Module1::PastaAlterada[1]) << c.nome;
        }
    }
}

TEST(Transferencia, AFormulaThatDoesNotCompileIsRefusedQuotedAndTheCellStaysAsItWas)
{
    struct Caso {
        const char *caixa;
        qint32 mensagem;
        const char *extra;
    };
    // An unclosed parenthesis, a misplaced operator and a wrong number of arguments give 101; a
    // function name that is not known gives 102. The quoted text is the formula after the box's
    // clean-up, so the first case shows no equals sign.
    const Caso casos[] = {
        {"=SUM(A1:A3", 101, "Fórmula: \"SUM(A1:A3\""},
        {"1+*2", 101, "Fórmula: \"1+*2\""},
        {"SOMA(A1)", 102, "Fórmula: \"SOMA(A1)\""},
        {"ABS(A1, A2)", 101, "Fórmula: \"ABS(A1, A2)\""},
    };
    for (const Caso &c : casos) {
        PlanilhaAtiva p;
        // B2 holds text, which a valid formula would have to ask about with message 100. The list
        // below holds the refusal alone, so the formula is checked before the question is put.
        p.escreve("B2", "texto");
        p.ativa("B2");
        const grid::BlockSnapshot antes = celula(p.g, 2, 2);
        EXPECT_FALSE(TransfereFormula(c.caixa)) << c.caixa;
        EXPECT_EQ(p.mensagens, QList<qint32>{c.mensagem}) << c.caixa;
        EXPECT_EQ(p.extras.value(0), QString::fromUtf8(c.extra));
        EXPECT_EQ(celula(p.g, 2, 2), antes) << c.caixa;
        EXPECT_EQ(Module1::DesfazerNivel[1], 0) << c.caixa;
    }
}

TEST(Transferencia, AnEmptyBoxDeletesTheCellsFormulaAndLeavesAnyOtherCellAlone)
{
    PlanilhaAtiva p;
    p.ativa("A1");
    p.enderecaCelula("A1");
    p.g.SetText("Nome");
    const grid::BlockSnapshot texto = celula(p.g, 1, 1);
    // Blanks alone count as an empty box. The call returns true although it had nothing to delete,
    // so true does not mean that the cell changed.
    EXPECT_TRUE(TransfereFormula("  "));
    EXPECT_EQ(celula(p.g, 1, 1), texto);
    EXPECT_EQ(Module1::DesfazerNivel[1], 0);
    EXPECT_TRUE(p.mensagens.isEmpty());

    p.ativa("A2");
    ASSERT_TRUE(TransfereFormula("=2*3"));
    p.enderecaCelula("A2");
    ASSERT_EQ(p.g.Value(), 6);
    // Drops the level left by the transfer just made, so the 1 expected below can come only from
    // the deletion.
    Module1::LimpaDesfazer(1);
    EXPECT_TRUE(TransfereFormula(""));
    p.enderecaCelula("A2");
    EXPECT_EQ(p.g.Formula(), "");
    EXPECT_EQ(p.g.Text(), "") << "the result goes with the formula";
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);
    desfaz(p.g);
    p.enderecaCelula("A2");
    EXPECT_EQ(p.g.Formula(), "2*3");
}

TEST(Transferencia, AnotherSheetThanTheFirstGetsTheFormulaButNoUndoLevel)
{
    PlanilhaAtiva p;
    p.g.InsertSheets(2, 1);
    p.g.SetActiveSheet(2);
    p.g.SetSheet(2);
    p.g.SetMaxCols(5);
    p.g.SetMaxRows(5);
    p.ativa("A1");
    ASSERT_TRUE(TransfereFormula("=1+1"));
    // The sheet being read and the active sheet are set separately; both are 2 for the transfer,
    // and the sheet to read is set again before looking at the result.
    p.g.SetSheet(2);
    p.enderecaCelula("A1");
    EXPECT_EQ(p.g.Formula(), "1+1");
    EXPECT_EQ(Module1::DesfazerNivel[1], 0);
}
