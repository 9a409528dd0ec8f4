// Find next, replace and replace all on a real grid: a table of sheets, texts, modes and
// actions with the cells they change and the messages they show, then the highlight and the
// undo level of replace all.
#include "Planilha.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace formatting;

namespace {

using Celulas = std::map<QString, QString>;

// One replace all, from the sheet before to the sheet after. An empty depois also means that no
// undo level is recorded and the workbook is not marked as changed.
struct CasoTroca {
    const char *nome;
    Celulas planilha;
    const char *localizar, *substituir;
    ModoBusca modo;
    Alcance alcance;
    const char *ativa;       // the active cell when the action starts
    Celulas depois;          // every cell that changes, with its new text
    QList<qint32> mensagens;
    const char *relatorio;   // message 39's second line
};

} // namespace

TEST(Busca, ReplaceAllCases)
{
    // Matches are taken left to right and the text put in is not searched again: "a" by "ba" in
    // "a-a" gives "ba-ba" with 2 replacements, and "AN" removed from "banana" leaves "ba". In
    // "straße x" the upper-cased form is one character longer, so a position found there would
    // miss the x by one.
    const CasoTroca casos[] = {
        {"partial, whole sheet", {{"A1", "abc"}, {"B2", "xABx"}, {"C3", "zzz"}}, "ab", "Q", ModoBusca::Parcial,
         Alcance::Planilha, "C3", {{"A1", "Qc"}, {"B2", "xQx"}}, {39},
         "Foram realizadas 2 substituições na Planilha Ativa!!!"},
        {"three occurrences in any case", {{"A1", "aAa"}}, "a", "aa", ModoBusca::Parcial, Alcance::Planilha, "A1",
         {{"A1", "aaaaaa"}}, {39}, "Foram realizadas 3 substituições na Planilha Ativa!!!"},
        {"an empty replacement deletes", {{"B5", "banana"}}, "AN", "", ModoBusca::Parcial, Alcance::Planilha, "A1",
         {{"B5", "ba"}}, {39}, "Foram realizadas 2 substituições na Planilha Ativa!!!"},
        {"whole text, case ignored", {{"A1", "Ab"}, {"A2", "abc"}}, "ab", "X", ModoBusca::Igual, Alcance::Planilha,
         "A1", {{"A1", "X"}}, {39}, "Foi realizada 1 substituição na Planilha Ativa!!!"},
        {"whole text, case kept", {{"A1", "Ab"}, {"A2", "ab"}}, "ab", "X", ModoBusca::IgualMaiusculas,
         Alcance::Planilha, "A1", {{"A2", "X"}}, {39}, "Foi realizada 1 substituição na Planilha Ativa!!!"},
        {"the active column only, from its top", {{"A1", "ab"}, {"B1", "ab"}, {"B9", "cab"}}, "ab", "-",
         ModoBusca::Parcial, Alcance::Coluna, "B5", {{"B1", "-"}, {"B9", "c-"}}, {39},
         "Foram realizadas 2 substituições na Coluna Ativa!!!"},
        {"nothing found", {{"A1", "abc"}}, "xyz", "Q", ModoBusca::Parcial, Alcance::Planilha, "A1", {}, {39},
         "Foram realizadas 0 substituições na Planilha Ativa!!!"},
        {"a replacement holding the search text", {{"A1", "a-a"}}, "a", "ba", ModoBusca::Parcial, Alcance::Planilha,
         "A1", {{"A1", "ba-ba"}}, {39}, "Foram realizadas 2 substituições na Planilha Ativa!!!"},
        {"a text that changes length when upper-cased", {{"A1", "straße x"}}, "x", "y", ModoBusca::Parcial,
         Alcance::Planilha, "A1", {{"A1", "straße y"}}, {39}, "Foi realizada 1 substituição na Planilha Ativa!!!"},
    };
    for (const CasoTroca &c : casos) {
        PlanilhaAtiva p;
        for (const auto &[nome, texto] : c.planilha)
            p.escreve(nome, texto);
        // The active cell matters to the column scope, where it picks the column and not the
        // starting row: with B5 active, B1 is replaced too.
        p.ativa(c.ativa);
        Module1::TextoLocalizar = c.localizar;
        Module1::TextoSubstituir = c.substituir;
        Busca b;
        b.modo = c.modo;
        b.alcance = c.alcance;
        b.SubstituiTudo();
        // The expected sheet is the starting one with the changes laid over it, so cells that
        // should have stayed as they were are checked as well.
        Celulas esperado = c.planilha;
        for (const auto &[nome, texto] : c.depois)
            esperado[nome] = texto;
        for (const auto &[nome, texto] : esperado)
            EXPECT_EQ(p.texto(nome), texto) << c.nome << ": " << qPrintable(nome);
        EXPECT_EQ(p.mensagens, c.mensagens) << c.nome;
        // extras holds the text added to a message; its first entry is the report shown with
        // message 39, present even when nothing was found.
        EXPECT_EQ(p.extras.value(0), QString::fromUtf8(c.relatorio)) << c.nome;
        EXPECT_EQ(Module1::PastaAlterada[1], !c.depois.empty()) << c.nome;
        EXPECT_EQ(Module1::DesfazerNivel[1], c.depois.empty() ? 0 : 1) << c.nome;
        // Replace all leaves doTopo off, even when it changed nothing.
        EXPECT_FALSE(b.doTopo) << c.nome;
    }
}

TEST(Busca, ReplaceAllSkipsLockedCellsAndFormulaCellsAndCountsThemInTheReport)
{
    PlanilhaAtiva p;
    p.escreve("A1", "ab");
    p.escreve("A2", "ab");
    p.escreve("A3", "ab");
    p.enderecaCelula("A1");
    p.g.SetLock(true);
    p.enderecaCelula("A3");
    p.g.SetLock(true);
    p.enderecaCelula("B1");
    // The formula's result is "ab", so the cell matches the search by its text. Replacing it would
    // put a constant where the formula was.
    p.g.SetFormula("CONCATENATE(\"a\", \"b\")");
    ASSERT_EQ(p.texto("B1"), "ab");
    Module1::TextoLocalizar = "AB";
    Module1::TextoSubstituir = "cd";
    Busca b;
    const ResultadoSubstituicao r = b.SubstituiTudo();
    EXPECT_EQ(r.substituicoes, 1);
    // A1 and A3 are counted once each as cells that match but are locked. They do not enter the
    // number of replacements, which is 1 for A2.
    EXPECT_EQ(r.bloqueadas, 2);
    EXPECT_EQ(r.formulas, 1);
    EXPECT_EQ(p.texto("A1"), "ab");
    EXPECT_EQ(p.texto("A2"), "cd");
    EXPECT_EQ(p.texto("A3"), "ab");
    p.enderecaCelula("B1");
    EXPECT_EQ(p.g.Formula(), "CONCATENATE(\"a\", \"b\")") << "the formula is kept";
    EXPECT_EQ(p.mensagens, QList<qint32>{39}) << "no message for each locked cell";
    // Each count in the report takes its own singular or plural: one replacement, two locked
    // cells, one formula cell.
    EXPECT_EQ(p.extras.value(0), "Foi realizada 1 substituição na Planilha Ativa!!! (não alteradas: 2 células "
                                 "bloqueadas, 1 célula com fórmula)");
}

TEST(Busca, BadInputChangesNothingAndSaysSoOnce)
{
    struct Caso {
        const char *nome;
        const char *localizar;
        bool bloqueio;
        int acao;  // 1 replace all, 2 replace current, 3 find next
        QList<qint32> mensagens;
    };
    const Caso casos[] = {
        {"empty search, replace all", "", false, 1, {31}},
        {"empty search, find next", "", false, 3, {31}},
        {"no match, find next", "zz", false, 3, {30}},
        {"edit lock, replace all: the report follows", "ab", true, 1, {55, 39}},
    };
    for (const Caso &c : casos) {
        PlanilhaAtiva p;
        p.escreve("A1", "ab");
        p.escreve("C7", "xaby");
        // B2 lies between the matches A1 and C7, so a search that wrongly moved the active cell
        // would show.
        p.ativa("B2");
        const grid::Workbook antes = p.g.workbook();
        Module1::BloqueioEdicao = c.bloqueio;
        Module1::TextoLocalizar = c.localizar;
        Module1::TextoSubstituir = "Q";
        Busca b;
        // TextosValidos comes before any action and refuses an empty search text; the action is
        // then skipped, so message 31 must come once and not twice.
        if (b.TextosValidos()) {
            if (c.acao == 1)
                b.SubstituiTudo();
            else if (c.acao == 2)
                b.SubstituiAtual();
            else
                b.LocalizaProximo();
        }
        EXPECT_EQ(p.mensagens, c.mensagens) << c.nome;
        EXPECT_TRUE(p.g.workbook() == antes) << c.nome;
        EXPECT_EQ(p.ativaNome(), "B2") << c.nome;
        EXPECT_EQ(Module1::DesfazerNivel[1], 0) << c.nome;
        EXPECT_FALSE(Module1::PastaAlterada[1]) << c.nome;
    }
}

TEST(Busca, FindNextGoesDownEachColumnThenRightAndStartsAgainFromTheTopAfterTheEnd)
{
    PlanilhaAtiva p;
    p.escreve("A3", "um gato");
    p.escreve("A9", "Gatos");
    p.escreve("C2", "GATO");
    p.escreve("B4", "cão");
    // E5 is past all the matches, so a search starting from it would find nothing. With doTopo on,
    // the first search starts at the top of the sheet and reaches A3.
    p.ativa("E5");
    Module1::TextoLocalizar = "gato";
    Busca b;
    ASSERT_TRUE(b.doTopo);
    QStringList achadas;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(b.LocalizaProximo());
        achadas << p.ativaNome();
        // Ends the highlight before the next round; the search itself goes on from the active
        // cell, which the find has moved.
        b.TerminaDestaque();
    }
    EXPECT_EQ(achadas, (QStringList{"A3", "A9", "C2"}));
    // After C2 there are no more matches. The failed search shows message 30 and turns doTopo on
    // again, which is why the next call finds A3 instead of failing once more.
    EXPECT_FALSE(b.LocalizaProximo());
    EXPECT_EQ(p.mensagens, QList<qint32>{30});
    EXPECT_EQ(p.ativaNome(), "C2") << "a failed search does not move the active cell";
    EXPECT_TRUE(b.doTopo);
    EXPECT_TRUE(b.LocalizaProximo());
    EXPECT_EQ(p.ativaNome(), "A3");
}

TEST(Busca, FindNextStartsAfterTheActiveCellAndNeverGoesLeftOrUp)
{
    PlanilhaAtiva p;
    p.escreve("B2", "x");
    p.escreve("B6", "x");
    p.escreve("A9", "x");
    Module1::TextoLocalizar = "x";
    Busca b;
    // With doTopo off the search begins just after the active cell: from B2 it goes down column B,
    // then on to the columns at the right.
    b.doTopo = false;
    p.ativa("B2");
    ASSERT_TRUE(b.LocalizaProximo());
    EXPECT_EQ(p.ativaNome(), "B6") << "the active cell's own text is not found again";
    b.TerminaDestaque();
    EXPECT_FALSE(b.LocalizaProximo()) << "A9 is left of the start column";
    // The column scope from the top of the active column.
    b.alcance = Alcance::Coluna;
    // In the column scope doTopo means the top of the active column, so from B9 the search goes
    // back up to B2.
    b.doTopo = true;
    p.ativa("B9");
    ASSERT_TRUE(b.LocalizaProximo());
    EXPECT_EQ(p.ativaNome(), "B2");
    b.TerminaDestaque();
    p.ativa("A1");
    // Set by hand so that this search starts below A1 and not at a top chosen by an earlier one.
    // A9 is the only match in column A.
    b.doTopo = false;
    ASSERT_TRUE(b.LocalizaProximo());
    EXPECT_EQ(p.ativaNome(), "A9");
}

TEST(Busca, TheHighlightSwapsTheColoursAndGivesThemBackToItsOwnCell)
{
    PlanilhaAtiva p;
    // Adds a second sheet, needed further down to end a highlight while another sheet is showing.
    p.g.InsertSheets(2, 1);
    p.escreve("A2", "alvo");
    p.enderecaCelula("A2");
    // A2 gets colours of its own and A4 keeps the defaults, so giving one cell's remembered
    // colours to the other would be noticed.
    p.g.SetBackColor(0x00FFFF);
    p.g.SetForeColor(0x0000FF);
    p.escreve("A4", "alvo");
    Module1::TextoLocalizar = "alvo";
    Busca b;
    ASSERT_TRUE(b.LocalizaProximo());
    p.enderecaCelula("A2");
    EXPECT_EQ(p.g.BackColor(), 0x0000FFu);
    EXPECT_EQ(p.g.ForeColor(), 0x00FFFFu);
    EXPECT_TRUE(b.destaque().ativa);
    // The next find ends this highlight first: never the remembered colours on another cell.
    ASSERT_TRUE(b.LocalizaProximo());
    // The second find has moved to A4. A2 must have its colours back although TerminaDestaque was
    // not called in between.
    p.enderecaCelula("A2");
    EXPECT_EQ(p.g.BackColor(), 0x00FFFFu);
    EXPECT_EQ(p.g.ForeColor(), 0x0000FFu);
    p.enderecaCelula("A4");
    EXPECT_EQ(p.g.BackColor(), grid::kColorWindowText) << "the default colours swapped";
    EXPECT_EQ(p.g.ForeColor(), grid::kColorWindow);
    // The user turns to sheet 2: ending the highlight still restores sheet 1's cell.
    p.g.SetActiveSheet(2);
    // SetActiveSheet changes the sheet shown and SetSheet the one that reads and writes address.
    // Both are moved, so the highlight can only be undone through the sheet it remembers.
    p.g.SetSheet(2);
    b.TerminaDestaque();
    EXPECT_FALSE(b.destaque().ativa);
    p.g.SetSheet(1);
    p.enderecaCelula("A4");
    EXPECT_EQ(p.g.BackColor(), grid::kColorWindow);
    EXPECT_EQ(p.g.ForeColor(), grid::kColorWindowText);
    p.g.SetSheet(2);
    // Cell A4 of sheet 2 has the same address as the highlighted one and must still be an
    // untouched cell.
    EXPECT_EQ(p.g.sheetAt(2).cell(1, 4), grid::CellData{}) << "nothing painted on sheet 2";
    b.TerminaDestaque();  // a second end does nothing

    // Another grid made active meanwhile (the other workbook): the highlight goes back to its own.
    p.g.SetActiveSheet(1);
    p.g.SetSheet(1);
    p.ativa("A1");
    b.doTopo = false;
    ASSERT_TRUE(b.LocalizaProximo());
    grid::Spread outra;
    // The highlight on A2 is still on when the active grid changes. Ending it must go by the grid
    // remembered at the find, not by SpreadAtivo.
    Module1::SpreadAtivo = &outra;
    b.TerminaDestaque();
    Module1::SpreadAtivo = &p.g;
    p.enderecaCelula("A2");
    EXPECT_EQ(p.g.BackColor(), 0x00FFFFu);
    EXPECT_EQ(outra.workbook(), grid::Spread().workbook()) << "nothing painted on the other grid";
    // A grid that went away (its workbook closed) is left alone.
    {
        // This grid is destroyed at the end of the block with its highlight still on. The search
        // must notice that it is gone, since painting through the old pointer would touch freed
        // memory.
        auto some = std::make_unique<grid::Spread>();
        some->SetMaxCols(2);
        some->SetMaxRows(2);
        some->SetCol(1);
        some->SetRow(2);
        some->SetText("alvo");
        Module1::SpreadAtivo = some.get();
        b.doTopo = true;
        ASSERT_TRUE(b.LocalizaProximo());
    }
    // SpreadAtivo still points to the destroyed grid here, so it is set back before anything can
    // use it.
    Module1::SpreadAtivo = &p.g;
    b.TerminaDestaque();
    EXPECT_FALSE(b.destaque().ativa);
}

TEST(Busca, ReplaceActsOnlyOnTheFoundCellWhileItIsActiveAndStillMatches)
{
    struct Caso {
        const char *nome;
        const char *moveParaAntes;  // the user moves to this cell after the find ("" stays)
        const char *textoDepois;    // the found cell's text changed meanwhile ("" keeps it)
        ModoBusca modo;             // the mode chosen before "Substituir"
        Celulas depois;
        QList<qint32> mensagens;
    };
    // In all four cases the search goes on after the replace step, whether or not it changed A2.
    // Only in the second is there nothing left to find: the user already stands on A5, which
    // matches but was not found by the search, so it is kept and message 30 comes.
    const Caso casos[] = {
        {"found cell replaced, next found", "", "", ModoBusca::Parcial, {{"A2", "xQ"}, {"A5", "ab"}}, {}},
        {"active cell moved away", "A5", "", ModoBusca::Parcial, {{"A2", "xab"}, {"A5", "ab"}}, {30}},
        {"found cell no longer matches", "", "zz", ModoBusca::Parcial, {{"A2", "zz"}, {"A5", "ab"}}, {}},
        {"whole-text mode chosen since: not replaced", "", "", ModoBusca::Igual, {{"A2", "xab"}, {"A5", "ab"}}, {}},
    };
    for (const Caso &c : casos) {
        PlanilhaAtiva p;
        p.escreve("A2", "xab");
        p.escreve("A5", "ab");
        Module1::TextoLocalizar = "ab";
        Module1::TextoSubstituir = "Q";
        Busca b;
        ASSERT_TRUE(b.LocalizaProximo()) << c.nome;
        ASSERT_EQ(p.ativaNome(), "A2");
        b.TerminaDestaque();
        if (*c.moveParaAntes)
            p.ativa(c.moveParaAntes);
        if (*c.textoDepois)
            p.escreve("A2", c.textoDepois);
        // The mode is changed after the find. In whole-text mode "xab" is no longer a match for
        // "ab", so A2 is kept, while A5 matches in full and is found next.
        b.modo = c.modo;
        b.SubstituiAtual();
        for (const auto &[nome, texto] : c.depois)
            EXPECT_EQ(p.texto(nome), texto) << c.nome << ": " << qPrintable(nome);
        EXPECT_EQ(p.mensagens, c.mensagens) << c.nome;
        EXPECT_EQ(p.ativaNome(), "A5") << c.nome;
        // A level is recorded only when A2 was really replaced; going on to the next match records
        // nothing.
        EXPECT_EQ(Module1::DesfazerNivel[1], c.depois.at("A2") == "xQ" ? 1 : 0) << c.nome;
    }
}

TEST(Busca, ReplaceRefusesALockedCellAFormulaCellAndTheEditLockThenFindsTheNext)
{
    struct Caso {
        const char *nome;
        bool bloqueada, formula, bloqueio;
        qint32 mensagem;
    };
    // A single replace tells the user why the cell was refused, with a message for each reason,
    // unlike replace all, which only counts such cells in its report.
    const Caso casos[] = {
        {"locked cell", true, false, false, 56},
        {"formula cell", false, true, false, 103},
        {"edit lock", false, false, true, 55},
    };
    for (const Caso &c : casos) {
        PlanilhaAtiva p;
        p.escreve("A2", "ab");
        p.escreve("A5", "ab");
        p.enderecaCelula("A2");
        if (c.bloqueada)
            p.g.SetLock(true);
        if (c.formula)
            p.g.SetFormula("CONCATENATE(\"a\", \"b\")");
        Module1::TextoLocalizar = "ab";
        Module1::TextoSubstituir = "Q";
        Busca b;
        ASSERT_TRUE(b.LocalizaProximo());
        b.TerminaDestaque();
        // Turned on only after the find, so that the lock meets the replace step. The search that
        // follows still moves to A5 under it.
        Module1::BloqueioEdicao = c.bloqueio;
        b.SubstituiAtual();
        EXPECT_EQ(p.mensagens, QList<qint32>{c.mensagem}) << c.nome;
        EXPECT_EQ(p.texto("A2"), "ab") << c.nome;
        EXPECT_EQ(p.ativaNome(), "A5") << "the search goes on: " << c.nome;
        EXPECT_EQ(Module1::DesfazerNivel[1], 0) << c.nome;
    }
}

// Replace all records one level holding the changed cells alone (not the rectangle around
// them): undo puts every cell back exactly, redo gives the replacement again, undo again; the
// level still undoes after older ones have left the store and it has moved down.
TEST(Busca, ReplaceAllIsOneUndoLevelOverTheChangedCells)
{
    PlanilhaAtiva p(30, 3000);
    // Rows 1, 8, 15 and so on up to 2997 give 429 matching cells in column C; B100 makes 430.
    for (int r = 1; r <= 3000; r += 7)
        p.escreve("C" + QString::number(r), QStringLiteral("item %1 velho").arg(r));
    p.escreve("B100", "velho");
    p.escreve("D2500", "sem par");
    // A colour on one of the changed cells, so that undo and redo are checked for the format as
    // well as the text.
    p.enderecaCelula("B100");
    p.g.SetBackColor(0x00FFFF);
    p.ativa("D7");
    const grid::Workbook antes = p.g.workbook();
    Module1::TextoLocalizar = "VELHO";
    Module1::TextoSubstituir = "novo";
    Busca b;
    const ResultadoSubstituicao r = b.SubstituiTudo();
    EXPECT_EQ(r.substituicoes, 430);
    EXPECT_EQ(p.texto("C8"), "item 8 novo");
    EXPECT_EQ(p.texto("B100"), "novo");
    const grid::Workbook depois = p.g.workbook();
    ASSERT_EQ(Module1::DesfazerNivel[1], 1);
    // The corners still describe the surrounding block B1:C2997, which has 5,994 cells, but the
    // level is marked Esparso and stores only the 430 changed ones.
    const Module1::NivelDesfazer &n = Module1::NiveisDesfazer[1][1];
    EXPECT_EQ(n.ColIni, 2);
    EXPECT_EQ(n.LinIni, 1);
    EXPECT_EQ(n.ColFim, 3);
    EXPECT_EQ(n.LinFim, 2997);
    EXPECT_TRUE(n.Esparso);
    EXPECT_EQ(n.CelulasAntes.places.size(), 430u) << "the changed cells, nothing between them";
    // The cells as they were; the active cell is the level's own (its first column, the row
    // active when it was recorded), as for any level.
    auto celulas = [](grid::Sheet s) {
        s.activeCol = s.activeRow = 0;
        return s;
    };
    // Two rounds, because the redo must leave the level fit to be undone again. The active cell
    // goes to B7: the level's first column, 2, and row 7 from D7, active when it was recorded.
    for (int volta = 1; volta <= 2; ++volta) {
        Module1::Desfazer();
        EXPECT_TRUE(celulas(p.g.workbook().sheets.at(0)) == celulas(antes.sheets.at(0))) << volta;
        EXPECT_EQ(p.texto("B100"), "velho") << volta;
        EXPECT_EQ(p.ativaNome(), "B7") << volta;
        Module1::Refazer();
        EXPECT_TRUE(celulas(p.g.workbook().sheets.at(0)) == celulas(depois.sheets.at(0))) << volta;
        EXPECT_EQ(p.ativaNome(), "B7") << volta;
    }

    // Ten older changes and forty newer ones: the eleventh level is the first now.
    Module1::Desfazer();
    // Starts from an empty store with the old texts back, so the replacement below finds its 430
    // cells again.
    Module1::LimpaDesfazer(1);
    // One ordinary change of a cell in column A, recorded as a level: GravaDesfazer is called with
    // true before the write and with false after it.
    auto muda = [&](int row) {
        Module1::GravaDesfazer(1, row, 1, row, true, 0);
        p.escreve("A" + QString::number(row), "m");
        Module1::GravaDesfazer(1, row, 1, row, false, 0);
    };
    for (int row = 1; row <= 10; ++row)
        muda(row);
    const grid::Workbook antesDaTroca = p.g.workbook();
    b.SubstituiTudo();
    for (int row = 11; row <= 50; ++row)
        muda(row);
    // 10 + 1 + 40 changes make 51, and the level stands at 41: the ten oldest have left, and the
    // replacement has moved from the eleventh place to the first. Its stored cells must have moved
    // along with it.
    ASSERT_EQ(Module1::DesfazerNivel[1], 41);
    for (int k = 0; k < 40; ++k)
        Module1::Desfazer();
    ASSERT_EQ(Module1::DesfazerNivel[1], 1);
    EXPECT_EQ(p.texto("C8"), "item 8 novo");
    Module1::Desfazer();
    // The sheet of this comparison has the ten older changes in column A, since their levels are
    // gone and can no longer be undone.
    EXPECT_TRUE(celulas(p.g.workbook().sheets.at(0)) == celulas(antesDaTroca.sheets.at(0)));
}

TEST(Busca, TheReportTextCountsAsTheDesignWritesIt)
{
    // The three numbers are replacements, locked cells and formula cells. Zero takes the plural,
    // and the part in brackets appears only when something was skipped, naming just the counts
    // above zero.
    EXPECT_EQ(TextoRelatorio({0, 0, 0}, Alcance::Coluna), "Foram realizadas 0 substituições na Coluna Ativa!!!");
    EXPECT_EQ(TextoRelatorio({1, 0, 0}, Alcance::Planilha), "Foi realizada 1 substituição na Planilha Ativa!!!");
    EXPECT_EQ(TextoRelatorio({12, 1, 0}, Alcance::Planilha),
              "Foram realizadas 12 substituições na Planilha Ativa!!! (não alteradas: 1 célula bloqueada)");
    QString t = "aAa";
    // The text is changed in place and the number of replacements returned. Each "a" is matched
    // once, in either case, so three become six letters and the search does not run on into what
    // it put in.
    EXPECT_EQ(SubstituiNoTexto(t, "a", "aa"), 3);
    EXPECT_EQ(t, "aaaaaa");
    t = "abc";
    // An empty search text would match at any position, so it must count 0 and leave the text as
    // it is.
    EXPECT_EQ(SubstituiNoTexto(t, "", "x"), 0);
    EXPECT_EQ(t, "abc");
}
