// The print dialog of both programs, run for real offscreen over a fixed set of printers (the
// build machine has no print server): printer choice changes only this program's printer, the
// settings shown, the answers, the editor's page range and help topic, the no-printer PDF
// offer, and screenshots of both variants.
#include "shared/ImprimirFP.h"

#include "grid/Spread.h"
#include "support/TestSupport.h"
#include "ui/Beep.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPageSize>
#include <QRadioButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace shared;

namespace {

// Printers as a print server would report them; the properties dialog's choice is given.
struct ImpressorasFixas : Impressoras {
    // The order counts: when this program's printer is no longer there, the dialog falls back to
    // the first entry.
    std::vector<std::pair<QString, ConfiguracaoImpressora>> lista;
    QString sistemaPadrao;
    // Copies, duplex and paper number, in that order. Compared with Laser's {1, 1, 9}, confirming
    // the properties changes copies to 3 and paper to 5.
    ConfiguracaoImpressora aposPropriedades{3, 1, 5};
    int propriedadesAbertas = 0;
    QStringList nomes() const override {
        QStringList n;
        for (const auto &p : lista) n << p.first;
        return n;
    }
    QString padrao() const override { return sistemaPadrao; }
    // Settings changed through propriedades come before the fixed list, so a printer whose
    // properties were confirmed keeps them for later dialogs. A name found in neither place gives
    // no settings.
    std::optional<ConfiguracaoImpressora> configuracao(const QString &nome) const override {
        if (auto it = ajustes_.find(nome); it != ajustes_.end()) return it->second;
        for (const auto &p : lista)
            if (p.first == nome) return p.second;
        return std::nullopt;
    }
    // Stands for a properties dialog that the user confirms. The call is counted even when the
    // printer is unknown, but nothing is stored then.
    bool propriedades(QWidget *, const QString &nome) override {
        ++propriedadesAbertas;
        if (!configuracao(nome)) return false;
        ajustes_[nome] = aposPropriedades;
        return true;
    }
};

// One program's side of the dialog. ImpressaoHost receives pointers into this object and lambdas
// holding its address, so it must outlive each dialog built from host() and must not be moved
// meanwhile.
struct Host {
    ImpressorasFixas impressoras;
    bool aguarde = false;
    qint16 cancelada = 0;
    QString atual, escolhida, programa, pdf;
    // Any value other than the editor dialog's own topic 20 would do; the test looks for its
    // return after the dialog is gone.
    qint16 topico = 7;
    QList<qint32> mensagens;
    // Answers to the coming messages, taken from the front: 6 is Sim, 7 is Não and 2 is Cancelar.
    QList<qint16> respostas;
    grid::Spread grade;
    int calculadora = 0, auxilio = 0;

    Host() {
        // Laser is single-sided with paper 9, Jato double-sided with two copies and paper 1; the
        // tests tell the printers apart by these differences.
        impressoras.lista = {{"Laser", {1, 1, 9}}, {"Jato", {2, 2, 1}}};
        impressoras.sistemaPadrao = "Jato";
        grade.SetSheetName("Plan1");
    }
    ImpressaoHost host(Programa p) {
        ImpressaoHost h;
        h.programa = p;
        h.grade = &grade;
        // The programs report the outcome through different variables, and each gets just its own:
        // the editor a flag that holds printing back, the converter a number that is 0 for
        // printing and -1 for not.
        if (p == Programa::Editor) h.AguardeCancelado = &aguarde;
        else h.ImpressaoCancelada = &cancelada;
        h.ImpressoraAtual = &atual;
        h.ImpressoraEscolhida = &escolhida;
        h.ImpressoraPrograma = &programa;
        h.ArquivoPdf = &pdf;
        h.pdfProposto = "/tmp/Eventos-Conversão.pdf";
        h.TopicoAuxilio = &topico;
        h.NomePasta = [] { return QStringLiteral("Principal"); };
        h.ExibeMensagem = [this](qint32 n) {
            mensagens << n;
            // With no answer queued, a message is cancelled, so an unexpected question does not
            // lead to printing.
            return respostas.isEmpty() ? qint16(2) : respostas.takeFirst();
        };
        h.AbreCalculadora = [this] { ++calculadora; };
        h.AbreAuxilio = [this] { ++auxilio; };
        h.impressoras = &impressoras;
        return h;
    }
};

// The selection is set first because the handler, called directly here in place of a user's click,
// works from the entry that is current. A name not in the list gives index -1, which selects
// nothing.
void escolhe(ImprimirFP &d, const QString &nome) {
    d.listaImpressoras()->setCurrentIndex(d.listaImpressoras()->findText(nome));
    d.Combo1_Click();
}

// Sends the focus-out event itself, so the box's check runs without a shown window or any real
// focus.
void perdeFoco(QLineEdit *caixa) {
    QFocusEvent e(QEvent::FocusOut);
    QApplication::sendEvent(caixa, &e);
}

// Follows one Host through three dialogs, since what the first leaves in programa and in the
// printer settings is what the next ones start from.
TEST(ImprimirFP, OpeningSelectsTheCurrentPrinterAndPickingOneChangesOnlyThisProgram) {
    Host h;
    {
        ImprimirFP d(h.host(Programa::Conversor));
        EXPECT_EQ(d.listaImpressoras()->currentText(), "Jato") << "the system's default is current at first";
        EXPECT_EQ(h.atual, "Jato");
        EXPECT_EQ(h.escolhida, "Jato");
        EXPECT_EQ(h.programa, "") << "nothing switched";
        EXPECT_EQ(d.textoCopias(), "2");
        EXPECT_TRUE(d.duplexMostrado());
        escolhe(d, "Laser");
        EXPECT_EQ(h.programa, "Laser");
        EXPECT_EQ(h.atual, "Laser");
        EXPECT_EQ(h.impressoras.padrao(), "Jato") << "the system's default stays";
        EXPECT_EQ(d.textoCopias(), "1");
        EXPECT_FALSE(d.duplexMostrado());
        d.CmdPropriedades_Click();
        EXPECT_EQ(d.textoCopias(), "3") << "settings shown again after the properties";
    }
    // The next opening starts from this program's printer.
    ImprimirFP d(h.host(Programa::Conversor));
    // Laser now wins over the system's default Jato, because programa was filled by the pick in
    // the first dialog.
    EXPECT_EQ(d.listaImpressoras()->currentText(), "Laser");
    EXPECT_EQ(d.textoCopias(), "3");

    // A program printer no longer installed: the first entry is taken as if picked.
    h.programa = "Removida";
    ImprimirFP e(h.host(Programa::Conversor));
    // Laser is first in the list; the system's default would have been Jato, so this tells the two
    // fallbacks apart.
    EXPECT_EQ(e.listaImpressoras()->currentText(), "Laser");
    EXPECT_EQ(h.programa, "Laser");
}

// The answer is 0 only after Imprimir and a Sim to message 8; the other ways out, and the dialog
// left open, give -1.
TEST(ImprimirFP, ConverterAnswersOnlyThroughImprimirAndMessage8) {
    // "fecha" says whether the dialog must have finished, which is separate from the answer: Não
    // and Cancelar both give -1, but after Cancelar the user is back in the dialog.
    struct Case { const char *nome; QList<qint16> respostas; bool imprimir, cancelar, fecha; qint16 esperado; };
    for (const Case &c : {Case{"Sim prints", {6}, true, false, true, 0},
                          Case{"Não closes without printing", {7}, true, false, true, -1},
                          Case{"Cancelar of message 8 stays open", {2}, true, false, false, -1},
                          Case{"Cancelar", {}, false, true, true, -1},
                          Case{"the close box never prints", {}, false, false, true, -1}}) {
        SCOPED_TRACE(c.nome);
        Host h;
        h.cancelada = 0; // the answer of an earlier use does not count
        h.respostas = c.respostas;
        ImprimirFP d(h.host(Programa::Conversor));
        bool fechou = false;
        // The dialog is never shown here, so its visibility could not tell whether it closed; the
        // finished signal can.
        QObject::connect(&d, &QDialog::finished, [&] { fechou = true; });
        if (c.imprimir) d.CmdImprimir_Click();
        else if (c.cancelar) d.CmdCancelar_Click();
        else d.reject();
        EXPECT_EQ(h.cancelada, c.esperado);
        EXPECT_EQ(fechou, c.fecha);
        EXPECT_EQ(h.mensagens, c.imprimir ? QList<qint32>{8} : QList<qint32>{});
    }
}

// The list takes known numbers together with their neighbours, such as 23 beside 24 and 38 beside
// 39, to pin where "Envelope" ends and "Outro (Incomum)" begins.
TEST(ImprimirFP, PaperNumbersAndNames) {
    struct Case { int papel; const char *nome; };
    for (const Case c : {Case{1, "Carta"}, Case{2, "Meia Carta"}, Case{3, "Tablóide"}, Case{5, "Ofício"}, Case{6, "Extrato"},
                         Case{7, "Executivo"}, Case{8, "A3"}, Case{9, "A4"}, Case{11, "A5"}, Case{12, "B4 (JIS)"},
                         Case{13, "B5 (JIS)"}, Case{19, "Envelope"}, Case{23, "Envelope"}, Case{27, "Envelope"},
                         Case{38, "Envelope"}, Case{256, "Definição do Usuário"}, Case{4, "Outro (Incomum)"},
                         Case{10, "Outro (Incomum)"}, Case{24, "Outro (Incomum)"}, Case{39, "Outro (Incomum)"},
                         Case{255, "Outro (Incomum)"}})
        EXPECT_EQ(NomePapel(c.papel), QString::fromUtf8(c.nome)) << c.papel;
    // The number is padded to three digits in front of the name.
    EXPECT_EQ(TextoPapel(9), "009 = A4");
    EXPECT_EQ(NumeroPapel(QPageSize::A4), 9);
    EXPECT_EQ(NumeroPapel(QPageSize::Letter), 1);
    EXPECT_EQ(NumeroPapel(QPageSize::Legal), 5);
    // A size outside the standard ones becomes 256, the number NomePapel calls user-defined.
    EXPECT_EQ(NumeroPapel(QPageSize::Custom), 256);

    Host h;
    ImprimirFP d(h.host(Programa::Editor));
    // Comes from paper 1 of Jato, the system's default here.
    EXPECT_EQ(d.textoPapel(), "001 = Carta");
}

// The inner block destroys the first dialog before the topic is checked, because the old topic
// comes back when the dialog goes.
TEST(ImprimirFP, EditorPageRangeDuplexQuestionAndHelpTopic) {
    Host h;
    h.grade.SetPrintOrientation(2);
    {
        ImprimirFP d(h.host(Programa::Editor));
        EXPECT_TRUE(h.aguarde) << "do not print until Imprimir";
        EXPECT_EQ(h.topico, 20);
        EXPECT_EQ(d.windowTitle(), "Imprimir Panilha: Pasta Principal - Plan1");
        EXPECT_TRUE(d.paisagemMostrada());
        d.SSTB_ToolClick("ID_F10");
        d.SSTB_ToolClick("ID_F1");
        EXPECT_EQ(h.calculadora, 1);
        EXPECT_EQ(h.auxilio, 1);

        ui::clearRecordedBeeps();
        // Leading digits are kept: "007" becomes 7, "12x" 12 and "2.5" 2. With no usable page, the
        // box takes the 5 of the final page and beeps; the 12 left by the case before shows that
        // it is not the old value that returns.
        struct Case { const char *texto, *fica; bool beep; };
        d.paginaFinal()->setText("5");
        for (const Case c : {Case{"007", "7", false}, Case{"12x", "12", false}, Case{"", "5", true}, Case{"0", "5", true},
                             Case{"2.5", "2", false}}) {
            d.paginaInicial()->setText(c.texto);
            perdeFoco(d.paginaInicial());
            EXPECT_EQ(d.paginaInicial()->text(), c.fica) << c.texto;
        }
        EXPECT_EQ(ui::recordedBeeps(), (QList<ui::Tone>{{500, 100}, {500, 100}}));

        // Jato is double-sided: message 6 comes first; its Cancelar returns to the dialog.
        d.intervaloPaginas()->setChecked(true);
        // Typed the wrong way round on purpose: the range reaches the grid as 3 to 9.
        d.paginaInicial()->setText("9");
        d.paginaFinal()->setText("3");
        // The first Imprimir meets Cancelar and leaves the waiting flag set; the second meets Sim,
        // clears it and passes the range on.
        h.respostas = {2, 6};
        d.CmdImprimir_Click();
        EXPECT_TRUE(h.aguarde);
        d.CmdImprimir_Click();
        EXPECT_EQ(h.mensagens, (QList<qint32>{6, 6}));
        EXPECT_FALSE(h.aguarde);
        // Print type 3 is what the grid gets for a page range.
        EXPECT_EQ(h.grade.PrintType(), 3);
        EXPECT_EQ(h.grade.PrintPageStart(), 3);
        EXPECT_EQ(h.grade.PrintPageEnd(), 9);
    }
    EXPECT_EQ(h.topico, 7) << "the kept topic comes back";

    // A single-sided printer prints at once; typed pages are not used with all pages chosen;
    // a cell range stays the cell range and the page range cannot be chosen.
    h.programa = "Laser";
    h.mensagens.clear();
    // Type 1 is the cell range; it has to be set before the dialog is built, which then disables
    // the page range.
    h.grade.SetPrintType(1);
    ImprimirFP d(h.host(Programa::Editor));
    EXPECT_FALSE(d.intervaloPaginas()->isEnabled());
    d.paginaInicial()->setText("4");
    d.CmdImprimir_Click();
    EXPECT_TRUE(h.mensagens.isEmpty());
    EXPECT_FALSE(h.aguarde);
    EXPECT_EQ(h.grade.PrintType(), 1);
}

// With an empty printer list the dialog switches to its PDF variant, where Imprimir hands the file
// name in the box back through ArquivoPdf.
TEST(ImprimirFP, WithoutPrintersItSaysSoAndOffersAPdf) {
    Host h;
    h.impressoras.lista.clear();
    h.impressoras.sistemaPadrao.clear();
    h.respostas = {6};
    ImprimirFP d(h.host(Programa::Conversor));
    EXPECT_TRUE(d.semImpressora());
    EXPECT_EQ(d.arquivoPdf()->text(), "/tmp/Eventos-Conversão.pdf");
    d.arquivoPdf()->setText("/tmp/outro.pdf");
    d.CmdImprimir_Click();
    // 0 means go ahead, with the PDF as the target; a refusal would leave -1.
    EXPECT_EQ(h.cancelada, 0);
    EXPECT_EQ(h.pdf, "/tmp/outro.pdf");
    EXPECT_EQ(d.textoCopias(), "1") << "the design text stays";
}

// A click into a page box selects its number, so that the page typed replaces it.
TEST(ImprimirFP, AClickIntoAPageBoxSelectsItsNumber) {
    Host h;
    ImprimirFP d(h.host(Programa::Editor));
    d.show();
    QApplication::processEvents();
    // The page range is chosen first, as a user does before typing pages.
    QTest::mouseClick(d.intervaloPaginas(), Qt::LeftButton);
    for (QLineEdit *caixa : {d.paginaInicial(), d.paginaFinal()}) {
        testsupport::clicaNoCampo(*caixa);
        // The keys below go to whatever has the focus, so this must hold before they mean
        // anything.
        ASSERT_EQ(QApplication::focusWidget(), caixa);
        EXPECT_EQ(caixa->selectedText(), QStringLiteral("1"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        // Had the click merely placed the cursor, the box would now hold "14" or "41".
        EXPECT_EQ(caixa->text(), QStringLiteral("4"));
    }
}

// Checks no more than that each picture was written; a person has to look at the pictures
// themselves.
TEST(ImprimirFP, Screenshots) {
    for (const auto &[programa, nome, comImpressoras] :
         {std::tuple{Programa::Conversor, "ImprimirFP-conversor", true}, std::tuple{Programa::Editor, "ImprimirFP-editor", true},
          std::tuple{Programa::Conversor, "ImprimirFP-conversor-sem-impressora", false}}) {
        Host h;
        if (!comImpressoras) h.impressoras.lista.clear();
        ImprimirFP d(h.host(programa));
        d.show();
        QApplication::processEvents();
        EXPECT_FALSE(testsupport::saveScreenshot(d, nome).isEmpty());
    }
}

} // namespace
