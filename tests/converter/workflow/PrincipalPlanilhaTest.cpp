// The main window's sheet buttons and the worksheet's edit event, wired to the headless
// routines: step 3 (message 4 first), the editing rule, the switch, the empty rows, save and
// print of the visible sheet.
#include "fixtures/Instalacao.h"
#include "grid/GridView.h"
#include "support/TestSupport.h"
#include "workflow/ComandosPlanilha.h"
#include "workflow/Principal.h"
#include "workflow/Publicas.h"
#include "workflow/Tabelas.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace workflow;

namespace {

// The cell is chosen with SetCol and SetRow before SetText writes to it, and the sheet's current
// cell stays there afterwards.
void escreve(grid::Spread &g, int col, int row, const QString &t) {
    g.SetCol(col);
    g.SetRow(row);
    g.SetText(t);
}

// One long sequence on a single window: the flags, the visible sheet and the row heights left by
// one press are what the next one starts from, so the order of the steps matters.
TEST(PrincipalPlanilha, SheetButtonsAndTheEditRuleRunTheirRoutines) {
    Publicas::IniciaPublicas();
    testsupport::TempDir dir;
    fixtures::InstalacaoFolha folha(dir.file("folha"), 1);
    folha.adiciona(21, fixtures::Campos{{"Código", 2}, {"Descrição", "PRO LABORE"}, {"Unidade", "U"}, {"ItemSocial", "1"}});

    Principal p;
    // Replaced before show() and the event loop run, so that a call made during either one already
    // meets the empty function.
    p.mostraSobre = [] {};
    p.show();
    QApplication::processEvents();
    QList<qint32> mensagens;
    // Every message is recorded by number and answered with 6, so no step waits for a user.
    ligacoes().mensagem = [&](qint32 n, const QString &) {
        mensagens << n;
        return qint16(6);
    };
    auto pressiona = [&](int i) { p.SSRibPro_Click(i, true); };
    grid::Spread &g1 = Publicas::GradesDaJanela().Grade1;

    // No source has been chosen yet, so the step stops at its message and its flag stays false.
    pressiona(3);
    EXPECT_EQ(mensagens, QList<qint32>{4});
    EXPECT_FALSE(p.etapaFeita()[3]);

    ASSERT_TRUE(SelecionaFonte(p.etapaFeita(), folha.dirLirvo() + "/Fonte001/LirvoFUN.Mdb"));
    mensagens.clear();
    pressiona(3);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_TRUE(p.etapaFeita()[3]);
    EXPECT_TRUE(Publicas::EventoUsado[2]);
    EXPECT_EQ(g1.GetText(3, 2), "PRO LABORE");
    EXPECT_FALSE(p.grade1()->isHidden());

    // After step 3 a code typed into an empty row moves the user row holding it (answered Sim).
    emit g1.EditModeEvent(2, 151, 1, false);
    // The text goes in between the two events, mode 1 opening the edit and mode 0 with the changed
    // flag closing it.
    escreve(g1, 2, 151, "121");
    emit g1.EditModeEvent(2, 151, 0, true);
    EXPECT_EQ(mensagens, QList<qint32>{16});
    EXPECT_EQ(g1.GetText(2, 151), "121");
    // A move and not a copy: the code shows at row 151 and its cell at row 321 is left empty.
    EXPECT_EQ(g1.GetText(2, 321), "");

    pressiona(5);
    EXPECT_EQ(g1.RowHeight(471), 0);
    pressiona(6);
    EXPECT_EQ(g1.RowHeight(471), 11.76);

    pressiona(8);
    EXPECT_TRUE(p.grade1()->isHidden());
    EXPECT_FALSE(p.grade2()->isHidden());
    // Button 6 left row 471 at 11.76; with the other sheet showing, button 5 must not bring it to
    // 0 again.
    pressiona(5);
    EXPECT_NE(g1.RowHeight(471), 0) << "the relation sheet is visible";

    const QString caminho = dir.file("relacao.QS8");
    QString proposto;
    // Stands in for the save dialog: it keeps the proposed name for the checks and answers with a
    // path in the temporary folder, so the two can differ.
    p.dialogoSalvar = [&](const QString &nome) {
        proposto = nome;
        return caminho;
    };
    mensagens.clear();
    const QString pastaProposta = workflow::PastaParaSalvar();
    pressiona(2);
    EXPECT_EQ(QFileInfo(proposto).fileName(), "CódigosLirvo-Qo-RH.QS8");
    EXPECT_EQ(QFileInfo(proposto).absolutePath(), pastaProposta) << "never the payroll folder";
    EXPECT_EQ(mensagens, QList<qint32>{13});
    EXPECT_TRUE(QFile::exists(caminho));

    bool dialogoVisto = false;
    // Stands in for showing the print dialog: one is built on the host received and cancelled at
    // once, which has to reach ImpressaoCancelada as -1.
    p.mostraImpressao = [&](const shared::ImpressaoHost &host) {
        dialogoVisto = true;
        shared::ImprimirFP d(host);
        d.CmdCancelar_Click();
    };
    pressiona(1);
    EXPECT_TRUE(dialogoVisto);
    EXPECT_EQ(Publicas::ImpressaoCancelada, -1);

    // The same button that showed the second sheet brings the first one back.
    pressiona(8);
    EXPECT_FALSE(p.grade1()->isHidden());
    EXPECT_TRUE(p.grade2()->isHidden());
    FechaTudo();
}

} // namespace
