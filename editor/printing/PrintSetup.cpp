// The page-setup window: its controls, load, margin bars, field checks and buttons.
#include "printing/PrintSetup.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "printing/EstadoImpressao.h"
#include "printing/FpPreview.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "ui/SelecionaAoEntrar.h"
#include "workspace/FormSpread.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace printing {

// The page picture: a sheet of paper with its four margin lines and a small grey table; in
// Picture2(i) margin i (1 top, 2 left, 3 right, 4 bottom) is a thick black bar.
class DiagramaPagina : public QWidget {
public:
    // The drawing uses fixed coordinates, so the size is fixed too: the sheet, starting at 4, with
    // its shadow 2 pixels further, just fits.
    explicit DiagramaPagina(QWidget *parent) : QWidget(parent) { setFixedSize(87, 117); }
    int figura() const { return figura_; }
    // Takes the number of the margin to stress; 0 leaves the picture without a bar.
    void mostra(int figura)
    {
        figura_ = figura;
        update();
    }

protected:
    // Draws from back to front: shadow, sheet, margin lines, table and last the thick bar, which
    // must cover the thin line of its margin.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect folha(4, 4, 78, 108);
        p.fillRect(folha.translated(2, 2), QColor(0x40, 0x40, 0x40));
        p.fillRect(folha, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(folha);
        // Fixed places in the picture, not the margins the user has set: the diagram shows which
        // margin is meant, not how wide it is.
        const int sup = 16, esq = 14, dir = 68, inf = 96;
        const QPen fina(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DashLine);
        p.setPen(fina);
        p.drawLine(folha.left(), sup, folha.right(), sup);
        p.drawLine(esq, folha.top(), esq, folha.bottom());
        p.drawLine(dir, folha.top(), dir, folha.bottom());
        p.drawLine(folha.left(), inf, folha.right(), inf);
        // the table between the margins
        p.setPen(QColor(0x90, 0x90, 0x90));
        for (int y = sup + 6; y <= sup + 54; y += 8)
            p.drawLine(esq + 4, y, dir - 4, y);
        // Draws at 18, 36 and 54; the next step, 72, lies past the right edge at 64, which is why
        // that edge has its own line below.
        for (int x = esq + 4; x <= dir - 4; x += 18)
            p.drawLine(x, sup + 6, x, sup + 54);
        p.drawLine(dir - 4, sup + 6, dir - 4, sup + 54);
        if (figura_ >= 1 && figura_ <= 4) {
            p.setPen(QPen(Qt::black, 4));
            switch (figura_) {
            // The bar starts 2 pixels inside the sheet because the square end of a pen 4 wide adds
            // 2 pixels at each end.
            case 1: p.drawLine(folha.left() + 2, sup, folha.right() - 2, sup); break;
            case 2: p.drawLine(esq, folha.top() + 2, esq, folha.bottom() - 2); break;
            case 3: p.drawLine(dir, folha.top() + 2, dir, folha.bottom() - 2); break;
            case 4: p.drawLine(folha.left() + 2, inf, folha.right() - 2, inf); break;
            }
        }
    }

private:
    int figura_ = 0;
};

namespace {

QGroupBox *moldura(const QString &titulo, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    return g;
}

} // namespace

// The controls must be built before Form_Load, which fills them from the active grid.
PrintSetup::PrintSetup(QWidget *parent) : PadraoDialogo(parent, TopicoConfiguracao)
{
    setWindowTitle(QStringLiteral("Configuração de Impressão"));
    setObjectName(QStringLiteral("PrintSetup"));
    montaJanela();
    Form_Load();
}

// Covers a window destroyed without done(); otherwise the flags were already taken back there.
PrintSetup::~PrintSetup()
{
    Form_Unload();
}

// Builds the controls with indexes from 1, leaving 0 unused, so that the number in a control's
// array, in the filter and in ControlesPagina is the same.
void PrintSetup::montaJanela()
{
    auto *raiz = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    raiz->addLayout(esquerda, 1);

    // Margins: the diagram with a bar, caption and value label per margin.
    auto *linha1 = new QHBoxLayout;
    auto *margens = moldura(QStringLiteral("Margens (Centímetros)"), this);
    auto *lm = new QHBoxLayout(margens);
    Picture1 = new DiagramaPagina(margens);
    lm->addWidget(Picture1, 0, Qt::AlignVCenter);
    // The order top, left, right, bottom is shared with the figures of DiagramaPagina and with the
    // margin arrays of ControlesPagina.
    const char *legendas[5] = {"", "Sup:", "Esq:", "Dir:", "Inf:"};
    for (int i = 1; i <= 4; ++i) {
        auto *coluna = new QVBoxLayout;
        LblMargem[size_t(i)] = new QLabel(QString::fromUtf8(legendas[i]), margens);
        LblMargem[size_t(i)]->setAlignment(Qt::AlignCenter);
        VScroll1[size_t(i)] = new QScrollBar(Qt::Vertical, margens);
        // A bar holds a position from 0 to 99, not centimetres; RotuloDaPosicao turns it into the
        // text shown below the bar.
        VScroll1[size_t(i)]->setRange(0, 99);
        VScroll1[size_t(i)]->setPageStep(10);
        // The bar must be able to take the focus by click and by Tab, since the focus is what
        // makes eventFilter show its margin in the picture.
        VScroll1[size_t(i)]->setFocusPolicy(Qt::StrongFocus);
        VScroll1[size_t(i)]->setMinimumHeight(90);
        VScroll1[size_t(i)]->setObjectName(QStringLiteral("VScroll1_%1").arg(i));
        lblDec[size_t(i)] = new QLabel(margens);
        lblDec[size_t(i)]->setAlignment(Qt::AlignCenter);
        lblDec[size_t(i)]->setMinimumWidth(30);
        lblDec[size_t(i)]->setFrameShape(QFrame::StyledPanel);
        lblDec[size_t(i)]->setAutoFillBackground(true);
        QPalette pal = lblDec[size_t(i)]->palette();
        pal.setColor(QPalette::Window, Qt::white);
        lblDec[size_t(i)]->setPalette(pal);
        coluna->addWidget(LblMargem[size_t(i)]);
        coluna->addWidget(VScroll1[size_t(i)], 1, Qt::AlignHCenter);
        coluna->addWidget(lblDec[size_t(i)]);
        lm->addLayout(coluna);
        // The caption and the value label are watched as well, so that a click on either leads to
        // the bar.
        for (QObject *o : {static_cast<QObject *>(VScroll1[size_t(i)]), static_cast<QObject *>(LblMargem[size_t(i)]),
                           static_cast<QObject *>(lblDec[size_t(i)])})
            o->installEventFilter(this);
        // Also fires when Form_Load sets the bars, which VScroll1_Change ignores while loading.
        connect(VScroll1[size_t(i)], &QScrollBar::valueChanged, this, [this, i] { VScroll1_Change(i); });
    }
    linha1->addWidget(margens);

    // Scaling.
    auto *escala = moldura(QStringLiteral("Escala"), this);
    auto *le = new QGridLayout(escala);
    le->addWidget(new QLabel(QStringLiteral("Método"), escala), 0, 0);
    Combo1 = new QComboBox(escala);
    // The position in this list is the method number that Form_Load and controles() exchange with
    // the grid's settings, so the order must stay.
    Combo1->addItems({QStringLiteral("Nenhum"), QStringLiteral("Pequena Impressão"), QStringLiteral("Zoom"),
                      QStringLiteral("Ajustar Para")});
    le->addWidget(Combo1, 0, 1);
    // Makes the label and field of a number and leaves placing them to the caller, since field 1
    // stands in another group than 2 to 4. The filter installed here is what gets the field
    // checked on leaving.
    auto campoNumero = [this](int i, QWidget *pai, int tamanho) {
        LblGer[size_t(i)] = new QLabel(Campo(i).legenda, pai);
        TxtGer[size_t(i)] = new ui::CampoTexto(pai);
        TxtGer[size_t(i)]->setMaxLength(tamanho);
        TxtGer[size_t(i)]->setAlignment(Qt::AlignCenter);
        TxtGer[size_t(i)]->setFixedWidth(48);
        TxtGer[size_t(i)]->setObjectName(QStringLiteral("TxtGer_%1").arg(i));
        TxtGer[size_t(i)]->installEventFilter(this);
    };
    for (int i = 2; i <= 4; ++i) {
        campoNumero(i, escala, 3);
        // Row 0 holds the method, so field 2 goes to row 1 and field 4 to row 3.
        le->addWidget(LblGer[size_t(i)], i - 1, 0);
        le->addWidget(TxtGer[size_t(i)], i - 1, 1, Qt::AlignLeft);
    }
    linha1->addWidget(escala);
    esquerda->addLayout(linha1);

    auto *linha2 = new QHBoxLayout;
    auto *ordem = moldura(QStringLiteral("Ordem de Emissão Páginas"), this);
    auto *lo = new QGridLayout(ordem);
    OptDirAba[1] = new QRadioButton(QStringLiteral("Abaixo e à direita"), ordem);
    OptDirAba[2] = new QRadioButton(QStringLiteral("À direita e abaixo"), ordem);
    lo->addWidget(OptDirAba[1], 0, 0, 1, 2);
    lo->addWidget(OptDirAba[2], 1, 0, 1, 2);
    campoNumero(1, ordem, 4);
    lo->addWidget(LblGer[1], 2, 0);
    lo->addWidget(TxtGer[1], 2, 1, Qt::AlignLeft);
    linha2->addWidget(ordem);

    auto *centro = moldura(QStringLiteral("Centralização / Orientação"), this);
    auto *lc = new QGridLayout(centro);
    // The two option pairs are separate choices: each sits in its own group.
    auto *retrato = new QWidget(centro);
    auto *lr = new QVBoxLayout(retrato);
    lr->setContentsMargins(0, 0, 0, 0);
    OptRetPai[1] = new QRadioButton(QStringLiteral("Retrato"), retrato);
    OptRetPai[2] = new QRadioButton(QStringLiteral("Paisagem"), retrato);
    lr->addWidget(OptRetPai[1]);
    lr->addWidget(OptRetPai[2]);
    ChkCent[1] = new QCheckBox(QStringLiteral("Horizontal"), centro);
    ChkCent[2] = new QCheckBox(QStringLiteral("Vertical"), centro);
    lc->addWidget(retrato, 0, 0, 2, 1);
    lc->addWidget(ChkCent[1], 0, 1);
    lc->addWidget(ChkCent[2], 1, 1);
    linha2->addWidget(centro);
    esquerda->addLayout(linha2);

    auto *opcoes = moldura(QStringLiteral("Opções de impressão"), this);
    auto *lp = new QGridLayout(opcoes);
    const char *nomes[7] = {"", "Cabeçalho de coluna", "Cabeçalho de linha", "Sombra de Cabeçalho",
                            "Borda da Planilha", "Linhas de divisão", "Em Cores"};
    for (int i = 1; i <= 6; ++i) {
        ChkPrint[size_t(i)] = new QCheckBox(QString::fromUtf8(nomes[i]), opcoes);
        // Fills by columns of two: box 3 goes to the top of the second column, box 6 to the bottom
        // of the third.
        lp->addWidget(ChkPrint[size_t(i)], (i - 1) % 2, (i - 1) / 2);
    }
    esquerda->addWidget(opcoes);

    auto *textos = new QGridLayout;
    textos->addWidget(new QLabel(QStringLiteral("Cabeçalho"), this), 0, 0);
    TxtCabecalho = new QLineEdit(this);
    textos->addWidget(TxtCabecalho, 0, 1);
    textos->addWidget(new QLabel(QStringLiteral("Rodapé"), this), 1, 0);
    TxtRodape = new QLineEdit(this);
    textos->addWidget(TxtRodape, 1, 1);
    esquerda->addLayout(textos);

    // The five buttons, stacked on the right.
    auto *direita = new QVBoxLayout;
    const char *botoes[6] = {"", "&Ok", "&Aplicar", "&Visualizar", "&Imprimir", "&Fechar"};
    // The buttons are added in the order of the numbers that SSRib_Click switches on.
    for (int i = 1; i <= 5; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(botoes[i]));
        b->setFixedSize(ui::twipsToPixels(1380), ui::twipsToPixels(480));
        adicionaBotao(b);
        direita->addWidget(b);
    }
    direita->addStretch(1);
    raiz->addLayout(direita);
    // Light fields on the dialogs' grey, as the window has always looked.
    for (QGroupBox *g : findChildren<QGroupBox *>())
        g->setAutoFillBackground(false);
}

// Shows the settings of the active grid, or the defaults of ControlesPagina when there is none.
void PrintSetup::Form_Load()
{
    using namespace Module1;
    ConfigImpressaoAberta = true;
    // The answer is 2 from the start and becomes 1 by Ok alone, so closing the window in another
    // way counts as not confirmed.
    resultado_ = 2;
    MsgResposta = 2;
    Picture1->mostra(0);
    ControlesPagina c;
    if (SpreadAtivo)
        c = LeControles(*SpreadAtivo);
    // A method outside 0 to 3 has no entry in the list and is shown as the first one.
    Combo1->setCurrentIndex(c.metodo >= 0 && c.metodo <= 3 ? c.metodo : 0);
    for (int i = 1; i <= 4; ++i) {
        TxtGer[size_t(i)]->setText(c.campo[size_t(i)]);
        // Gives each field a text to fall back on even if it never gets the focus before
        // camposValidos refuses it.
        textoEntrada_[size_t(i)] = c.campo[size_t(i)];
    }
    OptDirAba[c.ordemADireita ? 2 : 1]->setChecked(true);
    OptRetPai[c.paisagem ? 2 : 1]->setChecked(true);
    ChkCent[1]->setChecked(c.centroH);
    ChkCent[2]->setChecked(c.centroV);
    TxtCabecalho->setText(c.cabecalho);
    TxtRodape->setText(c.rodape);
    for (int i = 1; i <= 6; ++i)
        ChkPrint[size_t(i)]->setChecked(c.opcoes[size_t(i)]);
    for (int i = 1; i <= 4; ++i) {
        // Setting the bar does not mark the margin as moved, because carregando_ is still set; the
        // label then gets the text read with the settings, not one worked out from the position.
        VScroll1[size_t(i)]->setValue(c.posicao[size_t(i)]);
        lblDec[size_t(i)]->setText(c.rotulo[size_t(i)]);
    }
    // From here on a change of a bar comes from the user and counts as a move.
    carregando_ = false;
}

// Hands the answer over to MsgResposta, where the preview's Configurar looks for it after the
// window closes.
void PrintSetup::Form_Unload()
{
    // A second run, from the destructor, would write MsgResposta again over a value set since the
    // close.
    if (descarregada_)
        return;
    descarregada_ = true;
    Module1::MsgResposta = resultado_;
    ConfigImpressaoAberta = false;
}

// The answer is published before the dialog ends, so it is in place when exec() returns to the
// caller.
void PrintSetup::done(int result)
{
    Form_Unload();
    PadraoDialogo::done(result);
}

int PrintSetup::figuraMostrada() const
{
    return Picture1->figura();
}

// The reverse of Form_Load: gathers what the window shows and writes nothing. The number fields
// are copied as typed, so camposValidos has to pass before the result is applied.
ControlesPagina PrintSetup::controles() const
{
    ControlesPagina c;
    c.metodo = Combo1->currentIndex();
    for (int i = 1; i <= 4; ++i)
        c.campo[size_t(i)] = TxtGer[size_t(i)]->text();
    c.ordemADireita = OptDirAba[2]->isChecked();
    c.paisagem = OptRetPai[2]->isChecked();
    c.centroH = ChkCent[1]->isChecked();
    c.centroV = ChkCent[2]->isChecked();
    c.cabecalho = TxtCabecalho->text();
    c.rodape = TxtRodape->text();
    for (int i = 1; i <= 6; ++i)
        c.opcoes[size_t(i)] = ChkPrint[size_t(i)]->isChecked();
    for (int i = 1; i <= 4; ++i) {
        c.posicao[size_t(i)] = VScroll1[size_t(i)]->value();
        // Tells a margin the user has moved from one that just shows its loaded position.
        c.movida[size_t(i)] = movida_[size_t(i)];
    }
    return c;
}

// Marks the margin as moved and renews its label. Moving the bar back to where it was does not
// clear the mark.
void PrintSetup::VScroll1_Change(int i)
{
    if (carregando_)
        return;
    movida_[size_t(i)] = true;
    lblDec[size_t(i)]->setText(RotuloDaPosicao(VScroll1[size_t(i)]->value()));
}

// Checks one field: an accepted text is replaced by the form TextoValido gives it, and a refused
// one, for which that is empty, brings message 37 and the text from before. Returns whether the
// field was accepted.
bool PrintSetup::TxtGer_LostFocus(int i)
{
    QLineEdit *t = TxtGer[size_t(i)];
    const QString valido = TextoValido(i, t->text());
    if (!valido.isEmpty()) {
        t->setText(valido);
        return true;
    }
    Module1::ExibeMensagem(37, ExtraForaDoIntervalo(i));
    // The old text must be back before the focus returns, because eventFilter records the field's
    // text on entry and would otherwise keep the refused one as the text to restore.
    t->setText(textoEntrada_[size_t(i)]);
    t->setFocus(Qt::OtherFocusReason);
    t->selectAll();
    return false;
}

bool PrintSetup::camposValidos()
{
    // A field still being typed in is checked before anything is written.
    for (int i = 1; i <= 4; ++i)
        if (TextoValido(i, TxtGer[size_t(i)]->text()).isEmpty())
            return TxtGer_LostFocus(i);
    // Reached when the four fields pass. At the first refused one the loop has already returned
    // false, with its message shown and the others left for the next try.
    return true;
}

// Writes the controls to the active grid without checking them; SSRib_Click runs camposValidos
// before it gets here.
void PrintSetup::AplicaConfiguracao()
{
    using namespace Module1;
    if (SpreadAtivo)
        AplicaControles(*SpreadAtivo, controles());
    // Marks the workbook as changed: entry 2 when PastaAtiva is 2, entry 1 for other values.
    PastaAlterada[size_t(PastaAtiva == 2 ? 2 : 1)] = true;
    // Pending events, such as repaints after the new settings, are handled first, and then the
    // dialog is made the active window again.
    QCoreApplication::processEvents();
    activateWindow();
}

// The settings go to the grid before the preview opens, so that its page count is made with them.
// The call returns when the preview is closed.
void PrintSetup::Visualizar()
{
    using namespace Module1;
    AplicaConfiguracao();
    // The preview can also find its grid through this window, so it is made to match when the
    // active grid is the form's own Grade1.
    if (FormAtivo && SpreadAtivo == &FormAtivo->Grade1())
        HwndSpreadAtivo = FormAtivo->view();
    MostraVisualizador();
}

void PrintSetup::SSRib_Click(int k, bool value)
{
    // Skips the release at the end of this method, which is no press.
    if (!value)
        return;
    switch (k) {
    case 1:
        // A refused field keeps the window open: the break leads to the release of the button
        // below, with nothing written.
        if (!camposValidos())
            break;
        // Must be set before accept(), because closing the dialog copies it to MsgResposta.
        resultado_ = 1;
        AplicaConfiguracao();
        accept();
        return;
    case 2:
    case 3:
        if (!camposValidos())
            break;
        // Visualizar opens a preview when none is loaded. With one loaded it does the same as
        // Aplicar, which also refreshes that preview.
        if (k == 3 && !VisualizadorAberto) {
            Visualizar();
        } else {
            AplicaConfiguracao();
            if (VisualizadorAberto && VisualizadorAtivo) {
                // Liga takes over the printer and paper, and the count follows because new
                // margins, scale or orientation can change the number of pages.
                VisualizadorAtivo->Liga();
                VisualizadorAtivo->TotalPaginas();
            }
        }
        break;
    case 4:
        if (!camposValidos())
            break;
        AplicaConfiguracao();
        if (Module1::SpreadAtivo) {
            // The empty path leaves the target to ImprimeFolha: the program's printer or, with
            // none installed, the proposed PDF.
            const grid::print::PrintResult r = ImprimeFolha(*Module1::SpreadAtivo, 1, QString());
            // A result that is ok but has no PDF path brings no message: either the sheet went to
            // a printer or the user declined to replace an existing file.
            if (!r.ok)
                Module1::ExibeMensagem(MsgImpressaoFalhou, r.error);
            else if (!r.pdfPath.isEmpty())
                Module1::ExibeMensagem(MsgImpressaoEmPdf, r.pdfPath);
        }
        break;
    case 5:
        // Closing undoes nothing: settings written by an earlier Aplicar stay in the grid, and
        // just the answer is 2.
        resultado_ = 2;
        reject();
        return;
    default:
        return;
    }
    // Releases the button so that it can be pressed again, and leaves the mark on it.
    botao(k)->setValue(false);
    marcaBotao(k);
}

bool PrintSetup::eventFilter(QObject *watched, QEvent *e)
{
    // The window has no keys of its own, and its first button is marked but not highlighted:
    // the key holder passes no key to the button row and marks nothing.
    if (watched == guardaTeclas() &&
        (e->type() == QEvent::KeyPress || e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        return true;
    // One pass per number handles the bar, labels and number field that share it.
    for (int i = 1; i <= 4; ++i) {
        if (watched == VScroll1[size_t(i)]) {
            // Going from one bar to another, the first loses the focus before the second gets it,
            // so the picture ends on the new margin and not on 0.
            if (e->type() == QEvent::FocusIn)
                Picture1->mostra(i);
            else if (e->type() == QEvent::FocusOut)
                Picture1->mostra(0);
        } else if ((watched == LblMargem[size_t(i)] || watched == lblDec[size_t(i)]) &&
                   e->type() == QEvent::MouseButtonPress) {
            VScroll1[size_t(i)]->setFocus(Qt::MouseFocusReason);
        } else if (watched == TxtGer[size_t(i)]) {
            QLineEdit *t = TxtGer[size_t(i)];
            if (e->type() == QEvent::FocusIn) {
                // The text to go back to if what is typed next is refused.
                textoEntrada_[size_t(i)] = t->text();
            } else if (e->type() == QEvent::FocusOut) {
                // Losing the window's activation (a message, another window) is no leaving of
                // the field.
                const auto razao = static_cast<QFocusEvent *>(e)->reason();
                // Queued, so that the focus has settled on its new place before the check, which
                // may show a message and pull the focus back to this field.
                if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                    QMetaObject::invokeMethod(this, [this, i] { TxtGer_LostFocus(i); }, Qt::QueuedConnection);
            }
        }
    }
    return PadraoDialogo::eventFilter(watched, e);
}

// Returns when the window is closed; the answer is then in Module1::MsgResposta, 1 for Ok and 2
// otherwise.
void MostraConfiguracao()
{
    PrintSetup janela;
    janela.exec();
}

} // namespace printing
