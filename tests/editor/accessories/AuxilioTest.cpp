// The help viewer: its history (insertion after the entry on screen, the cut by ten at 50),
// the navigation through the index, links and back and forward, a missing page, every page of
// the 37 opening with links only to pages that exist, F1 from a dialog, and screenshots.
#include "editor/workspace/Editor.h"
#include "shared/ModalAnswer.h"

#include "accessories/Auxilio.h"
#include "accessories/HistoricoAuxilio.h"
#include "accessories/IndiceAuxilio.h"
#include "accessories/OpcionaisSistema.h"
#include "shared/ImprimirFP.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "ui/Beep.h"
#include "ui/PictureButton.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

using namespace accessories;

namespace {

QString paginas() { return testsupport::besideTestProgram(QStringLiteral(QORH_PROGRAMA_EDITOR)); }

HistoricoAuxilio historicoDe(int n)
{
    HistoricoAuxilio h;
    for (int i = 1; i <= n; ++i)
        h.registra(i);
    return h;
}

// The links of every sheet of a page: the numbers their captions start with.
QList<int> linksDe(grid::Spread &g)
{
    QList<int> r;
    for (int s = 1; s <= g.SheetCount(); ++s) {
        g.SetSheet(s);
        for (int row = 1; row <= g.MaxRows(); ++row)
            for (int col = 1; col <= g.MaxCols(); ++col) {
                g.SetCol(col);
                g.SetRow(row);
                if (g.CellType() == grid::CellTypeButton)
                    r << NumeroDoLink(g.TypeButtonText());
            }
    }
    return r;
}

// Clicks the first link of the page to topic `topico`.
bool seguLink(Auxilio &a, int topico)
{
    grid::Spread &g = a.pagina();
    g.SetSheet(g.ActiveSheet());
    for (int row = 1; row <= g.MaxRows(); ++row) {
        g.SetCol(2);
        g.SetRow(row);
        if (g.CellType() == grid::CellTypeButton && NumeroDoLink(g.TypeButtonText()) == topico) {
            emit g.ButtonClicked(2, row, 1);
            return true;
        }
    }
    return false;
}

} // namespace

TEST(HistoricoAuxilio, ANewTopicGoesRightAfterTheEntryOnScreen)
{
    HistoricoAuxilio h = historicoDe(3);
    h.vaiPara(h.anterior());
    h.vaiPara(h.anterior());
    h.registra(9);
    EXPECT_EQ(h.topicos(), (std::vector<int>{1, 9, 2, 3}));
    EXPECT_EQ(h.posicao(), 2);
    EXPECT_EQ(h.topico(h.seguinte()), 2);
    EXPECT_EQ(h.anterior(), 1);
    EXPECT_EQ(historicoDe(0).anterior(), 0);
    EXPECT_EQ(historicoDe(2).seguinte(), 0);
}

TEST(HistoricoAuxilio, AtFiftyEntriesTheOldestTenGoFirst)
{
    const struct {
        int posicao;
        std::vector<int> inicio;
        int novaPosicao;
    } casos[] = {
        {50, {11, 12, 13}, 41},
        {11, {11, 99, 12}, 2},
        {10, {10, 99, 12}, 2},
        {1, {1, 99, 12}, 2},
    };
    for (const auto &c : casos) {
        HistoricoAuxilio h = historicoDe(50);
        h.definePlanilha(1);
        h.vaiPara(c.posicao);
        h.definePlanilha(3);
        h.registra(99);
        EXPECT_EQ(h.quantidade(), 41) << c.posicao;
        EXPECT_EQ(std::vector<int>(h.topicos().begin(), h.topicos().begin() + 3), c.inicio) << c.posicao;
        EXPECT_EQ(h.posicao(), c.novaPosicao) << c.posicao;
        EXPECT_EQ(h.topico(h.posicao()), 99);
        EXPECT_EQ(h.planilha(h.posicao() - 1), 3) << c.posicao;
        if (c.posicao == 50)
            EXPECT_EQ(h.topicos().back(), 99);
    }
}

TEST(Auxilio, TheLinkCaptionsNumber)
{
    EXPECT_EQ(NumeroDoLink(QStringLiteral("013 Calendário Permanente")), 13);
    EXPECT_EQ(NumeroDoLink(QStringLiteral(" 7")), 7);
    EXPECT_EQ(NumeroDoLink(QStringLiteral("Calendário")), 0);
    EXPECT_EQ(NumeroDoLink(QString()), 0);
}

TEST(Auxilio, EveryPageOpensHasATitleAndLinksOnlyToPagesThatExist)
{
    grid::Spread g;
    for (int t = 1; t <= QtdTopicos; ++t) {
        const QString arquivo = ArquivoTopico(paginas(), t);
        ASSERT_TRUE(QFile::exists(arquivo)) << qPrintable(arquivo);
        ASSERT_TRUE(g.LoadFromFile(arquivo)) << t;
        g.SetSheet(1);
        EXPECT_FALSE(g.GetText(2, 1).isEmpty()) << t;
        EXPECT_GT(g.MaxRows(), 3) << t;
        for (int n : linksDe(g)) {
            EXPECT_GE(n, 1) << t;
            EXPECT_TRUE(QFile::exists(ArquivoTopico(paginas(), n))) << t << " -> " << n;
            EXPECT_NE(n, t) << t;
        }
    }
}

class AuxilioAberto : public ::testing::Test {
protected:
    void SetUp() override
    {
        ed.abre();
        Module1::PastaPrograma = paginas();
    }
    EditorAberto ed;
};

TEST_F(AuxilioAberto, OpensOnTheTopicInFrontWalksLinksAndTheHistoryAndGivesTheSheetBack)
{
    grid::Spread *antes = Module1::SpreadAtivo;
    Module1::TopicoAuxilio = 31;
    {
        Auxilio a;
        EXPECT_TRUE(Module1::AuxilioAberto);
        EXPECT_EQ(Module1::SpreadAtivo, &a.pagina());
        a.Primeira();
        EXPECT_EQ(a.historico().topicos(), std::vector<int>{31});
        EXPECT_TRUE(a.windowTitle().endsWith(QStringLiteral("Auxilio_031.QS8")));
        EXPECT_EQ(a.indice().ActiveRow(), 31);
        // The index, then a link on the page.
        a.ExibeTopico(16, 0);
        ASSERT_TRUE(seguLink(a, 15));
        EXPECT_EQ(a.historico().topicos(), (std::vector<int>{31, 16, 15}));
        // Back twice, then a link: inserted after the entry it was reached from.
        a.botao(4)->setValue(true);
        a.botao(4)->setValue(true);
        EXPECT_EQ(a.historico().posicao(), 1);
        ui::clearRecordedBeeps();
        a.botao(4)->setValue(true);
        EXPECT_EQ(ui::recordedBeeps(), (QList<ui::Tone>{{500, 200}}));
        EXPECT_EQ(a.historico().posicao(), 1);
        a.ExibeTopico(0, 12);
        EXPECT_EQ(a.historico().topicos(), (std::vector<int>{31, 12, 16, 15}));
        a.botao(5)->setValue(true);
        a.botao(5)->setValue(true);
        EXPECT_EQ(a.historico().posicao(), 4);
        ui::clearRecordedBeeps();
        a.botao(5)->setValue(true);
        EXPECT_EQ(ui::recordedBeeps().size(), 1);
        // A topic outside the index shows the default one.
        a.ExibeTopico(0, 80);
        EXPECT_EQ(a.historico().topico(a.historico().posicao()), 12);
        EXPECT_TRUE(ed.mensagens.isEmpty() || !ed.mensagens.contains(301));
        a.botao(1)->setValue(true);
    }
    EXPECT_FALSE(Module1::AuxilioAberto);
    EXPECT_EQ(Module1::SpreadAtivo, antes);
    EXPECT_EQ(Module1::TopicoAuxilio, 31);
}

TEST_F(AuxilioAberto, AMissingPageIsMessage301NamingItAndTheHistoryStays)
{
    testsupport::TempDir pasta;
    ASSERT_TRUE(QDir().mkpath(pasta.file(QStringLiteral("Auxilio"))));
    for (int t : {12, 13, 14})
        ASSERT_TRUE(QFile::copy(ArquivoTopico(paginas(), t), ArquivoTopico(pasta.path(), t)));
    Module1::PastaPrograma = pasta.path();
    Module1::TopicoAuxilio = 0;
    Auxilio a;
    a.Primeira();
    EXPECT_EQ(a.historico().topicos(), std::vector<int>{12});
    a.ExibeTopico(0, 13);
    a.ExibeTopico(0, 14);
    a.botao(4)->setValue(true);
    a.botao(4)->setValue(true);
    EXPECT_EQ(a.historico().posicao(), 1);
    const int linhas = a.pagina().MaxRows();
    // Forward to a page that went missing meanwhile: the message, and the position stays.
    QFile::remove(ArquivoTopico(pasta.path(), 13));
    ed.mensagens.clear();
    a.botao(5)->setValue(true);
    EXPECT_EQ(ed.mensagens, QList<qint32>{301});
    EXPECT_TRUE(ed.extras.last().endsWith(QStringLiteral("Auxilio_013.QS8")));
    EXPECT_EQ(a.historico().posicao(), 1);
    EXPECT_EQ(a.pagina().MaxRows(), linhas);
    a.ExibeTopico(0, 20);
    EXPECT_EQ(a.historico().topicos(), (std::vector<int>{12, 13, 14}));
    a.botao(1)->setValue(true);
}

TEST_F(AuxilioAberto, TheSheetShownIsRecordedAndBroughtBackByTheHistory)
{
    Module1::TopicoAuxilio = 12;
    Auxilio a;
    a.Primeira();
    // Find a page with more than one sheet.
    int varias = 0;
    for (int t = 1; t <= QtdTopicos && !varias; ++t) {
        grid::Spread g;
        g.LoadFromFile(ArquivoTopico(paginas(), t));
        if (g.SheetCount() > 1)
            varias = t;
    }
    ASSERT_GT(varias, 0);
    a.ExibeTopico(0, varias);
    a.pagina().SetActiveSheet(2);
    emit a.pagina().SheetChanged(1, 2);
    a.ExibeTopico(0, varias == 1 ? 2 : 1);
    a.botao(4)->setValue(true);
    EXPECT_EQ(a.pagina().ActiveSheet(), 2);
    a.ExibeTopico(0, varias);  // reached by the index: sheet 1
    EXPECT_EQ(a.pagina().ActiveSheet(), 1);
    a.botao(1)->setValue(true);
}

TEST_F(AuxilioAberto, F1InADialogOpensTheHelpOnItsTopicAndASecondF1IsMessage8)
{
    bool visto = false;
    int topico = 0;
    // Ready once its first activation has shown the topic.
    auto t = answerModal<Auxilio>(visto, [](Auxilio &a) { return a.historico().quantidade() > 0; }, [&](Auxilio &a) {
        topico = a.historico().topicos().front();
        Module1::AbreAuxilio();
        a.botao(1)->setValue(true);
    });
    {
        OpcionaisSistema o;
        o.show();
        QApplication::processEvents();
        o.SSTB_ToolClick(QStringLiteral("ID_F1"));
        o.botao(2)->setValue(true);
    }
    EXPECT_TRUE(visto);
    EXPECT_EQ(topico, 31);
    EXPECT_TRUE(ed.mensagens.contains(8));
}

TEST_F(AuxilioAberto, Command81OpensTheHelpWithItsPageLentAsTheActiveSheet)
{
    bool visto = false;
    grid::Spread *emprestada = nullptr;
    auto t = answerModal<Auxilio>(visto, [](Auxilio &) { return true; }, [&](Auxilio &a) {
        emprestada = Module1::SpreadAtivo == &a.pagina() ? Module1::SpreadAtivo : nullptr;
        a.botao(1)->setValue(true);
    });
    ed.janela->SelecionouMdiOpcao(81);
    EXPECT_TRUE(visto);
    EXPECT_NE(emprestada, nullptr);
}

// The page printed from the help: the print dialog goes as its printing starts, and a click on
// the help's close button while that printing still runs closes the help. The workbook's sheet
// is the active one again, not the page of the help that went.
TEST_F(AuxilioAberto, ClosedWhileItsPageIsPrintedGivesTheSheetBack)
{
    grid::Spread *antes = Module1::SpreadAtivo;
    ASSERT_NE(antes, nullptr);
    bool visto = false, vistaImpressao = false;
    std::unique_ptr<QTimer> impressao;
    auto t = answerModal<Auxilio>(visto, [](Auxilio &) { return true; }, [&](Auxilio &a) {
        const QPointer<Auxilio> ajuda(&a);
        impressao = answerModal<shared::ImprimirFP>(vistaImpressao, [](shared::ImprimirFP &) { return true; },
                                                    [ajuda](shared::ImprimirFP &d) {
                                                        d.hide();
                                                        QApplication::processEvents();
                                                        if (ajuda)
                                                            QTest::mouseClick(ajuda->botao(1), Qt::LeftButton);
                                                        d.reject();
                                                    });
        QTest::mouseClick(a.botao(3), Qt::LeftButton);
    });
    ed.janela->SelecionouMdiOpcao(81);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(vistaImpressao);
    EXPECT_FALSE(Module1::AuxilioAberto);
    EXPECT_EQ(Module1::SpreadAtivo, antes);
}

TEST_F(AuxilioAberto, ScreenshotsOfTheIndexAndThreePages)
{
    Module1::TopicoAuxilio = 1;
    Auxilio a;
    a.show();
    QApplication::processEvents();
    a.Primeira();
    QApplication::processEvents();
    EXPECT_FALSE(testsupport::saveScreenshot(a, QStringLiteral("accessories_auxilio_001")).isEmpty());
    for (int t : {12, 14, 15, 31}) {
        a.ExibeTopico(0, t);
        QApplication::processEvents();
        EXPECT_FALSE(testsupport::saveScreenshot(a, QStringLiteral("accessories_auxilio_%1").arg(t, 3, 10, QLatin1Char('0'))).isEmpty());
    }
    a.botao(1)->setValue(true);
}

// Every title of the index shows whole in its column, and both columns within the index.
TEST_F(AuxilioAberto, TheIndexShowsEveryTitleWhole)
{
    Module1::TopicoAuxilio = 34;
    Auxilio a;
    a.show();
    QApplication::processEvents();
    grid::GridView *v = a.vistaIndice();
    grid::Spread &ix = a.indice();
    const QRect numero = v->cellRect(1, 1), titulo = v->cellRect(2, 1);
    EXPECT_LE(titulo.right(), v->width() - v->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    for (int t = 1; t <= QtdTopicos; ++t) {
        const grid::Format &f = ix.workbook().sheets[0].format(2, t);
        QFont fonte(f.fontName);
        fonte.setPointSizeF(f.fontSize);
        const QString texto = ix.GetText(2, t);
        EXPECT_EQ(texto, TituloTopico(t));
        // The text and the cell's padding of two pixels each side and the grid line.
        EXPECT_LE(QFontMetrics(fonte, v).horizontalAdvance(texto) + 5, titulo.width()) << texto.toStdString();
        EXPECT_LE(QFontMetrics(fonte, v).horizontalAdvance(ix.GetText(1, t)) + 5, numero.width()) << t;
    }
    EXPECT_FALSE(testsupport::saveScreenshot(a, QStringLiteral("accessories_auxilio_034")).isEmpty());
    a.botao(1)->setValue(true);
}

TEST_F(AuxilioAberto, TheKeysOfTheIndexAndOfThePage)
{
    Module1::TopicoAuxilio = 12;
    Auxilio a;
    a.show();
    a.Primeira();
    auto indice = [&](int key, int shift) {
        emit a.indice().KeyDown(key, shift);
        return key;
    };
    auto pagina = [&](int key, int shift) {
        emit a.pagina().KeyDown(key, shift);
        return key;
    };
    // Enter on an index row shows its topic; an arrow is left to the grid.
    a.indice().SetActiveCell(2, 14);
    EXPECT_EQ(indice(13, 0), 0);
    EXPECT_EQ(a.historico().topicos(), (std::vector<int>{12, 14}));
    EXPECT_EQ(indice(40, 0), 40);
    // Ctrl+Z and Ctrl+Y from either grid walk the history.
    indice('Z', 2);
    EXPECT_EQ(a.historico().posicao(), 1);
    pagina('Y', 2);
    EXPECT_EQ(a.historico().posicao(), 2);
    // Any other key on the page is swallowed; Ctrl+Page Down is left to a page of several sheets.
    EXPECT_EQ(pagina('A', 0), 0);
    EXPECT_EQ(pagina(34, 2), a.pagina().SheetCount() > 1 ? 34 : 0);
    // Esc on the page closes the viewer.
    pagina(27, 0);
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(Module1::AuxilioAberto);
}
