// The sheet commands: save and reopen of both sheets (contents and formatting), the print to a
// PDF with the page header and footer expanded, empty rows hidden and shown, the sheet switch,
// and screenshots of the loaded worksheet and of the relation sheet.
#include "PlanilhaTestSupport.h"

#include "workflow/ComandosPlanilha.h"
#include "workflow/Publicas.h"
#include "fixtures/Instalacao.h"
#include "grid/GridView.h"
#include "platform/grid/PrintTestSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace workflow;

namespace {

// The build machine has no print server: the dialog meets no printer, as on a desk without one.
struct SemImpressoras : shared::Impressoras {
    // With no names, no default and no settings, the dialog has nothing to pick from. The tests
    // using this type then find semImpressora() true and print to a file.
    QStringList nomes() const override { return {}; }
    QString padrao() const override { return {}; }
    std::optional<shared::ConfiguracaoImpressora> configuracao(const QString &) const override { return std::nullopt; }
};

// Goes from the sheet as a whole down to its cells. The size checks are ASSERTs because the loops
// below index both sheets with the bounds of `a`. A failed ASSERT leaves only this helper, and the
// calling test runs on.
void esperaFolhasIguais(const grid::Sheet &a, const grid::Sheet &b) {
    EXPECT_EQ(a.name, b.name);
    ASSERT_EQ(a.maxCols(), b.maxCols());
    ASSERT_EQ(a.maxRows(), b.maxRows());
    EXPECT_EQ(a.print, b.print);
    EXPECT_EQ(a.look, b.look);
    EXPECT_EQ(a.spans(), b.spans());
    EXPECT_EQ(a.colWidths(), b.colWidths());
    EXPECT_EQ(a.rowHeights(), b.rowHeights());
    // Differences are added up and reported once, so a badly read sheet gives one failure with a
    // number instead of a line for every cell.
    int diferentes = 0;
    // These two rows are compared by text. Row 0 comes round again in the next loop, so one
    // changed text there can count twice; only a total of zero passes.
    for (int row : {grid::kHeader2, 0})
        for (int col = 0; col <= a.maxCols(); ++col) diferentes += a.text(col, row) != b.text(col, row);
    for (int row = 0; row <= a.maxRows(); ++row)
        for (int col = 0; col <= a.maxCols(); ++col)
            diferentes += !(a.cell(col, row) == b.cell(col, row)) || a.format(col, row) != b.format(col, row);
    EXPECT_EQ(diferentes, 0);
}

// gtest builds a new fixture for each test, so folder, grids and recorded messages start fresh.
// The remembered folders and the Publicas values live outside it, and a test that changes them has
// to put them back itself.
struct Comandos : ::testing::Test {
    testsupport::TempDir dir;
    planilhatest::Janela janela;
    planilhatest::Caixa caixa;
};

TEST_F(Comandos, SavedSheetsReopenWithTheSameContentsAndFormatting) {
    // The remembered folder outlasts a test, and an earlier save would otherwise decide the first
    // proposal.
    UltimaPastaSalva().clear();
    // Read before the first save, since saving changes the folder that is proposed next.
    const QString primeiraPasta = PastaParaSalvar();
    // An entry with a leading zero and a hidden row far down the sheet make the round trip carry
    // edits and row heights, not just the sheet's starting state.
    planilhatest::escreve(janela.grade1, 2, 480, "077");
    janela.grade1.SetRowHeight(481, 0);
    struct Case { bool relacao; const char *proposto; qint32 msg; };
    // The order of the two cases matters: the relation sheet's proposal is expected in the folder
    // the worksheet was just saved to.
    for (const Case c : {Case{false, "Eventos-Conversão.QS8", MsgPlanilhaSalva},
                         Case{true, "CódigosLirvo-Qo-RH.QS8", MsgRelacaoSalva}}) {
        SCOPED_TRACE(c.proposto);
        caixa.mostradas.clear();
        QString propostoVisto;
        const QString caminho = dir.file(QString::fromUtf8(c.proposto));
        // The callback stands in for the file dialog: it receives the proposed path and returns
        // the chosen one, here always a file in the test's own folder.
        ASSERT_TRUE(BotaoSalvar(janela.grades(), c.relacao,
                                [&](const QString &p) {
                                    propostoVisto = p;
                                    return caminho;
                                },
                                caixa.mensageiro()));
        // The first proposal is the documents (or home) folder, the next the folder saved to.
        EXPECT_EQ(propostoVisto, QDir(c.relacao ? dir.path() : primeiraPasta).filePath(QString::fromUtf8(c.proposto)));
        ASSERT_EQ(caixa.mostradas.size(), 1);
        EXPECT_EQ(caixa.mostradas[0], qMakePair(c.msg, caminho));
        // A new Spread reads the file, so whatever matches must have come from disk and not from
        // the window's memory.
        grid::Spread reaberta;
        ASSERT_TRUE(reaberta.LoadFromFile(caminho)) << reaberta.LastFileError().toStdString();
        esperaFolhasIguais(reaberta.sheetAt(1), (c.relacao ? janela.grade2 : janela.grade1).sheetAt(1));
    }
}

// The start-up notice promises that the payroll side is only read: no proposal points into it,
// and no proposal names a folder that does not exist.
TEST_F(Comandos, ProposedFoldersExistAndAreNeverOfThePayrollInstallation) {
    const QString dirLirvoAntes = Publicas::DirLirvo;
    // Folha/Lirvo plays the payroll folder, Folha/Geral lies beside it and Outra outside both.
    // PastaParaSalvar looks at the disk, so the folders have to exist.
    QDir(dir.path()).mkpath("Folha/Lirvo/Fonte001");
    QDir(dir.path()).mkpath("Folha/Geral");
    QDir(dir.path()).mkpath("Outra");
    Publicas::DirLirvo = dir.file("Folha/Lirvo");
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString padrao = QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
    struct Case { const char *ultima; QString esperada; };
    // Only Outra is kept. Nothing remembered, a source folder, the payroll folder itself, its
    // neighbour Geral and a missing folder all fall back to the documents or home folder.
    for (const Case &c : {Case{"", padrao}, Case{"Folha/Lirvo/Fonte001", padrao}, Case{"Folha/Lirvo", padrao},
                          Case{"Folha/Geral", padrao}, Case{"falta", padrao}, Case{"Outra", dir.file("Outra")}}) {
        SCOPED_TRACE(c.ultima);
        // The first character decides: an empty text gives an empty QString, meaning nothing
        // remembered, and not the test folder itself.
        UltimaPastaSalva() = *c.ultima ? dir.file(c.ultima) : QString();
        EXPECT_EQ(PastaParaSalvar(), c.esperada);
    }
    // Lirvozinho starts with the same letters as Lirvo but is another folder, so the comparison
    // has to stop at a folder boundary and not at a text prefix.
    EXPECT_TRUE(PastaDaFolha(dir.file("Folha/Lirvo/Fonte001")));
    EXPECT_FALSE(PastaDaFolha(dir.file("Folha/Lirvozinho")));

    // The PDF folder falls back straight to the home folder, unlike the save folder, which tries
    // the documents folder first.
    UltimaPastaPdf() = dir.file("falta");
    EXPECT_EQ(PastaParaPdf(), QDir::homePath());
    UltimaPastaPdf() = dir.file("Outra");
    EXPECT_EQ(PastaParaPdf(), dir.file("Outra"));

    // A PDF into a folder that does not exist is not printed, and the folder is not made.
    SemImpressoras nenhuma;
    QString atual, escolhida, programa, pdfEscolhido;
    qint16 cancelada = 0;
    const EstadoImpressao estado{atual, escolhida, cancelada, programa, pdfEscolhido, &nenhuma};
    caixa.respostas = {RespostaSim};
    QString proposto;
    // The callback plays the user: it builds the dialog on the given host, reads the proposal
    // before overwriting it, and clicks. The question answered with RespostaSim comes up on that
    // click.
    BotaoImprimir(janela.grades(), false, estado,
                  [&](const shared::ImpressaoHost &host) {
                      shared::ImprimirFP d(host);
                      proposto = d.arquivoPdf()->text();
                      d.arquivoPdf()->setText(dir.file("nova/eventos.pdf"));
                      d.CmdImprimir_Click();
                  },
                  caixa.mensageiro());
    EXPECT_EQ(QFileInfo(proposto).absolutePath(), dir.file("Outra"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("nova")));
    // An ASSERT, because the next line reads the second message and would index past the end of a
    // shorter list.
    ASSERT_EQ(caixa.numeros(), (QList<qint32>{MsgConfirmaImpressao, MsgAlgoDeuErrado}));
    EXPECT_TRUE(caixa.mostradas[1].second.contains("não existe")) << caixa.mostradas[1].second.toStdString();
    // These values belong to the whole process, so the tests that follow would otherwise see this
    // test's temporary folders.
    Publicas::DirLirvo = dirLirvoAntes;
    UltimaPastaPdf().clear();
    UltimaPastaSalva().clear();
}

TEST_F(Comandos, ACancelledOrFailedSaveShowsNoSavedMessage) {
    // An empty path means the dialog was cancelled: the save returns false without any message,
    // while the failed write further down must report one.
    EXPECT_FALSE(BotaoSalvar(janela.grades(), false, [](const QString &) { return QString(); }, caixa.mensageiro()));
    EXPECT_TRUE(caixa.mostradas.isEmpty());
    // The folder "falta" is never created, so the file cannot be written, and the message has to
    // name the path that was tried.
    const QString caminho = dir.file("falta/Eventos.QS8");
    EXPECT_FALSE(BotaoSalvar(janela.grades(), false, [&](const QString &) { return caminho; }, caixa.mensageiro()));
    ASSERT_EQ(caixa.numeros(), QList<qint32>{MsgAlgoDeuErrado});
    EXPECT_TRUE(caixa.mostradas[0].second.contains(caminho));
}

TEST_F(Comandos, PrintingWritesTheVisibleSheetWithHeaderAndFooterExpanded) {
    SemImpressoras nenhuma;
    QString atual, escolhida, programa, pdfEscolhido;
    qint16 cancelada = 0;
    const EstadoImpressao estado{atual, escolhida, cancelada, programa, pdfEscolhido, &nenhuma};
    // A null cabecalho marks the sheet whose page header is not checked; a text from its cells is
    // looked for instead.
    struct Case { bool relacao; const char *pdf, *trabalho, *cabecalho; };
    for (const Case c : {Case{false, "eventos.pdf", "Eventos-Conversão", "Planilha de Conversão de Eventos LIRVO=>Qo-RH"},
                         Case{true, "relacao.pdf", "Relação de Códigos LIRVO-Qo-RH", nullptr}}) {
        SCOPED_TRACE(c.pdf);
        const QString pdf = dir.file(QString::fromUtf8(c.pdf));
        caixa.respostas = {RespostaSim};
        BotaoImprimir(janela.grades(), c.relacao, estado,
                      [&](const shared::ImpressaoHost &host) {
                          shared::ImprimirFP d(host);
                          EXPECT_TRUE(d.semImpressora());
                          // Only the end of the proposal is compared, because the folder in front
                          // of it depends on the machine.
                          EXPECT_TRUE(d.arquivoPdf()->text().endsWith(QString::fromUtf8(c.trabalho) + ".pdf"));
                          d.arquivoPdf()->setText(pdf);
                          d.CmdImprimir_Click();
                      },
                      caixa.mensageiro());
        // The question is the only message: a print that succeeds says nothing more.
        EXPECT_EQ(caixa.numeros(), QList<qint32>{MsgConfirmaImpressao});
        caixa.mostradas.clear();
        ASSERT_TRUE(QFile::exists(pdf));
        EXPECT_EQ(printtest::pdfInfoField(pdf, "Title"), QString::fromUtf8(c.trabalho));
        // The page number is checked on the last page of several, so a footer that always said 1
        // would fail. With 5 pages, the last must read "Página Número: 5".
        const int paginas = printtest::pdfPages(pdf);
        EXPECT_GT(paginas, 1);
        const QString ultima = printtest::pdfPageText(pdf, paginas);
        EXPECT_TRUE(ultima.contains(QStringLiteral("Página Número: %1").arg(paginas))) << ultima.toStdString();
        const QString primeira = printtest::pdfPageText(pdf, 1);
        if (c.cabecalho) {
            EXPECT_TRUE(primeira.contains(QString::fromUtf8(c.cabecalho)));
            EXPECT_TRUE(primeira.contains("Pró-Labore 01"));
        } else {
            EXPECT_TRUE(primeira.contains("V002"));
        }
    }
    // Cancelar prints nothing.
    const QString pdf = dir.file("cancelado.pdf");
    // No answer is prepared here, and the empty message list afterwards shows that the
    // confirmation belongs to Imprimir and not to opening the dialog.
    BotaoImprimir(janela.grades(), false, estado,
                  [&](const shared::ImpressaoHost &host) {
                      shared::ImprimirFP d(host);
                      d.arquivoPdf()->setText(pdf);
                      d.CmdCancelar_Click();
                  },
                  caixa.mensageiro());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(caixa.mostradas.isEmpty());
}

// One printer whose properties were set to two copies on letter paper.
struct UmaImpressora : shared::Impressoras {
    QStringList nomes() const override { return {QStringLiteral("Escritório")}; }
    QString padrao() const override { return QStringLiteral("Escritório"); }
    // Settings exist for the one known name only; the leading 2 is the number of copies the dialog
    // is expected to show.
    std::optional<shared::ConfiguracaoImpressora> configuracao(const QString &nome) const override {
        if (nome != padrao()) return std::nullopt;
        return shared::ConfiguracaoImpressora{2, 1, 1};
    }
};

TEST_F(Comandos, PrintingUsesThePaperChosenForThePrinter) {
    UmaImpressora impressora;
    QString atual, escolhida, programa, pdfEscolhido;
    qint16 cancelada = 0;
    // estado refers to pdfEscolhido instead of copying it: the callback sets that variable after
    // the click, and the print still goes to that file.
    const EstadoImpressao estado{atual, escolhida, cancelada, programa, pdfEscolhido, &impressora};
    const QString pdf = dir.file("carta.pdf");
    caixa.respostas = {RespostaSim};
    BotaoImprimir(janela.grades(), false, estado,
                  [&](const shared::ImpressaoHost &host) {
                      shared::ImprimirFP d(host);
                      EXPECT_EQ(d.textoCopias(), QStringLiteral("2"));
                      d.CmdImprimir_Click();
                      // The printer is not installed here: the print goes to a file instead.
                      pdfEscolhido = pdf;
                  },
                  caixa.mensageiro());
    ASSERT_TRUE(QFile::exists(pdf)) << caixa.numeros().size();
    const QString tamanho = printtest::pdfInfoField(pdf, "Page size");
    // PDF sizes are in points, 72 to the inch: 8.5 x 11 inches gives 612 x 792. Either orientation
    // passes, since the paper is what counts here.
    EXPECT_TRUE(tamanho.startsWith("612 x 792") || tamanho.startsWith("792 x 612")) << tamanho.toStdString();
}

TEST_F(Comandos, EmptyRowsAreHiddenAndShownOnTheWorksheetOnly) {
    // Row 152 gets blanks while row 151 stays empty, two neighbours that look alike on screen but
    // must be treated differently.
    planilhatest::escreve(janela.grade1, 1, 152, "   ");
    ASSERT_EQ(janela.grade1.GetText(1, 151), "");
    // The second argument says whether the relation sheet is showing; when it is, the command
    // leaves the worksheet alone.
    OcultaLinhasVazias(janela.grade1, true);
    EXPECT_NE(janela.grade1.RowHeight(151), 0) << "the relation sheet is visible";
    OcultaLinhasVazias(janela.grade1, false);
    EXPECT_EQ(janela.grade1.RowHeight(151), 0);
    EXPECT_EQ(janela.grade1.RowHeight(471), 0);
    EXPECT_NE(janela.grade1.RowHeight(152), 0) << "blanks are not empty";
    EXPECT_NE(janela.grade1.RowHeight(2), 0);
    // The row is still hidden at this point, so a command that ignored the flag would be noticed.
    MostraLinhasVazias(janela.grade1, true);
    EXPECT_EQ(janela.grade1.RowHeight(151), 0);
    MostraLinhasVazias(janela.grade1, false);
    // A shown row gets the fixed visible height, not the height it had before it was hidden.
    EXPECT_EQ(janela.grade1.RowHeight(151), AlturaLinhaVisivel);
}

TEST_F(Comandos, SwitchingTwiceShowsTheWorksheetAgain) {
    QWidget janelaPrincipal;
    // Both views are children of janelaPrincipal, which deletes them when the test ends.
    auto *v1 = new grid::GridView(janela.grade1, &janelaPrincipal);
    auto *v2 = new grid::GridView(janela.grade2, &janelaPrincipal);
    v2->hide();
    janelaPrincipal.show();
    AlternaPlanilhas(v1, v2);
    EXPECT_TRUE(v1->isHidden());
    EXPECT_FALSE(v2->isHidden());
    AlternaPlanilhas(v1, v2);
    EXPECT_FALSE(v1->isHidden());
    EXPECT_TRUE(v2->isHidden());
}

TEST_F(Comandos, ScreenshotsOfTheLoadedWorksheetAndTheRelationSheet) {
    fixtures::InstalacaoFolha folha(dir.file("folha"), 1);
    folha.adiciona(35, fixtures::Campos{{"AnoMês", "202401"}, {"LucProv", "125"}});
    folha.adiciona(21, {{{"Código", 2}, {"Descrição", "PRO-LABORE DIRETORES"}, {"Unidade", "U"}, {"InBase", true},
                         {"inInss", true}, {"ItemSocial", "1000 1 11 11 11"}},
                        {{"Código", 17}, {"Descrição", "PREMIO ASSIDUIDADE"}, {"Unidade", "U"}, {"inIrrf", true},
                         {"ItemSocial", "1099 1 11 11 11"}}});
    // Without a successful load the pictures would still be taken, but of a sheet without the two
    // events.
    ASSERT_TRUE(CarregaEventos(janela.grades(), {folha.dirLirvo(), 1}, caixa.mensageiro()).feita);
    for (auto [grade, nome] : {std::pair{&janela.grade1, "PlanilhaEventos-carregada"}, std::pair{&janela.grade2, "RelacaoCodigos"}}) {
        grade->SetActiveCell(1, 2); // as the main window's load step leaves it
        grid::GridView vista(*grade);
        vista.resize(1100, 560);
        vista.show();
        // Showing only queues the layout and paint events; they have to be handled before the
        // picture is taken.
        QApplication::processEvents();
        EXPECT_FALSE(testsupport::saveScreenshot(vista, nome).isEmpty());
    }
}

} // namespace
