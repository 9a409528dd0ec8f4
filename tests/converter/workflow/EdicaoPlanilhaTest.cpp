// The payroll-code column's editing rules: before step 3 the template learns the edit (and the
// next load uses it); after step 3 a code is typed only into an empty cell and moves the user
// row that carries it, after the user confirms. Rows used are empty in the template.
#include "PlanilhaTestSupport.h"

#include "workflow/EdicaoPlanilha.h"
#include "fixtures/Instalacao.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace workflow;
using planilhatest::escreve;
using planilhatest::linha;

namespace {

// The fixture joins two blank-start grids, a scripted message box and the edit rules under test.
// etapa3 and descricoes are read through lambdas at the moment of each edit, so a test can flip
// them after construction and the next digita sees the new value.
struct Edicao : ::testing::Test {
    planilhatest::Janela janela;
    planilhatest::Caixa caixa;
    bool etapa3 = true;
    bool descricoes = false;
    // Members are initialised in declaration order, so janela and caixa must stay above edicao,
    // whose initialiser takes the grids and the box from them.
    EdicaoPlanilha edicao{janela.grade1, janela.grade3,
                          {[this] { return etapa3; }, [this] { return descricoes; }, caixa.mensageiro()}};

    // The user edits column `col` of `row` to `texto`, as the grid reports it.
    void digita(int row, const QString &texto, int col = ColLirvo) {
        edicao.Grade1_EditMode(col, row, 1, false);
        // The change flag has to be worked out before escreve overwrites the old text. The rules
        // are then called with mode 0 while the grid already holds the new text, so a refusal has
        // to put the cell back.
        const bool mudou = janela.grade1.GetText(col, row) != texto;
        escreve(janela.grade1, col, row, texto);
        edicao.Grade1_EditMode(col, row, 0, mudou);
    }
    // A user row as step 3 leaves an appended payroll event.
    void linhaUsuario(int row, const QString &codigo) {
        // Nineteen texts, one for each column: the list counts from 0 and the grid from 1, so
        // codigo at index 1 lands in column 2. A new column needs another entry here, or the loop
        // reads past the end.
        const QStringList cells{"Desc " + codigo, codigo, "Lirvo " + codigo, "Real", "X", "", "", "X", "X", "X", "",
                                "1000", "1", "11", "11", "11", "", "", ""};
        for (int j = 1; j <= ColunasPlanilhaEventos; ++j) escreve(janela.grade1, j, row, cells[j - 1]);
    }
};

TEST_F(Edicao, BeforeStep3TheTemplateLearnsTheEditAndTheLoadUsesIt) {
    etapa3 = false;
    testsupport::TempDir dir;
    fixtures::InstalacaoFolha folha(dir.file("folha"), 1);
    // The payroll keeps the code as the number 45 while the template gets the text "045", so the
    // load must match them in spite of the leading zero.
    folha.adiciona(21, {{"Código", 45}, {"Descrição", "VALE ALIMENTACAO"}, {"Unidade", "U"}, {"ItemSocial", ""}});
    digita(78, "045");
    EXPECT_EQ(janela.grade3.GetText(ColLirvo, 78), "045");
    EXPECT_TRUE(caixa.mostradas.isEmpty());
    digita(79, "");
    EXPECT_EQ(janela.grade3.GetText(ColLirvo, 79), "") << "emptying a code is an edit too";
    ASSERT_TRUE(CarregaEventos(janela.grades(), {folha.dirLirvo(), 1}, caixa.mensageiro()).feita);
    EXPECT_EQ(janela.grade1.GetText(ColLirvo, 78), "045");
    EXPECT_EQ(janela.grade1.GetText(ColDescricaoLirvo, 78), "VALE ALIMENTACAO");
}

TEST_F(Edicao, AfterStep3ACellHoldingACodeIsRestoredWithMessage18) {
    // Replacing the code and emptying the cell are both refused: "002" comes back either way, with
    // one message for each attempt.
    for (const QString &novo : {QStringLiteral("003"), QString()}) {
        caixa.mostradas.clear();
        digita(2, novo);
        EXPECT_EQ(janela.grade1.GetText(ColLirvo, 2), "002");
        EXPECT_EQ(caixa.numeros(), QList<qint32>{MsgJaSubstituida});
        EXPECT_EQ(janela.grade3.GetText(ColLirvo, 2), "002") << "the template is left alone after step 3";
    }
}

TEST_F(Edicao, AfterStep3ACodeNoUserRowHoldsIsRefusedBySection) {
    struct Case { int row; qint32 msg; };
    // The message follows the section of the edited row: 151 and 485 are earnings, 500 and 541
    // deductions. Row 485 also lies among the user rows, and it already holds "888" when the
    // search runs, so the search must not accept the edited row as its own source.
    for (const Case c : {Case{151, MsgProventoAusente}, Case{500, MsgDescontoAusente}, Case{541, MsgDescontoAusente},
                         Case{485, MsgProventoAusente}}) {
        SCOPED_TRACE(c.row);
        caixa.mostradas.clear();
        digita(c.row, "888");
        EXPECT_EQ(caixa.numeros(), QList<qint32>{c.msg});
        EXPECT_EQ(janela.grade1.GetText(ColLirvo, c.row), "");
    }
    // Row 485 typed "888" and found only itself: no row was emptied or rewritten.
    EXPECT_EQ(linha(janela.grade1, 485), linha(janela.grade3, 485));
}

TEST_F(Edicao, AfterStep3AConfirmedCodeMovesItsUserRow) {
    struct Case {
        const char *nome;
        // The answer given to the confirmation: 7 is Não and 2 is Cancelar, and both must undo the
        // typing.
        qint16 resposta;
        bool descricoes;
        int row, desde;
        const char *codigo;
    };
    for (const Case c : {Case{"Sim moves columns 2 to 19", RespostaSim, false, 152, 480, "077"},
                         Case{"Sim with the description box moves column 1 too", RespostaSim, true, 152, 480, "077"},
                         Case{"a deduction row moves from the user deductions", RespostaSim, false, 541, 823, "303"},
                         Case{"Não leaves both rows", 7, false, 152, 480, "077"},
                         Case{"Cancelar leaves both rows", 2, false, 152, 480, "077"}}) {
        SCOPED_TRACE(c.nome);
        planilhatest::Janela limpa;
        // A confirmed move changes two rows, so each case starts from the workbook of a new window
        // instead of what the case before left.
        janela.grade1.setWorkbook(limpa.grade1.workbook());
        linhaUsuario(c.desde, c.codigo);
        descricoes = c.descricoes;
        // Both rows are copied before the code is typed. The destination copy therefore has an
        // empty code cell, and comparing with it after a refusal also proves that the typed code
        // was removed.
        const QStringList origem = linha(janela.grade1, c.desde), destino = linha(janela.grade1, c.row);
        caixa.mostradas.clear();
        caixa.respostas = {c.resposta};
        digita(c.row, c.codigo);
        EXPECT_EQ(caixa.numeros(), QList<qint32>{c.row >= 500 ? MsgTransfereDesconto : MsgTransfereProvento});
        if (c.resposta == RespostaSim) {
            QStringList esperado = origem;
            // Without the description box, column 1 (index 0) keeps the destination's own text and
            // the other 18 cells come from the user row.
            if (!c.descricoes) esperado[0] = destino[0];
            EXPECT_EQ(linha(janela.grade1, c.row), esperado);
            // The source row ends with all its columns empty, column 1 included, even when that
            // description was not carried over.
            EXPECT_EQ(linha(janela.grade1, c.desde), QStringList(ColunasPlanilhaEventos, QString()));
        } else {
            EXPECT_EQ(linha(janela.grade1, c.row), destino);
            EXPECT_EQ(linha(janela.grade1, c.desde), origem);
        }
    }
}

TEST_F(Edicao, TheLowerOfTwoRowsHoldingTheCodeMovesAndOtherColumnsHaveNoRule) {
    linhaUsuario(471, "077");
    linhaUsuario(490, "077");
    // One answer is enough, since a single row is offered although 471 and 490 both hold "077".
    // The search settles on the lower row number, and 490 keeps its code.
    caixa.respostas = {RespostaSim};
    digita(152, "077");
    EXPECT_EQ(janela.grade1.GetText(ColLirvo, 471), "");
    EXPECT_EQ(janela.grade1.GetText(ColLirvo, 490), "077");
    EXPECT_EQ(janela.grade1.GetText(ColLirvo, 152), "077");

    caixa.mostradas.clear();
    // Row 152 now holds a code and row 2 always did, yet neither edit is questioned: the lock on
    // filled cells belongs to the code column.
    digita(152, "texto livre", ColDescricaoLirvo);
    digita(2, "999", ColUnidade);
    EXPECT_TRUE(caixa.mostradas.isEmpty());
    EXPECT_EQ(janela.grade1.GetText(ColUnidade, 2), "999");
}

} // namespace
