// The preview window on the active sheet: the page count, the range of the screen and the
// paging buttons in each layout, a typed page, the keys and hot letters, the page setup from
// the preview, the recount after a change of printer, a sheet of 5,000 pages paged through to
// its end, and the screenshots of the 1 x 1, 2 x 1 and 5 x 2 layouts.
#include "Impressao.h"
#include "TextosDesenhados.h"

#include "grid/PreviewWidget.h"
#include "grid/PrintLayout.h"
#include "printing/FpPreview.h"
#include "printing/PrintSetup.h"
#include "shared/ImprimirFP.h"
#include "grid/GridView.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPageSize>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace impressao;
using printing::FpPreview;

namespace {

struct Tela {
    QString de, ate, total;
    bool anterior, seguinte;
};

Tela tela(const FpPreview &p)
{
    return {p.primeira()->text(), p.ultima()->text(), p.total()->text(), !p.botao(4)->isHidden(),
            !p.botao(5)->isHidden()};
}

// Presses a picture button as the mouse does.
void pressiona(FpPreview &p, int k)
{
    p.botao(k)->setValue(true);
}

// Clicks into the first box (its text selected whole), types a page and leaves it with Enter.
void digita(FpPreview &p, const QString &texto)
{
    QTest::mouseClick(p.primeira(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), p.primeira());
    ASSERT_EQ(p.primeira()->selectedText(), p.primeira()->text());
    QTest::keyClicks(QApplication::focusWidget(), texto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), p.controle());
}

#define EXPECT_TELA(p, de_, ate_, total_, anterior_, seguinte_)                                                        \
    do {                                                                                                               \
        const Tela t_ = tela(p);                                                                                       \
        EXPECT_EQ(t_.de, de_);                                                                                         \
        EXPECT_EQ(t_.ate, ate_);                                                                                       \
        EXPECT_EQ(t_.total, total_);                                                                                   \
        EXPECT_EQ(t_.anterior, anterior_);                                                                             \
        EXPECT_EQ(t_.seguinte, seguinte_);                                                                             \
    } while (0)

// A preview of the active sheet, shown (not modal) as its command shows it.
struct Previa {
    FpPreview janela;
    Previa()
    {
        Module1::HwndSpreadAtivo = Module1::FormAtivo ? Module1::FormAtivo->view() : nullptr;
        janela.show();
        janela.activateWindow();
        QApplication::processEvents();
    }
};

} // namespace

TEST(FpPreview, ThreePagesOneByOne)
{
    EditorImpressao e;
    folhaDePaginas(grade(), 3);
    Previa v;
    FpPreview &p = v.janela;
    EXPECT_TRUE(printing::VisualizadorAberto);
    EXPECT_EQ(Module1::TopicoAuxilio, 21);
    EXPECT_EQ(p.botaoMarcado(), 1);
    EXPECT_EQ(p.botao(1)->backColor(), ui::CorMarca) << "Fechar is marked from the start";
    EXPECT_EQ(p.controle()->PageViewType(), 0);
    EXPECT_TELA(p, "1", "1", "3", false, true);
    pressiona(p, 5);
    EXPECT_TELA(p, "2", "2", "3", true, true);
    EXPECT_EQ(p.botaoMarcado(), 5) << "the pressed button becomes the marked one";
    EXPECT_FALSE(p.botao(5)->value()) << "and is released";
    pressiona(p, 5);
    EXPECT_TELA(p, "3", "3", "3", true, false);
    pressiona(p, 4);
    EXPECT_TELA(p, "2", "2", "3", true, true);
    p.close();
    EXPECT_FALSE(printing::VisualizadorAberto);
    EXPECT_EQ(Module1::TopicoAuxilio, 1);
}

TEST(FpPreview, TenPagesTwoByTwoAndTypedPages)
{
    EditorImpressao e;
    folhaDePaginas(grade(), 10);
    Previa v;
    FpPreview &p = v.janela;
    p.SSRibColunas_Click(2);
    p.SSRibColunas_Click(7);
    EXPECT_EQ(p.faixa(2)->backColor(), 0xFFFFFF);
    EXPECT_EQ(p.faixa(1)->backColor(), 0xC0C0C0);
    EXPECT_EQ(p.faixa(7)->backColor(), 0xFFFFFF);
    EXPECT_EQ(p.faixa(6)->backColor(), 0xC0C0C0);
    EXPECT_EQ(p.controle()->PageViewType(), 5);
    EXPECT_EQ(p.controle()->PagesAcross(), 2);
    EXPECT_EQ(p.controle()->PagesDown(), 2);
    EXPECT_TELA(p, "1", "4", "10", false, true);
    pressiona(p, 5);
    EXPECT_TELA(p, "5", "8", "10", true, true);
    pressiona(p, 5);
    EXPECT_TELA(p, "9", "10", "10", true, false); // the last screen ends at the last page
    pressiona(p, 4);
    EXPECT_TELA(p, "5", "8", "10", true, true);

    struct Caso {
        const char *digitado, *de, *ate;
    };
    // A page past the last puts the screen's first page back and stays on the screen.
    for (const Caso &c : {Caso{"7", "5", "8"}, Caso{"99", "5", "8"}, Caso{"11", "5", "8"}, Caso{"0", "1", "4"}, Caso{"3", "1", "4"},
                          Caso{"-4", "1", "4"}, Caso{"10", "9", "10"}, Caso{"abc", "1", "4"}, Caso{"6", "5", "8"}}) {
        digita(p, c.digitado);
        EXPECT_EQ(p.primeira()->text(), c.de) << c.digitado;
        EXPECT_EQ(p.ultima()->text(), c.ate) << c.digitado;
        EXPECT_EQ(p.total()->text(), "10");
    }

    // 1 x 1 after 2 x 2: one page in the several-pages view, the whole page after "Zoom -".
    p.SSRibColunas_Click(1);
    p.SSRibColunas_Click(6);
    EXPECT_EQ(p.controle()->PageViewType(), 5);
    EXPECT_EQ(p.controle()->PagesAcross(), 1);
    EXPECT_TELA(p, "5", "5", "10", true, true);
    pressiona(p, 6);
    EXPECT_EQ(p.controle()->PageViewType(), 0);
    EXPECT_TELA(p, "5", "5", "10", true, true);
}

// "Anterior" shows from the second screen on and "Seguinte" hides on the last: the controls of
// the top bar stay where they were, so that a click aimed at "De" still lands on it.
// A click into the page box selects its number, so that the page typed replaces it.
TEST(FpPreview, AClickIntoThePageBoxSelectsItsNumber)
{
    EditorImpressao e;
    folhaDePaginas(grade(), 3);
    Previa v;
    FpPreview &p = v.janela;
    testsupport::clicaNoCampo(*p.primeira());
    ASSERT_EQ(QApplication::focusWidget(), p.primeira());
    EXPECT_EQ(p.primeira()->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    EXPECT_EQ(p.primeira()->text(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(p.controle()->PageCurrent(), 3);
}

TEST(FpPreview, TheTopBarKeepsItsPlacesWhenButtonsHideOrShow)
{
    EditorImpressao e;
    folhaDePaginas(grade(), 3);
    Previa v;
    FpPreview &p = v.janela;
    p.resize(1100, 800);
    QApplication::processEvents();
    auto lugares = [&] {
        QList<QRect> r;
        for (QWidget *w : std::initializer_list<QWidget *>{p.faixa(1), p.faixa(7), p.primeira(), p.ultima(),
                                                          p.total(), p.botao(5), p.botao(6)})
            r << QRect(w->mapTo(&p, QPoint()), w->size());
        return r;
    };
    EXPECT_TELA(p, "1", "1", "3", false, true);
    const QList<QRect> antes = lugares();
    pressiona(p, 5);
    QApplication::processEvents();
    EXPECT_TELA(p, "2", "2", "3", true, true);
    EXPECT_EQ(lugares(), antes) << "Anterior shown";
    pressiona(p, 5);
    QApplication::processEvents();
    EXPECT_TELA(p, "3", "3", "3", true, false);
    EXPECT_EQ(lugares().mid(0, 5), antes.mid(0, 5)) << "Seguinte hidden";
    EXPECT_EQ(lugares().last(), antes.last());
    // The click aimed at "De" from the first screen lands on it.
    QWidget *alvo = p.childAt(antes[2].center());
    EXPECT_EQ(alvo, p.primeira());
    testsupport::saveScreenshot(p, "editor_visualizador_ultima_tela");
}

TEST(FpPreview, ASheetWithNothingToPrintCountsNoPage)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    g.SetMaxCols(2);
    g.SetMaxRows(2);
    for (int s = 1; s <= g.SheetCount(); ++s) {
        g.SetSheet(s);
        g.SetPrintHeader("");
        g.SetPrintFooter("");
    }
    grade();
    Previa v;
    EXPECT_EQ(v.janela.total()->text(), "0");
    EXPECT_FALSE(v.janela.botao(4)->isVisible());
    EXPECT_FALSE(v.janela.botao(5)->isVisible());
    pressiona(v.janela, 5);
    digita(v.janela, "3");
    EXPECT_EQ(v.janela.total()->text(), "0");
}

TEST(FpPreview, KeysAndHotLetters)
{
    EditorImpressao e;
    folhaDePaginas(grade(), 6);
    Previa v;
    FpPreview &p = v.janela;
    // "A" on the first screen stays on page 1; "S" goes on; the hot letter marks its button.
    QTest::keyClick(p.controle(), Qt::Key_A);
    EXPECT_EQ(p.primeira()->text(), "1");
    QTest::keyClick(p.controle(), Qt::Key_S);
    EXPECT_EQ(p.primeira()->text(), "2");
    EXPECT_EQ(p.botaoMarcado(), 5);
    // Enter presses the marked button; the mark skips the hidden buttons.
    QTest::keyClick(p.controle(), Qt::Key_Return);
    EXPECT_EQ(p.primeira()->text(), "3");
    QTest::keyClick(p.controle(), Qt::Key_End); // the control's own key: the last page
    EXPECT_EQ(p.primeira()->text(), "6");
    EXPECT_TRUE(p.botao(5)->isHidden());
    QTest::keyClick(p.controle(), Qt::Key_Right);
    EXPECT_EQ(p.botaoMarcado(), 6) << "Seguinte is hidden: the mark passes over it";
    QTest::keyClick(p.controle(), Qt::Key_F12);
    EXPECT_EQ(p.botaoMarcado(), 1) << "wrapping to the first";
    QTest::keyClick(p.controle(), Qt::Key_Left);
    EXPECT_EQ(p.botaoMarcado(), 6);
    // A hot letter presses its button even while it is hidden: "S" on the last page stays.
    QTest::keyClick(p.controle(), Qt::Key_S);
    EXPECT_EQ(p.primeira()->text(), "6");
    QTest::keyClick(p.controle(), Qt::Key_Escape);
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(printing::VisualizadorAberto);
}

TEST(FpPreview, PageSetupFromThePreviewRecountsOnlyAfterOk)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    folhaDePaginas(g, 4);
    Previa v;
    FpPreview &p = v.janela;
    pressiona(p, 5);
    pressiona(p, 5);
    EXPECT_EQ(p.primeira()->text(), "3");
    bool visto = false;
    auto t = answerModal<printing::PrintSetup>(visto, [](printing::PrintSetup &) { return true; },
                                               [](printing::PrintSetup &s) { s.botao(5)->setValue(true); });
    pressiona(p, 2);
    EXPECT_TRUE(visto);
    EXPECT_EQ(p.primeira()->text(), "3") << "Fechar: nothing recounted";
    t = answerModal<printing::PrintSetup>(visto, [](printing::PrintSetup &) { return true; },
                                          [&](printing::PrintSetup &s) {
                                              // "Visualizar" in a page setup over the preview
                                              // refreshes this one; no second preview opens.
                                              s.campo(1)->setText("7");
                                              s.botao(3)->setValue(true);
                                              EXPECT_EQ(g.PrintFirstPageNumber(), 7);
                                              EXPECT_EQ(printing::VisualizadorAtivo, &p);
                                              s.botao(1)->setValue(true);
                                          });
    pressiona(p, 2);
    EXPECT_TRUE(visto);
    EXPECT_EQ(p.primeira()->text(), "1") << "Ok: linked again and counted from page 1";
    EXPECT_EQ(p.total()->text(), "4");
    EXPECT_TRUE(Module1::PastaAlterada[1]);
}

TEST(FpPreview, FromThePageSetupConfigurarGoesBackToIt)
{
    EditorImpressao e;
    folhaDePaginas(grade(), 2);
    bool visto = false;
    auto t = answerModal<FpPreview>(visto, [](FpPreview &) { return true; }, [](FpPreview &p) {
        EXPECT_TRUE(printing::ConfigImpressaoAberta);
        QTest::keyClick(p.controle(), Qt::Key_C);
        EXPECT_FALSE(p.isVisible()) << "C closes the preview";
    });
    printing::PrintSetup s;
    s.show();
    s.botao(3)->setValue(true);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(s.botao(3)->value());
    EXPECT_FALSE(printing::VisualizadorAberto);
    EXPECT_TRUE(s.isVisible());
}

TEST(FpPreview, AnotherPrinterChosenForThePrintRecountsFromPageOne)
{
    EditorImpressao e;
    e.impressoras.lista = {{"Laser", {1, 1, 9}}, {"Jato", {1, 1, 9}}};
    folhaDePaginas(grade(), 5);
    Previa v;
    FpPreview &p = v.janela;
    pressiona(p, 5);
    pressiona(p, 5);
    bool visto = false;
    // The same printer, cancelled: the preview stays where it was.
    auto t = answerModal<shared::ImprimirFP>(visto, [](shared::ImprimirFP &) { return true; },
                                             [](shared::ImprimirFP &d) { d.CmdCancelar_Click(); });
    pressiona(p, 3);
    EXPECT_TRUE(visto);
    EXPECT_EQ(p.primeira()->text(), "3");
    EXPECT_FALSE(Module1::ImprimeDoVisualizador);
    // Another printer picked: linked again on its paper and counted from page 1.
    t = answerModal<shared::ImprimirFP>(visto, [](shared::ImprimirFP &) { return true; }, [](shared::ImprimirFP &d) {
        d.listaImpressoras()->setCurrentIndex(d.listaImpressoras()->findText("Jato"));
        d.Combo1_Click();
        d.CmdCancelar_Click();
    });
    pressiona(p, 3);
    EXPECT_TRUE(visto);
    EXPECT_EQ(printing::ImpressoraPrograma, "Jato");
    EXPECT_EQ(p.controle()->PrinterName(), "Jato");
    EXPECT_EQ(p.primeira()->text(), "1");
}

// The pages are laid on the paper the print takes: the one chosen in the printer's properties,
// and after a print from the preview with another paper chosen, that one, counted again.
TEST(FpPreview, ThePaperChosenForThePrinterIsThePaperOfThePages)
{
    EditorImpressao e;
    e.impressoras.lista = {{"Laser", {1, 1, 8}}}; // A3
    grid::Spread &g = grade();
    g.SetMaxCols(2);
    g.SetMaxRows(400);
    for (int r = 1; r <= 400; ++r) {
        g.SetCol(1);
        g.SetRow(r);
        g.SetText(QStringLiteral("Linha %1").arg(r));
    }
    auto paginasEm = [&](QPageSize::PageSizeId papel) {
        grid::print::PaginateOptions opt;
        opt.paperPortrait = QPageSize(papel).size(QPageSize::Point);
        return grid::print::paginate(g.sheetAt(g.ActiveSheet()), opt).pageCount();
    };
    ASSERT_LT(paginasEm(QPageSize::A3), paginasEm(QPageSize::A5));
    Previa v;
    FpPreview &p = v.janela;
    EXPECT_EQ(p.controle()->layout().paper, QPageSize(QPageSize::A3).size(QPageSize::Point));
    EXPECT_EQ(p.total()->text(), QString::number(paginasEm(QPageSize::A3)));
    pressiona(p, 5);
    bool visto = false;
    // A5 chosen in the printer's properties from the print dialog, then cancelled.
    auto t = answerModal<shared::ImprimirFP>(visto, [](shared::ImprimirFP &) { return true; },
                                             [&](shared::ImprimirFP &d) {
                                                 e.impressoras.lista.front().second.papel = 11;
                                                 d.CmdCancelar_Click();
                                             });
    pressiona(p, 3);
    EXPECT_TRUE(visto);
    EXPECT_EQ(p.controle()->layout().paper, QPageSize(QPageSize::A5).size(QPageSize::Point));
    EXPECT_EQ(p.total()->text(), QString::number(paginasEm(QPageSize::A5)));
    EXPECT_EQ(p.primeira()->text(), "1");
}

TEST(FpPreview, FiveThousandPagesArePagedThroughToTheEnd)
{
    EditorImpressao e;
    constexpr int Paginas = 5000;
    folhaDePaginas(grade(), Paginas);
    Previa v;
    FpPreview &p = v.janela;
    EXPECT_EQ(p.total()->text(), "5000") << "the count is exact, whatever its size";
    p.SSRibColunas_Click(5);
    p.SSRibColunas_Click(7);
    std::vector<bool> vista(Paginas + 1, false);
    int telas = 0;
    for (;;) {
        const int de = p.primeira()->text().toInt(), ate = p.ultima()->text().toInt();
        ASSERT_EQ(de, telas * 10 + 1);
        ASSERT_EQ(ate, std::min(de + 9, Paginas));
        for (int i = de; i <= ate; ++i)
            vista[size_t(i)] = true;
        ++telas;
        if (p.botao(5)->isHidden())
            break;
        ASSERT_LT(telas, 1000);
        pressiona(p, 5);
    }
    EXPECT_EQ(telas, 500);
    EXPECT_EQ(std::count(vista.begin() + 1, vista.end(), true), Paginas);
    EXPECT_EQ(p.ultima()->text(), "5000");
    digita(p, "2500");
    EXPECT_EQ(p.primeira()->text(), "2491");
    EXPECT_EQ(p.ultima()->text(), "2500");
    digita(p, "4999");
    EXPECT_EQ(p.primeira()->text(), "4991");
}

TEST(FpPreview, Screenshots)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    // Twelve pages of sixty rows: the 5 x 2 screen is full.
    constexpr int Linhas = 720;
    g.SetMaxCols(8);
    g.SetMaxRows(Linhas);
    grid::ValueArray valores(Linhas, std::vector<QVariant>(8));
    for (int r = 1; r <= Linhas; ++r)
        for (int c = 1; c <= 8; ++c)
            valores[size_t(r - 1)][size_t(c - 1)] =
                c == 1 ? QVariant(QStringLiteral("Item %1").arg(r)) : QVariant(double(r * 10 + c));
    g.WriteValues(1, 1, valores);
    Previa v;
    FpPreview &p = v.janela;
    p.resize(1100, 800);
    QApplication::processEvents();
    EXPECT_FALSE(testsupport::saveScreenshot(p, "editor_visualizador_1x1").isEmpty());
    p.SSRibColunas_Click(2);
    EXPECT_FALSE(testsupport::saveScreenshot(p, "editor_visualizador_2x1").isEmpty());
    p.SSRibColunas_Click(5);
    p.SSRibColunas_Click(7);
    EXPECT_FALSE(testsupport::saveScreenshot(p, "editor_visualizador_5x2").isEmpty());
}

// A date and the same text in a column just wide enough for them on paper, previewed in windows
// of two sizes at several zooms: every size shows the words the PDF print shows, each drawn
// whole, none as "#" (drawn at the screen's own scale, some of these sizes would cut the text and
// fill the date).
TEST(FpPreview, ShowsTheCellsAsThePrintDoesAtEverySize)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    g.SetCol(8);
    g.SetRow(6);
    g.SetCellType(grid::CellTypeEdit);
    g.SetText(QStringLiteral("15/06/2026"));
    g.SetRow(7);
    g.SetCellType(grid::CellTypeDate);
    g.SetText(QStringLiteral("15/06/2026"));
    g.SetColWidth(8, 8.5);
    g.SetCol(1);
    g.SetRow(1);
    g.SetText(QStringLiteral("Vencimento"));
    const auto palavras = [](const QString &texto) {
        QStringList p = texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        p.sort();
        return p;
    };
    const QString pdf = e.pdfs.path() + QStringLiteral("/datas.pdf");
    ASSERT_TRUE(printing::ImprimeFolha(g, 0, pdf).ok);
    const QStringList impressas = palavras(textoPdf(pdf));
    ASSERT_EQ(impressas.count(QStringLiteral("15/06/2026")), 2) << impressas.join(' ').toStdString();

    Previa v;
    FpPreview &p = v.janela;
    for (const QSize tamanho : {QSize(1280, 1024), QSize(1024, 768)}) {
        p.resize(tamanho);
        QApplication::processEvents();
        for (int zoom = 0; zoom <= 100; zoom += zoom == 0 ? 30 : 5) {
            SCOPED_TRACE(testing::Message() << tamanho.width() << "x" << tamanho.height() << " zoom " << zoom);
            p.controle()->SetZoom(zoom);
            QString desenhado;
            for (const TextoDesenhado &t : TextosDesenhados::de(*p.controle()->viewport()))
                desenhado += QLatin1Char(' ') + t.texto + (t.inteiro ? QString() : QStringLiteral("(cortado)"));
            EXPECT_EQ(palavras(desenhado), impressas);
        }
        p.controle()->SetZoom(0);
        EXPECT_FALSE(testsupport::saveScreenshot(
                         p, QStringLiteral("editor_visualizador_datas_%1x%2").arg(tamanho.width()).arg(tamanho.height()))
                         .isEmpty());
    }
    EXPECT_FALSE(testsupport::savePdfPageImage(pdf, 1, QStringLiteral("editor_visualizador_datas_pdf")).isEmpty());
}

