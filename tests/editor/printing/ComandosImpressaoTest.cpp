// Commands 51 to 54 through the main window's dispatcher: the page setup and the two previews
// open on the active sheet, the block preview prints only its block and leaves whole-sheet
// printing, the print keeps a cell range and drops a page range, names the job from the
// clock, writes the PDF (read back with poppler) and says why when it cannot.
#include "Impressao.h"

#include "grid/PreviewWidget.h"
#include "printing/FpPreview.h"
#include "printing/PrintSetup.h"
#include "shared/ImprimirFP.h"
#include "ui/PictureButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace impressao;

namespace {

const QDateTime Quando(QDate(2024, 3, 9), QTime(14, 5, 7));
// The job name Quando must give: day, month and year, then the time, each part padded to two
// digits, so 9 March at 14:05:07 reads 09-03-2024 14h05m07s.
const QString Trabalho = QStringLiteral("Qo-S8 09-03-2024 14h05m07s");

// Answers the print dialog: with a PDF path typed in, Imprimir; with none, Cancelar.
std::unique_ptr<QTimer> respondeImpressao(bool &visto, const QString &pdf, std::function<void(shared::ImprimirFP &)> olha = {})
{
    // The caller must hold the returned timer until the command has run, since destroying it stops
    // it and the dialog would wait unanswered. It is armed first because the command returns only
    // after its dialog closes.
    return answerModal<shared::ImprimirFP>(visto, [](shared::ImprimirFP &) { return true; },
                                           [pdf, olha](shared::ImprimirFP &d) {
                                               // Runs before a path is typed, so the caller sees
                                               // what the dialog itself proposes.
                                               if (olha)
                                                   olha(d);
                                               // A null string and an empty one differ here:
                                               // QString() cancels, while QString("") leaves the
                                               // proposed path in place and prints.
                                               if (pdf.isNull()) {
                                                   d.CmdCancelar_Click();
                                                   return;
                                               }
                                               if (!pdf.isEmpty())
                                                   d.arquivoPdf()->setText(pdf);
                                               d.CmdImprimir_Click();
                                           });
}

QStringList arquivos(const QString &pasta)
{
    // Hidden files are listed too, so a temporary file with a leading dot would not escape the
    // checks for leftovers.
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(ComandosImpressao, PageSetupOpensOnTheActiveSheet)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    // A zoom factor of 0.75 has to appear as "075" in field 4, which shows that the setup was
    // filled from this grid's settings.
    g.SetPrintZoomFactor(0.75);
    bool visto = false;
    auto t = answerModal<printing::PrintSetup>(visto, [](printing::PrintSetup &) { return true; },
                                               [](printing::PrintSetup &s) {
                                                   // The flag is checked from inside the dialog because
                                                   // it is up only while the setup is open; after the
                                                   // command it must be down again.
                                                   EXPECT_TRUE(printing::ConfigImpressaoAberta);
                                                   EXPECT_EQ(s.campo(4)->text(), "075");
                                                   // The topic is the window's from its activation on,
                                                   // which may come after its showing.
                                                   EXPECT_TRUE(QTest::qWaitFor([&s] { return s.isActiveWindow(); }, 5000));
                                                   EXPECT_EQ(Module1::TopicoAuxilio, 19);
                                               });
    e.janela->SelecionouMdiOpcao(51);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(printing::ConfigImpressaoAberta);
    EXPECT_EQ(Module1::MsgResposta, 2) << "closed without Ok";
    // The help topic was 19 while the setup was active and has to return to 1 when it closes.
    EXPECT_EQ(Module1::TopicoAuxilio, 1);
}

TEST(ComandosImpressao, SheetPreviewShowsTheWholeSheetWhateverPrintedBefore)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    folhaDePaginas(g, 3);
    // A page range left by an earlier print. The preview has to put the type back to 0 before it
    // shows, or its total could fall short of the three pages.
    g.SetPrintType(3);
    bool visto = false;
    auto t = answerModal<printing::FpPreview>(visto, [](printing::FpPreview &) { return true; },
                                              [&](printing::FpPreview &p) {
                                                  EXPECT_EQ(g.PrintType(), 0);
                                                  EXPECT_EQ(p.total()->text(), "3");
                                                  EXPECT_EQ(p.controle()->spread(), &g);
                                                  EXPECT_EQ(p.windowTitle(),
                                                            "Visualizador de Impressão: Pasta Principal - " + g.SheetName());
                                                  EXPECT_TRUE(printing::VisualizadorAberto);
                                              });
    e.janela->SelecionouMdiOpcao(53);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(printing::VisualizadorAberto);
    EXPECT_EQ(g.PrintType(), 0);
}

TEST(ComandosImpressao, BlockPreviewShowsAndPrintsOnlyTheFirstBlockThenLeavesTheWholeSheet)
{
    EditorImpressao e;
    RelogioFixo relogio(Quando);
    grid::Spread &g = grade();
    g.SetMaxCols(10);
    g.SetMaxRows(20);
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 10; ++c) {
            g.SetCol(c);
            g.SetRow(r);
            // Each text carries its own column and row, so a search of the PDF's text tells which
            // cells were printed: C2L4 is column 2, row 4.
            g.SetText(QStringLiteral("C%1L%2").arg(c).arg(r));
        }
    // Two blocks; the active cell lies inside the first, away from its corner.
    g.SetSelection(2, 2, 3, 4);
    g.AddSelection(6, 10, 7, 12);
    g.SetActiveCell(3, 3);
    const QString pdf = e.pdfs.file("bloco.pdf");
    bool previa = false, dialogo = false;
    // Both answers are armed before the command because the dialogs nest: the print dialog opens
    // from inside the preview's own handler, through Imprimir.
    auto t1 = respondeImpressao(dialogo, pdf);
    auto t2 = answerModal<printing::FpPreview>(previa, [](printing::FpPreview &) { return true; },
                                               [&](printing::FpPreview &p) {
                                                   EXPECT_EQ(g.PrintType(), 1);
                                                   // The range is the first selection as column, row,
                                                   // column, row. Neither the active cell (3, 3) nor
                                                   // the second selection has a part in it.
                                                   EXPECT_EQ(g.printSettings().range, (grid::Block{2, 2, 3, 4}));
                                                   EXPECT_EQ(p.total()->text(), "1");
                                                   // Returns after the print dialog has closed and the
                                                   // PDF is written, so the flag marking a print from
                                                   // the preview must already be down on the next line.
                                                   p.Imprimir();
                                                   EXPECT_FALSE(Module1::ImprimeDoVisualizador);
                                               });
    e.janela->SelecionouMdiOpcao(52);
    EXPECT_TRUE(previa);
    EXPECT_TRUE(dialogo);
    // The block was set as the grid's current range for the preview; -1 in both column and row
    // addresses the whole sheet again, so later settings do not land on the block alone.
    EXPECT_EQ(g.Col(), -1);
    EXPECT_EQ(g.Row(), -1);
    EXPECT_EQ(g.PrintType(), 0);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(campoPdf(pdf, "Pages"), "1");
    EXPECT_EQ(campoPdf(pdf, "Title"), Trabalho);
    const QString texto = textoPdf(pdf);
    // The four corners of the block, columns 2 to 3 and rows 2 to 4.
    for (const char *dentro : {"C2L2", "C3L4", "C2L4", "C3L2"})
        EXPECT_TRUE(texto.contains(dentro)) << dentro;
    // One cell before the block, one in the column just right of it, one in the row just below it,
    // and the first cell of the second selection.
    for (const char *fora : {"C1L1", "C4L2", "C2L5", "C6L10"})
        EXPECT_FALSE(texto.contains(fora)) << fora;
}

TEST(ComandosImpressao, PrintNamesTheJobAndWritesThePdfItProposes)
{
    EditorImpressao e;
    RelogioFixo relogio(Quando);
    grid::Spread &g = grade();
    folhaDePaginas(g, 4);
    bool espera = false;
    // The wait window is gone by the time the command returns, so it has to be observed during the
    // print. The signal comes with other settings as well; the job name picks out the moment the
    // print has set its own.
    QObject::connect(&g, &grid::Spread::printSettingsChanged, [&] {
        if (g.PrintJobName() == Trabalho)
            espera = Module1::AguardeVisivel && Module1::AguardeTitulo == "Imprimindo...";
    });
    bool visto = false;
    QString proposto;
    // The empty, non-null path accepts the proposal, so the file checked below is the one the
    // dialog named by itself.
    auto t = respondeImpressao(visto, QString(""), [&](shared::ImprimirFP &d) {
        EXPECT_TRUE(d.semImpressora());
        proposto = d.arquivoPdf()->text();
        EXPECT_EQ(g.PrintType(), 0);
    });
    e.janela->SelecionouMdiOpcao(54);
    ASSERT_TRUE(visto);
    const QString esperado = e.pdfs.file(Trabalho + ".pdf");
    EXPECT_EQ(proposto, esperado) << "the job's name, in the folder of the last PDF";
    EXPECT_EQ(g.PrintJobName(), Trabalho);
    ASSERT_TRUE(QFileInfo::exists(esperado));
    EXPECT_EQ(campoPdf(esperado, "Pages"), "4");
    EXPECT_EQ(campoPdf(esperado, "Title"), Trabalho);
    const QString texto = textoPdf(esperado);
    EXPECT_TRUE(texto.contains("Linha 1"));
    EXPECT_TRUE(texto.contains("Linha 4"));
    EXPECT_EQ(arquivos(e.pdfs.path()), QStringList{Trabalho + ".pdf"}) << "no temporary file left";
    EXPECT_TRUE(espera) << "the wait window's printing variant was up while it printed";
    EXPECT_FALSE(Module1::AguardeVisivel);
    EXPECT_EQ(e.mensagens, QList<qint32>{}) << "a print that went through says nothing";
    // Names a second instant directly, with the day above 12, so that day and month cannot be
    // swapped unnoticed.
    EXPECT_EQ(printing::NomeTrabalho(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58))), "Qo-S8 31-12-2024 23h59m58s");
}

// A print into a PDF file that exists asks first, as a save over a workbook does: "Não" leaves
// the file as it was and the dialog open for another name; "Sim" replaces it. The page setup's
// print into the PDF it proposes asks the same. A folder of that name fails the print, named.
TEST(ComandosImpressao, APrintOverAPdfThatExistsAsksFirstAndOneOntoAFolderSaysWhy)
{
    EditorImpressao e;
    RelogioFixo relogio(Quando);
    grid::Spread &g = grade();
    folhaDePaginas(g, 2);
    const QString pdf = e.pdfs.file("existe.pdf");
    // Reads the file afresh at each call, so it gives whatever is there at that moment: first the
    // old text, later the printed PDF. A file that cannot be opened reads as empty.
    auto antigo = [&pdf] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    // Clicks the real button, found by its caption, instead of calling the handler, so focus moves
    // as it does for a user. The events are then processed so that the dialog's state is settled
    // before it is examined.
    auto imprime = [](shared::ImprimirFP &d) {
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Imprimir"))
                QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    };
    bool visto = false, aberto = false;
    // The answers are used in order, one for each question: the first click gets "Não", the second
    // "Sim".
    e.respostas = {7, 6}; // Não, then Sim
    auto t = answerModal<shared::ImprimirFP>(visto, [](shared::ImprimirFP &) { return true; },
                                             [&](shared::ImprimirFP &d) {
                                                 d.arquivoPdf()->setText(pdf);
                                                 imprime(d);
                                                 // Noted between the two clicks, since the second one
                                                 // prints and closes the dialog.
                                                 aberto = d.isVisible();
                                                 EXPECT_EQ(antigo(), QByteArray("antigo"));
                                                 // After "Não" the focus has to be on the path field,
                                                 // ready for another name.
                                                 EXPECT_EQ(QApplication::focusWidget(), d.arquivoPdf());
                                                 imprime(d);
                                             });
    e.janela->SelecionouMdiOpcao(54);
    ASSERT_TRUE(visto);
    EXPECT_TRUE(aberto) << "\"Não\" keeps the dialog";
    EXPECT_EQ(e.mensagens, (QList<qint32>{printing::MsgPdfExiste, printing::MsgPdfExiste}));
    EXPECT_EQ(e.extras.value(0), pdf);
    // The old content was six letters and no PDF, so a page count of 2 can only come from the new
    // print.
    EXPECT_EQ(campoPdf(pdf, "Pages"), "2") << "\"Sim\" replaced it";

    // The page setup's print proposes the job's file, which exists now.
    g.SetPrintJobName("existe");
    // The printed bytes are kept so that the refusal below can be checked against the exact file,
    // not just its existence.
    const QByteArray impresso = antigo();
    e.mensagens.clear();
    e.respostas = {7};
    auto t2 = answerModal<printing::PrintSetup>(visto, [](printing::PrintSetup &) { return true; },
                                                [](printing::PrintSetup &s) { s.botao(4)->setValue(true); });
    e.janela->SelecionouMdiOpcao(51);
    ASSERT_TRUE(visto);
    EXPECT_EQ(e.mensagens, QList<qint32>{printing::MsgPdfExiste}) << "asked, and nothing printed to say";
    EXPECT_EQ(antigo(), impresso);

    // A folder of that name is no file to ask about: the print fails naming what it would write.
    const QString pasta = e.pdfs.file("pasta.pdf");
    ASSERT_TRUE(QDir().mkdir(pasta));
    e.mensagens.clear();
    e.extras.clear();
    auto t3 = answerModal<shared::ImprimirFP>(visto, [](shared::ImprimirFP &) { return true; },
                                              [&](shared::ImprimirFP &d) {
                                                  d.arquivoPdf()->setText(pasta);
                                                  imprime(d);
                                              });
    e.janela->SelecionouMdiOpcao(54);
    ASSERT_TRUE(visto);
    // The failure is the whole list: the question about an existing file must not come first for a
    // folder.
    EXPECT_EQ(e.mensagens, QList<qint32>{printing::MsgImpressaoFalhou});
    EXPECT_EQ(e.extras.value(0).toStdString(), (pasta + QStringLiteral(" é uma pasta, não um arquivo PDF")).toStdString());
}

TEST(ComandosImpressao, PrintKeepsACellRangeAndDropsAPageRange)
{
    EditorImpressao e;
    RelogioFixo relogio(Quando);
    grid::Spread &g = grade();
    folhaDePaginas(g, 6);
    // A page range left by an earlier print: the next print starts from the whole sheet.
    g.SetPrintType(3);
    g.SetPrintPageStart(2);
    g.SetPrintPageEnd(3);
    bool visto = false;
    const QString todas = e.pdfs.file("todas.pdf");
    // The type is read inside the dialog because the reset has to happen before it opens;
    // otherwise "all pages" would not be the option checked.
    auto t = respondeImpressao(visto, todas, [&](shared::ImprimirFP &d) {
        EXPECT_EQ(g.PrintType(), 0);
        EXPECT_TRUE(d.todasPaginas()->isChecked());
    });
    e.janela->SelecionouMdiOpcao(54);
    ASSERT_TRUE(visto);
    EXPECT_EQ(campoPdf(todas, "Pages"), "6");

    // A page range chosen in the dialog prints those pages, and is dropped at the next print.
    const QString duas = e.pdfs.file("duas.pdf");
    // Assigning to t destroys the previous timer once the new one is armed, so one answer is
    // waiting for each command.
    t = respondeImpressao(visto, duas, [&](shared::ImprimirFP &d) {
        d.intervaloPaginas()->setChecked(true);
        // The limits are given in reverse. Pages 5 to 4 must print as 4 and 5: two pages, with
        // "Linha 5" and without "Linha 3", as each row of this sheet fills a page.
        d.paginaInicial()->setText("5");
        d.paginaFinal()->setText("4");
    });
    e.janela->SelecionouMdiOpcao(54);
    ASSERT_TRUE(visto);
    // The chosen range stays in the settings after the print; it is the next print that drops it,
    // as the start of this test shows.
    EXPECT_EQ(g.PrintType(), 3);
    EXPECT_EQ(campoPdf(duas, "Pages"), "2");
    EXPECT_TRUE(textoPdf(duas).contains("Linha 5"));
    EXPECT_FALSE(textoPdf(duas).contains("Linha 3"));

    // A cell range survives into the dialog and the print.
    g.SetCol(1);
    g.SetRow(2);
    g.SetCol2(1);
    g.SetRow2(2);
    g.SetPrintType(1);
    const QString celulas = e.pdfs.file("celulas.pdf");
    t = respondeImpressao(visto, celulas, [&](shared::ImprimirFP &) { EXPECT_EQ(g.PrintType(), 1); });
    e.janela->SelecionouMdiOpcao(54);
    ASSERT_TRUE(visto);
    EXPECT_EQ(g.PrintType(), 1);
    EXPECT_EQ(campoPdf(celulas, "Pages"), "1");
    EXPECT_TRUE(textoPdf(celulas).contains("Linha 2"));
    EXPECT_FALSE(textoPdf(celulas).contains("Linha 1"));
}

TEST(ComandosImpressao, CancellingPrintsNothingAndKeepsTheJobName)
{
    EditorImpressao e;
    RelogioFixo relogio(Quando);
    grid::Spread &g = grade();
    folhaDePaginas(g, 2);
    g.SetPrintJobName("anterior");
    // Raised by hand, as if a preview had asked for this print. Cancelling has to lower it, or the
    // next ordinary print would be taken for one from the preview.
    Module1::ImprimeDoVisualizador = true;
    bool visto = false;
    // The null path makes the helper press Cancelar.
    auto t = respondeImpressao(visto, QString());
    e.janela->SelecionouMdiOpcao(54);
    ASSERT_TRUE(visto);
    EXPECT_EQ(g.PrintJobName(), "anterior");
    EXPECT_FALSE(Module1::ImprimeDoVisualizador);
    EXPECT_FALSE(Module1::AguardeVisivel);
    EXPECT_TRUE(arquivos(e.pdfs.path()).isEmpty());
    EXPECT_TRUE(e.mensagens.isEmpty());
}

TEST(ComandosImpressao, APdfIntoAMissingFolderFailsWithTheReasonAndLeavesNothing)
{
    EditorImpressao e;
    RelogioFixo relogio(Quando);
    grid::Spread &g = grade();
    folhaDePaginas(g, 2);
    // A header is set so that the comparison at the end has something to lose if the failed print
    // altered the settings.
    g.SetPrintHeader("/cCabeçalho");
    const grid::PrintSettings antes = g.printSettings();
    const QString pdf = e.pdfs.file("nao-existe/saida.pdf");
    bool esperaFechada = false;
    // Takes the place of the usual recorder, still filling the same lists, because the state of
    // the wait window has to be noted at the moment the message appears; after the command it
    // would be too late.
    Module1::RespostaAutomatica = [&](qint32 numero, const QString &extra) -> qint16 {
        e.mensagens << numero;
        e.extras << extra;
        esperaFechada = !Module1::AguardeVisivel;
        return 1;
    };
    bool visto = false;
    auto t = respondeImpressao(visto, pdf);
    e.janela->SelecionouMdiOpcao(54);
    ASSERT_TRUE(visto);
    EXPECT_EQ(e.mensagens, QList<qint32>{110});
    EXPECT_TRUE(e.extras.value(0).contains("nao-existe")) << e.extras.value(0).toStdString();
    EXPECT_TRUE(esperaFechada) << "the wait window is down before the message";
    // The missing folder must not be created on the way to failing.
    EXPECT_FALSE(QFileInfo::exists(e.pdfs.file("nao-existe")));
    EXPECT_TRUE(arquivos(e.pdfs.path()).isEmpty());
    grid::PrintSettings depois = g.printSettings();
    // The job name is the one difference expected, so it is made equal and all the remaining
    // settings are then compared at once.
    depois.jobName = antes.jobName;
    EXPECT_EQ(depois, antes) << "only the job name was set";
}

// The printer picked is listed but the system no longer has it: the print fails and says which
// printer, and nothing goes into a PDF in its place.
TEST(ComandosImpressao, APrinterThatIsGoneFailsWithItsNameAndWritesNoPdf)
{
    EditorImpressao e;
    // Replaces the listed printers with a single one that the system does not know, so the dialog
    // has a printer to offer and the failure comes at the print itself.
    e.impressoras.lista = {{"Laser-Retirada-42", {1, 1, 9}}};
    RelogioFixo relogio(Quando);
    folhaDePaginas(grade(), 2);
    Module1::RespostaAutomatica = [&](qint32 numero, const QString &extra) -> qint16 {
        e.mensagens << numero;
        e.extras << extra;
        return 1;
    };
    bool visto = false;
    // The empty path types nothing, so the print goes to the printer the dialog has picked.
    auto t = respondeImpressao(visto, QStringLiteral(""));
    e.janela->SelecionouMdiOpcao(54);
    ASSERT_TRUE(visto);
    EXPECT_EQ(e.mensagens, QList<qint32>{110});
    EXPECT_EQ(e.extras.value(0), QStringLiteral("A impressora \"Laser-Retirada-42\" não está instalada"));
    EXPECT_TRUE(arquivos(e.pdfs.path()).isEmpty());
}

TEST(ComandosImpressao, PrintingFromThePreviewShowsItsPanelInsteadOfTheWaitWindow)
{
    EditorImpressao e;
    RelogioFixo relogio(Quando);
    grid::Spread &g = grade();
    folhaDePaginas(g, 3);
    // Panel and wait window start at the opposite of what is expected, so the test fails if the
    // handler below never gets to record them.
    bool painel = false, espera = true, tirada = false;
    printing::FpPreview *aberto = nullptr;
    QObject::connect(&g, &grid::Spread::printSettingsChanged, [&] {
        // Takes one reading: with the preview open, once the print has set its job name, and not
        // again for later changes of the settings.
        if (!aberto || g.PrintJobName() != Trabalho || tirada)
            return;
        painel = aberto->painelInfo()->isVisible();
        espera = Module1::AguardeVisivel;
        tirada = true;
        EXPECT_FALSE(testsupport::saveScreenshot(*aberto, "editor_visualizador_imprimindo").isEmpty());
    });
    const QString pdf = e.pdfs.file("previa.pdf");
    bool previa = false, dialogo = false;
    auto t1 = respondeImpressao(dialogo, pdf);
    auto t2 = answerModal<printing::FpPreview>(previa, [](printing::FpPreview &) { return true; },
                                               [&](printing::FpPreview &p) {
                                                   aberto = &p;
                                                   p.Imprimir();
                                                   // The pointer is good only while the preview is
                                                   // open, so it is cleared before the handler returns
                                                   // and a later signal finds nothing to look at.
                                                   aberto = nullptr;
                                                   EXPECT_FALSE(p.painelInfo()->isVisible());
                                               });
    e.janela->SelecionouMdiOpcao(53);
    ASSERT_TRUE(previa);
    ASSERT_TRUE(dialogo);
    EXPECT_TRUE(tirada);
    EXPECT_TRUE(painel);
    EXPECT_FALSE(espera);
    EXPECT_EQ(campoPdf(pdf, "Pages"), "3");
    EXPECT_FALSE(Module1::ImprimeDoVisualizador);
}

TEST(ComandosImpressao, ThePageSetupOverTheBlockPreviewPrintsOnlyTheBlock)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    folhaDePaginas(g, 6);
    // Column 1, rows 2 to 3: with one row a page, two of the sheet's six pages.
    g.SetSelection(1, 2, 1, 3);
    g.SetActiveCell(1, 2);
    // The page setup's print takes its file name from the job name already in the settings, which
    // is why the PDF is Bloco.pdf and this test needs no fixed clock.
    g.SetPrintJobName("Bloco");
    bool previa = false, configuracao = false;
    auto t1 = answerModal<printing::PrintSetup>(configuracao, [](printing::PrintSetup &) { return true; },
                                                [](printing::PrintSetup &s) {
                                                    // The print starts with the block preview still open
                                                    // underneath, so the cell range that preview set is
                                                    // still in force.
                                                    s.botao(4)->setValue(true);
                                                    s.botao(5)->setValue(true);
                                                });
    // Button 2 of the preview opens the page setup, whose answer is already armed in t1.
    auto t2 = answerModal<printing::FpPreview>(previa, [](printing::FpPreview &) { return true; },
                                               [](printing::FpPreview &p) { p.botao(2)->setValue(true); });
    e.janela->SelecionouMdiOpcao(52);
    ASSERT_TRUE(previa);
    ASSERT_TRUE(configuracao);
    const QString pdf = e.pdfs.file("Bloco.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(campoPdf(pdf, "Pages"), "2") << "rows 2 and 3, a page each";
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains("Linha 2"));
    EXPECT_TRUE(texto.contains("Linha 3"));
    EXPECT_FALSE(texto.contains("Linha 4"));
    // The page setup reports a finished print with message 111, whereas a print through command 54
    // that succeeds says nothing.
    EXPECT_EQ(e.mensagens, QList<qint32>{111});
    // Closing the block preview restores whole-sheet printing, even though the print was made from
    // the setup opened over it.
    EXPECT_EQ(g.PrintType(), 0);
}
