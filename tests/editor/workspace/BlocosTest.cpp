// Selection blocks and the bulk loop: every kind of block normalised, the wait window exactly
// above the limit, a cancel in the middle of the second of three blocks, locked cells reported
// once after the grid is back, one undo level per block, and the busy guard while the loop lets
// events run.
#include "Editor.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"
#include "workspace/MsgWaita.h"

#include <QApplication>
#include <QMdiArea>
#include <gtest/gtest.h>

using namespace workspace;

namespace {

class Blocos : public ::testing::Test {
protected:
    EditorAberto e;
    MDISistema *m = nullptr;
    void SetUp() override
    {
        m = &e.abre("sem arquivo");
        e.mensagens.clear();
    }
    grid::Spread &g() { return *Module1::SpreadAtivo; }
    QString texto(int c, int r) { return g().workbook().sheets[0].text(c, r); }
    void preenche(int c, int r, int c2, int r2, const QString &t)
    {
        for (int cc = c; cc <= c2; ++cc)
            for (int rr = r; rr <= r2; ++rr)
                g().setCellText(1, cc, rr, t);
    }
    void trava(int c, int r)
    {
        g().SetSheet(1);
        g().SetCol(c);
        g().SetRow(r);
        g().SetLock(true);
    }
    // Presses the wait window's Cancel (message 17 is then answered Sim).
    void cancela()
    {
        MsgWaita *w = m->janelaAguarde();
        ASSERT_NE(w, nullptr);
        e.respostas.push_front(6);
        w->findChild<ui::PictureButton *>()->setValue(true);
    }
};

} // namespace

// Every block shape becomes explicit bounds from 1.
TEST_F(Blocos, EveryKindOfBlockBecomesExplicitBounds)
{
    struct Caso {
        const char *nome;
        int c, r, c2, r2; // the selection; 0 none
        int ec, er, ec2, er2;
        bool toda;
    } casos[] = {
        {"nothing selected", 0, 0, 0, 0, 4, 7, 4, 7, false},
        {"whole sheet", -1, -1, -1, -1, 1, 1, 26, 100, true},
        {"whole columns", 3, -1, 5, -1, 3, 1, 5, 100, false},
        {"whole rows", -1, 2, -1, 4, 1, 2, 26, 4, false},
        {"a block", 2, 3, 6, 9, 2, 3, 6, 9, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        g().ClearSelection();
        g().SetActiveCell(4, 7);
        if (c.c != 0)
            g().SetSelection(c.c, c.r, c.c2, c.r2);
        Module1::ContaBlocos();
        EXPECT_EQ(Module1::QtdBlocos, 1);
        EXPECT_EQ(Module1::UltimoBloco, 0);
        Module1::PegaBloco(0);
        EXPECT_EQ(Module1::BlocoCol, c.ec);
        EXPECT_EQ(Module1::BlocoLin, c.er);
        EXPECT_EQ(Module1::BlocoCol2, c.ec2);
        EXPECT_EQ(Module1::BlocoLin2, c.er2);
        EXPECT_EQ(Module1::BlocoPlanilhaToda, c.toda);
    }
    // The whole sheet counts as one block even when further blocks are reported.
    g().SetSelection(-1, -1, -1, -1);
    g().AddSelection(2, 2, 3, 3);
    Module1::ContaBlocos();
    EXPECT_EQ(Module1::QtdBlocos, 1);
}

// The wait window opens only above the limit; the grid is hidden during the loop and shown
// after; each block is one undo level; the workbook is modified.
TEST_F(Blocos, TheWaitWindowOpensOnlyAboveTheLimit)
{
    for (int limite : {12, 11}) {
        SCOPED_TRACE(limite);
        g().SetSelection(1, 1, 3, 4); // 12 cells
        bool aguarde = false, oculta = false;
        Module1::AplicaEmBlocos(limite, 57, [&](grid::Spread &s) {
            aguarde = aguarde || Module1::AguardeVisivel;
            oculta = oculta || !Module1::FormAtivo->view()->isVisible();
            s.SetText(QStringLiteral("x"));
        });
        EXPECT_EQ(aguarde, limite == 11);
        EXPECT_TRUE(oculta);
        EXPECT_TRUE(Module1::FormAtivo->view()->isVisible());
        EXPECT_FALSE(Module1::AguardeVisivel);
        EXPECT_FALSE(Module1::MudancaEmCurso);
        EXPECT_TRUE(Module1::PastaAlterada[1]);
    }
    EXPECT_EQ(texto(3, 4), "x");
}

// Cancel in the middle of the second of three blocks: the first complete, the second partly
// changed, the third untouched, two undo levels, the workbook modified; the wait window, raised
// with the focus, grabbed as the user sees it.
TEST_F(Blocos, ACancelInTheSecondBlockKeepsWhatWasDoneAndRecordsIt)
{
    g().SetSelection(1, 1, 2, 5);
    g().AddSelection(4, 1, 5, 5);
    g().AddSelection(7, 1, 8, 5);
    int feitas = 0;
    Module1::AplicaEmBlocos(10, 57, [&](grid::Spread &s) {
        s.SetText(QStringLiteral("novo"));
        if (++feitas == 1) {
            QApplication::processEvents();
            MsgWaita *w = m->janelaAguarde();
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible());
            testsupport::saveScreenshot(*w, "editor_aguarde_blocos");
        }
        if (feitas == 14)
            cancela();
    });
    EXPECT_TRUE(Module1::AguardeCancelado);
    EXPECT_EQ(feitas, 14);
    EXPECT_EQ(texto(2, 5), "novo");
    EXPECT_EQ(texto(4, 4), "novo");
    EXPECT_EQ(texto(5, 1), "");
    EXPECT_EQ(texto(7, 1), "");
    EXPECT_EQ(Module1::DesfazerNivel[1], 2);
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    EXPECT_FALSE(Module1::AguardeVisivel);
    EXPECT_TRUE(Module1::FormAtivo->view()->isVisible());
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(4, 4), "");
    EXPECT_EQ(texto(2, 5), "novo");
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(2, 5), "");
}

// Locked cells keep what they hold, the others change, and the caller's message comes once,
// with the grid visible again.
TEST_F(Blocos, LockedCellsAreLeftAndReportedOnceAfterTheGridIsBack)
{
    preenche(1, 1, 3, 3, "velho");
    trava(2, 2);
    trava(3, 1);
    g().SetSelection(1, 1, 3, 3);
    bool visivelNaMensagem = false;
    auto anterior = Module1::RespostaAutomatica;
    Module1::RespostaAutomatica = [&](qint32 n, const QString &x) {
        visivelNaMensagem = Module1::FormAtivo->view()->isVisible();
        return anterior(n, x);
    };
    for (qint16 msg : {57, 59}) {
        e.mensagens.clear();
        Module1::AplicaEmBlocos(500, msg, [](grid::Spread &s) { s.SetText(QStringLiteral("novo")); });
        EXPECT_EQ(e.mensagens, QList<qint32>{msg});
        EXPECT_TRUE(visivelNaMensagem);
    }
    EXPECT_EQ(texto(2, 2), "velho");
    EXPECT_EQ(texto(3, 1), "velho");
    EXPECT_EQ(texto(1, 1), "novo");
    EXPECT_EQ(texto(3, 3), "novo");
}

// While the loop lets events run, other commands, closing a workbook and switching the active
// workbook are refused (message 72); the loop then ends normally.
TEST_F(Blocos, OtherCommandsWaitForARunningBulkChange)
{
    e.respostas = {6};
    m->SelecionouMdiOpcao(3); // the auxiliary workbook
    FormSpread *f2 = m->formSpread(2);
    m->formSpread(1)->AtivaPasta();
    ASSERT_EQ(Module1::PastaAtiva, 1);
    Module1::PastaAlterada[1] = true;
    Module1::ArquivoPasta[1] = e.dados.file("nao.QS8");
    e.mensagens.clear();
    g().SetSelection(1, 1, 2, 2);
    bool uma = false;
    Module1::AplicaEmBlocos(1, 57, [&](grid::Spread &s) {
        s.SetText(QStringLiteral("x"));
        if (uma)
            return;
        uma = true;
        EXPECT_FALSE(m->areaLivre()->isEnabled()) << "the workbooks take no input meanwhile";
        QApplication::processEvents();
        ASSERT_NE(m->janelaAguarde(), nullptr);
        EXPECT_TRUE(m->janelaAguarde()->isActiveWindow()) << "the wait window has the focus";
        m->SelecionouMdiOpcao(12);
        f2->AtivaPasta();
        EXPECT_EQ(Module1::PastaAtiva, 1);
        EXPECT_FALSE(f2->close());
        EXPECT_FALSE(m->close());
    });
    EXPECT_EQ(e.mensagens, (QList<qint32>{72, 72, 72}));
    EXPECT_FALSE(QFileInfo::exists(Module1::ArquivoPasta[1])) << "no save ran";
    EXPECT_NE(m->formSpread(2), nullptr);
    EXPECT_EQ(texto(2, 2), "x");
    EXPECT_TRUE(m->areaLivre()->isEnabled());
    m->SelecionouMdiOpcao(12);
    EXPECT_TRUE(QFileInfo::exists(Module1::ArquivoPasta[1])) << "after the change, commands run again";
}
