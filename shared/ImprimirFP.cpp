// The print dialog of both programs. The editor's window has the page range, the paper frame
// and the help and calculator keys; the converter's a smaller copy with its collated-copies
// picture. Printers come from CUPS through Qt; picking one changes this program's printer only.
#include "shared/ImprimirFP.h"

#include "base/Errors.h"
#include "base/Numbers.h"
#include "grid/PrintJob.h"
#include "grid/Spread.h"
#include "ui/Beep.h"
#include "ui/KeyToolbar.h"
#include "ui/SelecionaAoEntrar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace shared {

namespace {

// Editor's messages: confirm a duplex print; the printer does not respond.
constexpr qint32 kMsgDuplex = 6;
constexpr qint32 kMsgImpressoraNaoResponde = 62;
// Converter's message: confirm printing the worksheet.
constexpr qint32 kMsgConfirmaImpressao = 8;
// The answers ExibeMensagem is expected to give. CmdImprimir_Click treats a value that is neither
// of them as no decision and leaves the dialog open.
constexpr qint16 kSim = 6, kNao = 7;

// Reduces Qt's duplex mode to the number kept in ConfiguracaoImpressora: 1 one side, 2 long edge,
// 3 short edge. DuplexAuto falls in the default and so counts as 2, which means that a test for >=
// 2 reads as "both sides".
int duplexDe(QPrinter::DuplexMode m) {
    switch (m) {
    case QPrinter::DuplexNone: return 1;
    case QPrinter::DuplexShortSide: return 3;
    default: return 2;
    }
}

// A page pictogram: a sheet upright or lying, with a few text lines.
QPixmap pictogramaPagina(bool deitada) {
    const QSize s = deitada ? QSize(34, 24) : QSize(24, 34);
    QPixmap pm(s);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    // drawRect paints its right and bottom lines one pixel beyond the given size, so the size is
    // reduced by one to keep the outline inside the pixmap.
    p.drawRect(0, 0, s.width() - 1, s.height() - 1);
    p.setPen(Qt::gray);
    // Text lines every 4 pixels, kept clear of the border: the upright sheet, 34 high, gets seven
    // (y = 5 to 29) and the lying one, 24 high, gets four (y = 5 to 17).
    for (int y = 5; y < s.height() - 4; y += 4) p.drawLine(4, y, s.width() - 5, y);
    return pm;
}

// Two collated stacks of pages, 1-2-3 beside 1-2-3.
QPixmap pictogramaAgrupar() {
    QPixmap pm(64, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    for (int pilha = 0; pilha < 2; ++pilha)
        for (int folha = 2; folha >= 0; --folha) {
            // Sheets are drawn from the back (folha 2) to the front (folha 0), each filled white
            // so that it covers part of the one behind. In the first stack sheet "3" lies at (12,
            // 12) and sheet "1" at (2, 22); the second stack is the same 32 pixels to the right,
            // ending within the 64 of the pixmap.
            const QRect r(pilha * 32 + folha * 5 + 2, 14 - folha * 5 + 8, 16, 20 - 8);
            p.fillRect(r, Qt::white);
            p.setPen(Qt::black);
            p.drawRect(r);
            p.drawText(r, Qt::AlignCenter, QString::number(3 - folha));
        }
    return pm;
}

QLabel *caixaBranca(const QString &texto) {
    auto *l = new QLabel(texto);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setFixedHeight(26);
    // A QLabel does not paint its own background by default; without this the white Window colour
    // set below would not show.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    l->setPalette(pal);
    return l;
}

// The desktop theme's icon when it has one of that name, otherwise the style's standard pixmap, so
// that a button has a picture on platforms without icon themes.
QIcon icone(const char *tema, QStyle::StandardPixmap alternativa) {
    return QIcon::fromTheme(QString::fromLatin1(tema), QApplication::style()->standardIcon(alternativa));
}

// The page boxes read their text as the platform reads a leading number, rounded half to even.
int numeroPagina(const QString &texto) {
    // Half to even means that "2,5" or "2.5", where read as two and a half, gives 2, and three and
    // a half gives 4. A number beyond a thousand million either way would not be sure to fit an
    // int and gives 0, as does text whose reading fails; 0 lies outside the 1 to 999 that
    // CaixaPagina_LostFocus accepts.
    try {
        const double v = base::roundHalfEven(base::leadingNumber(texto));
        return v < -1e9 || v > 1e9 ? 0 : int(v);
    } catch (const base::RuntimeError &) {
        return 0;
    }
}

} // namespace

// ---- the platform's printers ----

QStringList Impressoras::nomes() const { return QPrinterInfo::availablePrinterNames(); }

QString Impressoras::padrao() const { return QPrinterInfo::defaultPrinterName(); }

// Settings of a printer by name, or nullopt when the system knows no such printer. Callers use
// that empty result as the sign that the printer does not respond.
std::optional<ConfiguracaoImpressora> Impressoras::configuracao(const QString &nome) const {
    // What the user accepted in propriedades() comes before the system's defaults. These
    // adjustments live in this object's memory and are not written to the printer's own setup.
    if (const auto it = ajustes_.find(nome); it != ajustes_.end()) return it->second;
    const QPrinterInfo info = QPrinterInfo::printerInfo(nome);
    if (info.isNull()) return std::nullopt;
    QPrinter printer(info);
    ConfiguracaoImpressora c;
    c.copias = printer.copyCount();
    c.duplex = duplexDe(info.defaultDuplexMode());
    c.papel = NumeroPapel(info.defaultPageSize().id());
    return c;
}

// Shows Qt's print dialog as a properties window and keeps what was accepted in ajustes_, where
// configuracao() finds it. The result tells whether the printer was found, not whether the user
// accepted: cancelling also gives true and leaves the earlier settings.
bool Impressoras::propriedades(QWidget *dono, const QString &nome) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(nome);
    if (info.isNull()) return false;
    QPrinter printer(info);
    // The dialog starts from the settings in force, so a second visit shows what the first one
    // chose. A paper number that Qt cannot match gives Custom, and then the printer keeps its own
    // default size.
    if (const auto c = configuracao(nome)) {
        printer.setCopyCount(c->copias);
        printer.setDuplex(c->duplex >= 3 ? QPrinter::DuplexShortSide
                          : c->duplex == 2 ? QPrinter::DuplexLongSide
                                           : QPrinter::DuplexNone);
        if (const QPageSize::PageSizeId id = QPageSize::id(c->papel); id != QPageSize::Custom)
            printer.setPageSize(QPageSize(id));
    }
    QPrintDialog dlg(&printer, dono);
    dlg.setWindowTitle(QStringLiteral("Propriedades da Impressora - ") + nome);
    dlg.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // The QPrinter only carries the values in and out of the dialog; nothing is printed here.
    if (dlg.exec() == QDialog::Accepted)
        ajustes_[nome] = {printer.copyCount(), duplexDe(printer.duplex()), NumeroPapel(printer.pageLayout().pageSize().id())};
    return true;
}

// One instance for the whole process, made at first use, so adjustments accepted in one print
// dialog are still there when the next one opens.
Impressoras &Impressoras::sistema() {
    static Impressoras s;
    return s;
}

// Names for Windows paper numbers, the numbering used throughout ConfiguracaoImpressora. Envelopes
// are recognised by their two ranges, 19 to 23 and 27 to 38; a number without a name here, such as
// 10, becomes "Outro (Incomum)".
QString NomePapel(int papel) {
    switch (papel) {
    case 1: return QStringLiteral("Carta");
    case 2: return QStringLiteral("Meia Carta");
    case 3: return QStringLiteral("Tablóide");
    case 5: return QStringLiteral("Ofício");
    case 6: return QStringLiteral("Extrato");
    case 7: return QStringLiteral("Executivo");
    case 8: return QStringLiteral("A3");
    case 9: return QStringLiteral("A4");
    case 11: return QStringLiteral("A5");
    case 12: return QStringLiteral("B4 (JIS)");
    case 13: return QStringLiteral("B5 (JIS)");
    case 256: return QStringLiteral("Definição do Usuário");
    default:
        if ((papel >= 19 && papel <= 23) || (papel >= 27 && papel <= 38)) return QStringLiteral("Envelope");
        return QStringLiteral("Outro (Incomum)");
    }
}

QString TextoPapel(int papel) {
    // The number is padded with zeros to three digits: 9 gives "009 = A4" and 256 gives "256 =
    // Definição do Usuário".
    return QStringLiteral("%1 = %2").arg(papel, 3, 10, QLatin1Char('0')).arg(NomePapel(papel));
}

// Turns Qt's page size id into the Windows number, A4 into 9 for instance. An invalid size, or one
// without a Windows number, becomes 256, the user-defined paper.
int NumeroPapel(int qtPageSizeId) {
    const QPageSize ps(static_cast<QPageSize::PageSizeId>(qtPageSizeId));
    const int n = ps.isValid() ? ps.windowsId() : 0;
    return n > 0 ? n : 256;
}

// Carries a printer's settings to the print target. With an empty name or an unknown printer the
// target is left untouched, so whatever the caller had put there stands.
void AplicaImpressora(const Impressoras &impressoras, const QString &nome, grid::print::PrintTarget &alvo) {
    const auto c = nome.isEmpty() ? std::nullopt : impressoras.configuracao(nome);
    if (!c) return;
    alvo.copies = c->copias;
    alvo.duplex = c->duplex >= 3   ? grid::print::PrintTarget::Duplex::ShortSide
                  : c->duplex == 2 ? grid::print::PrintTarget::Duplex::LongSide
                                   : grid::print::PrintTarget::Duplex::None;
    // A user-defined or unmatched paper has no Qt size, so the target keeps the paper it already
    // had while copies and duplex are still applied.
    if (const QPageSize::PageSizeId id = QPageSize::id(c->papel); id != QPageSize::Custom) alvo.paper = QPageSize(id);
}

// ---- the window ----

ImprimirFP::ImprimirFP(const ImpressaoHost &host, QWidget *parent) : QDialog(parent), host_(host) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    if (editor())
        montaEditor();
    else
        montaConversor();
    // The window follows the size its contents need and the user cannot resize it. The layout
    // exists only after one of the two build methods has run, so this cannot move above them.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Loading fills widgets made by the build methods. carregando_ is cleared only afterwards, so
    // that the Combo1_Click called during loading shows no message and processes no events while
    // the dialog is still being constructed.
    Form_Load();
    carregando_ = false;
}

// Covers a dialog destroyed without having passed through done(); after done() this call does
// nothing.
ImprimirFP::~ImprimirFP() { Form_Unload(); }

// The host may supply its own printer list; otherwise the shared one is used. A list supplied by
// pointer has to outlive the dialog, which goes back to it at each query.
Impressoras &ImprimirFP::impressoras() const { return host_.impressoras ? *host_.impressoras : Impressoras::sistema(); }

// The printer chosen for this program, or the system's default while none has been chosen. It can
// be empty when the system has no default either.
QString ImprimirFP::impressoraCorrente() const {
    const QString programa = host_.ImpressoraPrograma ? *host_.ImpressoraPrograma : QString();
    return programa.isEmpty() ? impressoras().padrao() : programa;
}

// Without a message function the answer is 2, neither kSim nor kNao, so a question that cannot be
// asked never starts a print.
qint16 ImprimirFP::mensagem(qint32 numero) { return host_.ExibeMensagem ? host_.ExibeMensagem(numero) : qint16(2); }

QGroupBox *ImprimirFP::montaImpressoras() {
    auto *frame = new QGroupBox(QStringLiteral("Impressora Padrão Selecionada"));
    auto *lay = new QVBoxLayout(frame);
    Combo1 = new QComboBox;
    Combo1->setEditable(true); // a text field whose typing is not used
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumWidth(340);
    lay->addWidget(Combo1);
    LblSemImpressora = new QLabel(QStringLiteral("Nenhuma impressora instalada: a planilha será gravada no arquivo PDF abaixo."));
    LblSemImpressora->setWordWrap(true);
    TxtPdf = new QLineEdit;
    lay->addWidget(LblSemImpressora);
    lay->addWidget(TxtPdf);
    // The PDF name and its explanation stay hidden until Form_Load finds that there is no printer
    // to list.
    LblSemImpressora->hide();
    TxtPdf->hide();
    // activated comes from the user's choice and not from setCurrentIndex, which is why Form_Load
    // calls Combo1_Click itself after selecting the initial printer.
    connect(Combo1, QOverload<int>::of(&QComboBox::activated), this, [this] { Combo1_Click(); });
    return frame;
}

QGroupBox *ImprimirFP::montaOrientacao(const QString &titulo) {
    auto *frame = new QGroupBox(titulo);
    auto *g = new QGridLayout(frame);
    // OptRP, OptPaginas and Option1 are used from index 1, so that the index matches the option's
    // number; PrintOrientation() == 2, for example, selects OptRP[2].
    OptRP[1] = new QRadioButton(QStringLiteral("Retrato"));
    OptRP[2] = new QRadioButton(QStringLiteral("Paisagem"));
    OptRP[1]->setChecked(true);
    auto *label3 = new QLabel;
    label3->setPixmap(pictogramaPagina(false));
    auto *label4 = new QLabel;
    label4->setPixmap(pictogramaPagina(true));
    g->addWidget(label3, 0, 0, Qt::AlignCenter);
    g->addWidget(OptRP[1], 0, 1);
    g->addWidget(label4, 1, 0, Qt::AlignCenter);
    g->addWidget(OptRP[2], 1, 1);
    // The buttons only display the orientation. Being disabled stops the user's clicks but not
    // setChecked, which Form_Load uses for a landscape sheet.
    for (int i : {1, 2}) OptRP[i]->setEnabled(false);
    return frame;
}

QGroupBox *ImprimirFP::montaPaginacao(const QString &titulo) {
    auto *frame = new QGroupBox(titulo);
    auto *lay = new QVBoxLayout(frame);
    OptPaginas[1] = new QRadioButton(QStringLiteral("Simples = Só Frente"));
    OptPaginas[2] = new QRadioButton(QStringLiteral("Duplex = Frente e Verso"));
    OptPaginas[1]->setChecked(true);
    for (int i : {1, 2}) {
        // Display only as well: MostraConfiguracao checks the option that matches the printer, and
        // the user changes it through the properties window.
        OptPaginas[i]->setEnabled(false);
        lay->addWidget(OptPaginas[i]);
    }
    return frame;
}

QWidget *ImprimirFP::montaBotoes() {
    auto *w = new QWidget;
    auto *lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    CmdPropriedades = new QPushButton(icone("document-properties", QStyle::SP_FileDialogDetailedView),
                                      QStringLiteral("Propriedades da Impressora"));
    CmdImprimir = new QPushButton(icone("document-print", QStyle::SP_DialogApplyButton), QStringLiteral("Imprimir"));
    CmdCancelar = new QPushButton(icone("dialog-cancel", QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"));
    // No default or cancel button: Enter presses only the button that has the focus.
    for (QPushButton *b : {CmdPropriedades, CmdImprimir, CmdCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumHeight(36);
        b->setIconSize(QSize(24, 24));
    }
    lay->addWidget(CmdPropriedades, 2);
    lay->addWidget(CmdImprimir, 1);
    lay->addWidget(CmdCancelar, 1);
    connect(CmdPropriedades, &QPushButton::clicked, this, [this] { CmdPropriedades_Click(); });
    connect(CmdImprimir, &QPushButton::clicked, this, [this] { CmdImprimir_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    return w;
}

void ImprimirFP::montaEditor() {
    setWindowTitle(QStringLiteral("Imprimir Panilha: Pasta "));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(montaImpressoras());

    auto *meio = new QGridLayout;
    meio->addWidget(montaOrientacao(QStringLiteral("Orientação: Alterar em Configurar Página")), 0, 0);
    auto *papel = new QGroupBox(QStringLiteral("Papel: Alterar em Propriedades"));
    auto *lp = new QVBoxLayout(papel);
    // Initial text, which remains on screen when no printer settings can be read.
    LblTPapel = caixaBranca(QStringLiteral("256 = Definição Usuário"));
    lp->addWidget(LblTPapel);
    meio->addWidget(papel, 0, 1);
    meio->addWidget(montaPaginacao(QStringLiteral("Paginação: Alterar em Propriedades")), 1, 0);
    auto *copias = new QGroupBox(QStringLiteral("Cópias: Alterar em Propriedades"));
    auto *lc = new QHBoxLayout(copias);
    lc->addWidget(new QLabel(QStringLiteral("Número de Cópias:")));
    LblCopias = caixaBranca(QStringLiteral("1"));
    LblCopias->setMinimumWidth(40);
    lc->addWidget(LblCopias);
    meio->addWidget(copias, 1, 1);
    lay->addLayout(meio);

    auto *paginas = new QGroupBox(QStringLiteral("Páginas a serem impressas"));
    auto *lpg = new QGridLayout(paginas);
    Option1[1] = new QRadioButton(QStringLiteral("Imprimir Todas as Páginas"));
    Option1[1]->setChecked(true);
    Option1[2] = new QRadioButton(QStringLiteral("Imprimir da Página :"));
    TxtDe = new ui::CampoTexto(QStringLiteral("1"));
    TxtAte = new ui::CampoTexto(QStringLiteral("1"));
    for (QLineEdit *t : {TxtDe, TxtAte}) {
        // Three characters allow pages up to 999, the same upper limit that CaixaPagina_LostFocus
        // checks.
        t->setMaxLength(3);
        t->setAlignment(Qt::AlignCenter);
        t->setFixedWidth(44);
        // The dialog watches both boxes for loss of focus, and eventFilter then validates the
        // number typed.
        t->installEventFilter(this);
    }
    lpg->addWidget(Option1[1], 0, 0, 1, 4);
    lpg->addWidget(Option1[2], 1, 0);
    lpg->addWidget(TxtDe, 1, 1);
    lpg->addWidget(new QLabel(QStringLiteral("Até a Página :")), 1, 2, Qt::AlignRight);
    lpg->addWidget(TxtAte, 1, 3);
    lay->addWidget(paginas);
    lay->addWidget(montaBotoes());

    SSTB = new ui::KeyToolbar(this);
    SSTB->addTool(QStringLiteral("ID_F1"), QKeySequence(Qt::Key_F1));
    SSTB->addTool(QStringLiteral("ID_F10"), QKeySequence(Qt::Key_F10));
    connect(SSTB, &ui::KeyToolbar::toolClick, this, [this](const QString &t) { SSTB_ToolClick(t); });

    // Each call links one pair, so the chain depends on their order. It comes last because
    // setTabOrder needs both widgets in the same window, which they are once their frames have
    // been put in the dialog's layout.
    setTabOrder(Combo1, Option1[1]);
    setTabOrder(Option1[1], Option1[2]);
    setTabOrder(Option1[2], TxtDe);
    setTabOrder(TxtDe, TxtAte);
    setTabOrder(TxtAte, CmdPropriedades);
    setTabOrder(CmdPropriedades, CmdImprimir);
    setTabOrder(CmdImprimir, CmdCancelar);
}

void ImprimirFP::montaConversor() {
    setWindowTitle(QStringLiteral("Imprimir Panilha de Coversão de Eventos "));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(montaImpressoras());

    auto *meio = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    QGroupBox *orientacao = montaOrientacao(QStringLiteral("Orientação (Alterar em configurar Página)"));
    QGroupBox *paginacao = montaPaginacao(QStringLiteral("Paginação (Alterar em Propriedades)"));
    esquerda->addWidget(orientacao);
    esquerda->addWidget(paginacao);
    meio->addLayout(esquerda, 3);

    auto *copias = new QGroupBox(QStringLiteral("Cópias (Alterar em Propriedades)"));
    auto *lc = new QGridLayout(copias);
    auto *picAgrupar = new QLabel;
    picAgrupar->setPixmap(pictogramaAgrupar());
    ChkAgrupar = new QCheckBox(QStringLiteral("Agrupar"));
    ChkAgrupar->setChecked(true);
    lc->addWidget(new QLabel(QStringLiteral("Número de Cópias:")), 0, 0, 1, 2);
    LblCopias = caixaBranca(QStringLiteral("1"));
    LblCopias->setFixedWidth(60);
    VScroll1 = new QScrollBar(Qt::Vertical);
    // The bar runs backwards: its minimum is at the top, so value 9, at the bottom, stands for one
    // copy and value 1 for nine. MostraConfiguracao makes the conversion with 10 minus the copies.
    VScroll1->setRange(1, 9);
    VScroll1->setValue(9);
    VScroll1->setFixedHeight(40);
    lc->addWidget(LblCopias, 1, 0);
    lc->addWidget(VScroll1, 1, 1);
    lc->addWidget(picAgrupar, 2, 0, 1, 2, Qt::AlignCenter);
    lc->addWidget(ChkAgrupar, 3, 0, 1, 2, Qt::AlignCenter);
    meio->addWidget(copias, 2);
    // These frames only show the printer's settings.
    for (QGroupBox *f : {orientacao, paginacao, copias}) f->setEnabled(false);
    lay->addLayout(meio);
    lay->addWidget(montaBotoes());

    setTabOrder(Combo1, CmdPropriedades);
    setTabOrder(CmdPropriedades, CmdImprimir);
    setTabOrder(CmdImprimir, CmdCancelar);
}

void ImprimirFP::Form_Load() {
    // The answer starts as "do not print" in both programs: only Imprimir changes it.
    if (host_.AguardeCancelado) *host_.AguardeCancelado = true;
    // The converter's flag holds -1 for "do not print" and 0 for "print".
    if (host_.ImpressaoCancelada) *host_.ImpressaoCancelada = -1;
    if (editor() && host_.TopicoAuxilio) {
        // The host's help topic is set aside while the dialog is open, and Form_Unload puts it
        // back.
        topicoGuardado_ = *host_.TopicoAuxilio;
        *host_.TopicoAuxilio = TopicoImpressao;
    }
    const QString atual = impressoraCorrente();
    // Must be set before Combo1_Click runs below, because TrocaImpressora compares the picked
    // printer with this value to decide whether anything changes.
    if (host_.ImpressoraAtual) *host_.ImpressoraAtual = atual;

    const QStringList nomes = impressoras().nomes();
    // If the current printer is not in the list, the first one is selected, and Combo1_Click then
    // makes it the program's printer when its settings can be read.
    int posicao = 0;
    for (int i = 0; i < nomes.size(); ++i) {
        if (nomes[i].trimmed().isEmpty()) continue;
        Combo1->addItem(nomes[i]);
        // The position is taken from the combo box and not from i, since blank names are skipped:
        // with "", "A", "B" and current printer "B" the index is 1, not 2.
        if (nomes[i] == atual) posicao = Combo1->count() - 1;
    }
    semImpressora_ = Combo1->count() == 0;
    // With no printer the output goes to a PDF: the list and the properties button are disabled
    // and the file name box appears with the host's proposal.
    if (semImpressora_) {
        Combo1->setEnabled(false);
        Combo1->setEditText(QString());
        Combo1->lineEdit()->setPlaceholderText(QStringLiteral("( nenhuma impressora instalada )"));
        CmdPropriedades->setEnabled(false);
        LblSemImpressora->show();
        TxtPdf->setText(host_.pdfProposto);
        TxtPdf->show();
    } else {
        Combo1->setCurrentIndex(posicao);
        Combo1_Click();
    }
    // Once loading ends, the chosen and the current printer agree, even when there was none to
    // list or the selected one did not respond.
    if (host_.ImpressoraEscolhida && host_.ImpressoraAtual) *host_.ImpressoraEscolhida = *host_.ImpressoraAtual;

    if (editor()) {
        QString folha;
        if (host_.grade) {
            // An error from the grid must not prevent the dialog from opening. The title then
            // lacks the sheet name, or the page range stays enabled, according to which call
            // failed.
            try {
                folha = host_.grade->SheetName();
                // Print type 1 does not take a page range from this dialog, so those fields are
                // disabled; CmdImprimir_Click likewise leaves this type as it is.
                if (host_.grade->PrintType() == 1)
                    for (QWidget *w : {static_cast<QWidget *>(TxtDe), static_cast<QWidget *>(TxtAte),
                                       static_cast<QWidget *>(Option1[2])})
                        w->setEnabled(false);
            } catch (const std::exception &) {
            }
        }
        setWindowTitle(QStringLiteral("Imprimir Panilha: Pasta ") + (host_.NomePasta ? host_.NomePasta() : QString()) +
                       QStringLiteral(" - ") + folha);
    }
    MostraConfiguracao();
    try {
        // Portrait was checked when the frame was built, so only landscape needs action; if the
        // grid fails here, portrait remains shown.
        if (host_.grade && host_.grade->PrintOrientation() == 2) OptRP[2]->setChecked(true);
    } catch (const std::exception &) {
    }
}

void ImprimirFP::Form_Unload() {
    // Runs once, though both done() and the destructor call it. A second run could overwrite a
    // help topic that the host has set since the dialog closed.
    if (descarregada_) return;
    descarregada_ = true;
    if (editor() && host_.TopicoAuxilio) *host_.TopicoAuxilio = topicoGuardado_;
}

void ImprimirFP::keyPressEvent(QKeyEvent *event) {
    // QDialog would close on Escape; here the key is consumed, leaving the dialog open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Imprimir, Cancelar and the window's close button all end here. The close button sets no flag
// itself, so the "do not print" values from Form_Load are its answer.
void ImprimirFP::done(int result) {
    QDialog::done(result);
    Form_Unload();
}

void ImprimirFP::Combo1_Click() {
    const QString guardada = host_.ImpressoraEscolhida ? *host_.ImpressoraEscolhida : QString();
    // The name comes from the selected list entry and not from the edit field, so text typed there
    // has no effect.
    const QString escolhida = Combo1->currentIndex() >= 0 ? Combo1->itemText(Combo1->currentIndex()) : QString();
    // A printer whose settings cannot be read is not adopted: the host's earlier choice is kept
    // and the displayed settings do not change.
    if (!impressoras().configuracao(escolhida)) {
        if (host_.ImpressoraEscolhida) *host_.ImpressoraEscolhida = guardada;
        // The converter has no printer message of its own; the box then says only that it failed.
        if (!carregando_) mensagem(editor() ? kMsgImpressoraNaoResponde : 2);
        return;
    }
    // The order matters: TrocaImpressora reads the choice from the host and updates the program's
    // printer, and MostraConfiguracao then reads that printer to fill the labels.
    if (host_.ImpressoraEscolhida) *host_.ImpressoraEscolhida = escolhida;
    TrocaImpressora();
    if (!carregando_) QCoreApplication::processEvents();
    MostraConfiguracao();
}

void ImprimirFP::TrocaImpressora() {
    const QString escolhida = host_.ImpressoraEscolhida ? *host_.ImpressoraEscolhida : QString();
    const QString atual = host_.ImpressoraAtual ? *host_.ImpressoraAtual : QString();
    // Picking the printer already in use changes nothing, which is the usual case when the dialog
    // loads.
    if (escolhida == atual) return;
    // This program's printer becomes the picked one; the system's default stays as it is.
    if (impressoras().nomes().contains(escolhida) && host_.ImpressoraPrograma) *host_.ImpressoraPrograma = escolhida;
    if (host_.ImpressoraAtual) *host_.ImpressoraAtual = escolhida;
}

// Shows the settings of the current printer; when they cannot be read, the previous texts stay.
// The paper label and the copies bar are tested first because the editor's window has only the
// label and the converter's only the bar.
void ImprimirFP::MostraConfiguracao() {
    const auto c = impressoras().configuracao(impressoraCorrente());
    if (!c) return;
    LblCopias->setText(QString::number(c->copias));
    if (LblTPapel) LblTPapel->setText(TextoPapel(c->papel));
    // Long and short edge, 2 and 3, both appear as "Duplex".
    OptPaginas[c->duplex >= 2 ? 2 : 1]->setChecked(true);
    // Beyond nine copies the bar rests at its top.
    if (VScroll1) VScroll1->setValue(std::clamp(10 - c->copias, 1, 9));
}

void ImprimirFP::CmdPropriedades_Click() {
    const QString nome = host_.ImpressoraEscolhida ? *host_.ImpressoraEscolhida : impressoraCorrente();
    if (!impressoras().propriedades(this, nome)) {
        mensagem(editor() ? kMsgImpressoraNaoResponde : 2);
        return;
    }
    if (!editor()) QCoreApplication::processEvents();
    // Runs after a cancelled properties window too, where it shows the same values again.
    MostraConfiguracao();
}

void ImprimirFP::CmdImprimir_Click() {
    // The PDF named in the box replaces a file of that name only when the host's question says
    // so; otherwise the dialog stays, for another name.
    if (semImpressora_ && host_.SubstituiPdf && !host_.SubstituiPdf(TxtPdf->text())) {
        TxtPdf->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!editor()) {
        const qint16 r = mensagem(kMsgConfirmaImpressao);
        // Neither yes nor no: the dialog stays open and the flag keeps its "do not print" value.
        if (r != kSim && r != kNao) return;
        // Yes and No both close through accept(), so the dialog's result does not tell whether to
        // print; the host has to read the flag.
        if (host_.ImpressaoCancelada) *host_.ImpressaoCancelada = r == kSim ? 0 : -1;
        if (r == kSim && semImpressora_ && host_.ArquivoPdf) *host_.ArquivoPdf = TxtPdf->text();
        accept();
        return;
    }
    // Starts as yes, so that a one-sided print, or one without printer settings, goes on without a
    // question.
    qint16 r = kSim;
    const auto c = impressoras().configuracao(impressoraCorrente());
    if (c && c->duplex >= 2) r = mensagem(kMsgDuplex);
    // No to the duplex question closes the dialog without printing. As in the converter, the
    // result is still Accepted and the flag carries the answer.
    if (r == kNao) {
        if (host_.AguardeCancelado) *host_.AguardeCancelado = true;
        accept();
        return;
    }
    if (r != kSim) return;
    try {
        if (host_.grade) {
            if (Option1[1]->isChecked()) {
                // Type 0 prints all pages; a grid already at type 1 keeps it.
                if (host_.grade->PrintType() != 1) host_.grade->SetPrintType(0);
            } else {
                int de = numeroPagina(TxtDe->text()), ate = numeroPagina(TxtAte->text());
                // A range typed backwards is put in order: from 7 to 3 prints 3 to 7. Type 3 is
                // the one that goes with the start and end pages set below.
                if (de > ate) std::swap(de, ate);
                host_.grade->SetPrintType(3);
                host_.grade->SetPrintPageStart(de);
                host_.grade->SetPrintPageEnd(ate);
            }
        }
    } catch (const std::exception &) {
        // If the grid refuses the settings, the dialog stays open and AguardeCancelado has not
        // been cleared, so nothing is released for printing.
        mensagem(kMsgImpressoraNaoResponde);
        return;
    }
    if (semImpressora_ && host_.ArquivoPdf) *host_.ArquivoPdf = TxtPdf->text();
    // Cleared last, after the grid has accepted the range and the PDF name has been handed over,
    // because this is what tells the editor's host to print.
    if (host_.AguardeCancelado) *host_.AguardeCancelado = false;
    accept();
}

void ImprimirFP::CmdCancelar_Click() {
    if (host_.AguardeCancelado) *host_.AguardeCancelado = true;
    if (host_.ImpressaoCancelada) *host_.ImpressaoCancelada = -1;
    reject();
}

void ImprimirFP::SSTB_ToolClick(const QString &tool) {
    // A key whose function the host did not supply is ignored.
    if (tool == QLatin1String("ID_F10") && host_.AbreCalculadora) host_.AbreCalculadora();
    else if (tool == QLatin1String("ID_F1") && host_.AbreAuxilio) host_.AbreAuxilio();
}

// Rewrites a valid entry as a plain number, so one read as 2.5 becomes "2". A value outside 1 to
// 999, such as 0, sounds a beep and takes the other page box's text instead.
void ImprimirFP::CaixaPagina_LostFocus(QLineEdit *caixa, QLineEdit *outra) {
    const int n = numeroPagina(caixa->text());
    if (n >= 1 && n <= 999) {
        caixa->setText(QString::number(n));
    } else {
        ui::Beep(500, 100);
        caixa->setText(outra->text());
    }
}

bool ImprimirFP::eventFilter(QObject *watched, QEvent *event) {
    if (watched == TxtDe || watched == TxtAte) {
        auto *caixa = static_cast<QLineEdit *>(watched);
        if (event->type() == QEvent::FocusOut)
            CaixaPagina_LostFocus(caixa, caixa == TxtDe ? TxtAte : TxtDe);
    }
    // The event is passed on after the check, so the box still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// These four read the widgets and not the printer, so they give what the dialog currently
// displays. The paper text is empty in the converter, whose window has no paper frame.
QString ImprimirFP::textoCopias() const { return LblCopias->text(); }
QString ImprimirFP::textoPapel() const { return LblTPapel ? LblTPapel->text() : QString(); }
bool ImprimirFP::duplexMostrado() const { return OptPaginas[2]->isChecked(); }
bool ImprimirFP::paisagemMostrada() const { return OptRP[2]->isChecked(); }

} // namespace shared
