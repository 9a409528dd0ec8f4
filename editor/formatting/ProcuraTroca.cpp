// The find and replace window.
#include "formatting/ProcuraTroca.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "ui/CaixaTexto.h"
#include "ui/Colors.h"
#include "ui/KeyToolbar.h"
#include "ui/Keys.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"
#include "workspace/Module1.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

namespace formatting {

namespace {
// Builds the two-tab window and turns its controls into the settings of busca_, which does the
// searching. A button press first stores pending box edits and ends the highlight; then the texts
// are checked, the choices copied into busca_, the search run, and the resulting cell shown. Keys
// arrive through eventFilter and end in the same tab and button handlers. The texts live in
// Module1, so they outlast the window, while permite_ is fixed at construction and decides whether
// replacing is available.
constexpr int TamanhoMaximo = 40;
constexpr long CorAbaAtual = 0x000000;       // the current tab: black, its caption white
constexpr long CorTextoBotao = 0x80000012;  // system colour: button text
} // namespace

ProcuraTroca::ProcuraTroca(QWidget *parent) : PadraoDialogo(parent, 17)
{
    using namespace Module1;
    permite_ = PermiteSubstituir;
    setWindowTitle((permite_ ? QStringLiteral("Localizar e Substituir") : QStringLiteral("Apenas Localizar")) +
                   QStringLiteral(" - ") + NomePasta);
    setFixedSize(ui::twipsToPixels(7800), ui::twipsToPixels(4080));
    const QFont fonte = ui::fontPoints(QStringLiteral("Arial"), 9);
    setFont(fonte);
    QPalette claro = palette();
    claro.setColor(QPalette::WindowText, Qt::white);

    const char *abas[] = {"Localizar", "Substituir"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(abas[i]));
        b->setGeometry(ui::twipsRect(120 + i * 1560, 120, 1500, 390));
        b->installEventFilter(this);
        const int indice = SSRibTit.add(b);
        // Acts on true alone, because SSRibTit_Click ends by setting the button back to false.
        connect(b, &ui::PictureButton::Click, this, [this, indice](bool v) {
            if (v)
                SSRibTit_Click(indice);
        });
        // The hover colour is taken off again by the Leave event in eventFilter; the current tab
        // keeps its black.
        connect(b, &ui::PictureButton::MouseMove, this, [this, indice] {
            if (indice != AbaAtual)
                SSRibTit[indice]->setBackColor(ui::CorMarca);
        });
    }

    auto *lbl1 = new QLabel(QStringLiteral("Localizar :"), this);
    lbl1->setGeometry(ui::twipsRect(120, 690, 1380, 270));
    lbl1->setPalette(claro);
    LblGer.add(lbl1);
    auto *txt1 = new ui::CaixaTexto(this);
    txt1->setGeometry(ui::twipsRect(1560, 630, 6120, 420));
    TxtGer.add(txt1);

    Frame2 = new QGroupBox(this);
    Frame2->setGeometry(ui::twipsRect(60, 1080, 7680, 540));
    Frame2->setFlat(true);
    auto *lbl2 = new QLabel(QStringLiteral("Substituir por :"), Frame2);
    lbl2->setGeometry(ui::twipsRect(60, 120, 1440, 270));
    lbl2->setPalette(claro);
    LblGer.add(lbl2);
    auto *txt2 = new ui::CaixaTexto(Frame2);
    // Coordinates are relative to Frame2: 60 + 1500 = 1560 puts this box directly under the search
    // box. As a child of the frame it is also shown and hidden with it.
    txt2->setGeometry(ui::twipsRect(1500, 60, 6120, 420));
    TxtGer.add(txt2);

    for (int i = 1; i <= 2; ++i) {
        QPlainTextEdit *t = TxtGer[i];
        // Tab leaves the box instead of being typed; with wrapping and scroll bars off, the
        // multi-line control looks like a single-line field.
        t->setTabChangesFocus(true);
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->installEventFilter(this);
        connect(t, &QPlainTextEdit::textChanged, this, [t] {
            // The box takes at most 40 characters, as typed or pasted.
            const QString s = t->toPlainText();
            if (s.size() > TamanhoMaximo) {
                // Without the blocker setPlainText would emit textChanged and enter this handler
                // again. Of 45 pasted characters the first 40 stay, and the cursor goes to the end
                // because setPlainText puts it at the start.
                const QSignalBlocker b(t);
                t->setPlainText(s.left(TamanhoMaximo));
                t->moveCursor(QTextCursor::End);
            }
        });
    }

    const char *modos[] = {"Busca texto igual: Não diferencia maiúsculo de minúsculo",
                           "Busca texto parcial: Não diferencia maiúsculo de minúsculo",
                           "Busca texto igual: Diferencia maiúsculo de minúsculo"};
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(QString::fromUtf8(modos[i]), this);
        o->setGeometry(ui::twipsRect(120, 1740 + i * 300, 5520, 285));
        o->setPalette(claro);
        Option1.add(o);
    }
    Frame3 = new QGroupBox(QStringLiteral("Buscar na"), this);
    Frame3->setGeometry(ui::twipsRect(5760, 1650, 1920, 960));
    Frame3->setPalette(claro);
    const char *escopos[] = {"Coluna", "Planilha"};
    for (int i = 0; i < 2; ++i) {
        auto *o = new QRadioButton(QString::fromUtf8(escopos[i]), Frame3);
        o->setGeometry(ui::twipsRect(180, 300 + i * 300, 1600, 285));
        o->setPalette(claro);
        Option2.add(o);
    }
    Check1 = new QCheckBox(QStringLiteral("Iniciar busca a partir do topo ( da coluna ou da planilha )"), this);
    Check1->setGeometry(ui::twipsRect(120, 2700, 7500, 285));
    Check1->setPalette(claro);

    const char *botoes[] = {"Substituir &Tudo", "&Substituir", "Local.&Próximo", "&Fechar"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(botoes[i]));
        b->setGeometry(ui::twipsRect(120 + i * 1905, 3210, 1755, 510));
        adicionaBotao(b);
    }
    // One letter for each button in the order they were added, so the string must change together
    // with the captions above.
    defineTeclasAtalho(QStringLiteral("TSPF"));
    defineBotaoFechar(4);
    defineGiro(Giro::PulaOcultos);
    if (!permite_) {
        // Find only: the replace actions have no key either.
        barraTeclas()->setToolEnabled(QStringLiteral("ID_T"), false);
        barraTeclas()->setToolEnabled(QStringLiteral("ID_S"), false);
    }
    guardaTeclas()->installEventFilter(this);

    // Load: tab 1, "Local.Próximo" marked, the kept texts, the choices of every opening.
    AbaAtual = 1;
    SSRibTit[1]->setBackColor(CorAbaAtual);
    SSRibTit[1]->setForeColor(ui::CorBranca);
    SSRibTit[2]->setVisible(permite_);
    // textChanged is already connected, so a kept text longer than 40 characters is cut here too.
    TxtGer[1]->setPlainText(TextoLocalizar);
    TxtGer[2]->setPlainText(TextoSubstituir);
    // Index 2 is the partial match in the first group and "Planilha" in the second.
    Option1[2]->setChecked(true);
    Option2[2]->setChecked(true);
    Check1->setChecked(true);
    mostraAba(1);
    MarcaBotao(3);
}

// Covers a window destroyed without passing through done, for example together with its parent.
// The highlight may therefore be ended more than once.
ProcuraTroca::~ProcuraTroca()
{
    busca_.TerminaDestaque();
}

// Switches only what belongs to replacing; buttons 3 and 4 stay on both tabs.
void ProcuraTroca::mostraAba(int aba)
{
    const bool substituir = aba == 2;
    Frame2->setVisible(substituir);
    botao(1)->setVisible(substituir);
    botao(2)->setVisible(substituir);
}

void ProcuraTroca::SSRibTit_Click(int indice)
{
    // Clicking the current tab changes nothing but the button's pressed state, and without
    // permite_ tab 2 can't be reached by any route.
    if (indice != AbaAtual && (indice == 1 || permite_)) {
        SSRibTit[AbaAtual]->setBackColor(ui::CorFaceBotao);
        SSRibTit[AbaAtual]->setForeColor(CorTextoBotao);
        mostraAba(indice);
        // Buttons 1 and 2 have just been hidden, so the mark must not stay on either of them.
        if (indice == 1 && (botaoMarcado() == 1 || botaoMarcado() == 2))
            MarcaBotao(3);
        // Changed only now, since the lines above still need the old index to give the previous
        // tab its normal colours.
        AbaAtual = indice;
        SSRibTit[indice]->setBackColor(CorAbaAtual);
        SSRibTit[indice]->setForeColor(ui::CorBranca);
        TxtGer[indice]->setFocus(Qt::OtherFocusReason);
    }
    SSRibTit[indice]->setValue(false);
}

void ProcuraTroca::leEscolhas()
{
    // The option's index is cast straight to ModoBusca, so the order of the radio buttons and the
    // values of that enum must stay in step.
    for (int i = 1; i <= 3; ++i)
        if (Option1[i]->isChecked())
            busca_.modo = ModoBusca(i);
    busca_.alcance = Option2[1]->isChecked() ? Alcance::Coluna : Alcance::Planilha;
    busca_.doTopo = Check1->isChecked();
}

void ProcuraTroca::devolveEscolhas()
{
    Check1->setChecked(busca_.doTopo);
    mostraAchada();
}

void ProcuraTroca::mostraAchada()
{
    // The grid moves its active cell without scrolling: the window brings the cell into view
    // and refreshes the main window's active-cell display.
    grid::GridView *v = vista_;
    // A view set by defineVista comes first; otherwise the active form's view is used, but only
    // when SpreadAtivo is that form's own grid. The same test guards the active-cell display, so a
    // search in another grid leaves it alone.
    workspace::FormSpread *f = Module1::FormAtivo;
    if (!v && f && Module1::SpreadAtivo == &f->Grade1())
        v = f->view();
    if (v && Module1::SpreadAtivo == &v->spread())
        v->ensureVisible(v->spread().ActiveCol(), v->spread().ActiveRow());
    if (f && Module1::SpreadAtivo == &f->Grade1())
        Module1::ExibeCelulaAtiva(0, 0);
}

void ProcuraTroca::ValidaTextos(bool &erro)
{
    // Stored before the check, because TextosValidos gets no arguments. The texts stay stored even
    // when the check fails.
    Module1::TextoLocalizar = TxtGer[1]->toPlainText();
    Module1::TextoSubstituir = TxtGer[2]->toPlainText();
    erro = !busca_.TextosValidos();
}

void ProcuraTroca::Pesquisa(int modo)
{
    bool erro = false;
    ValidaTextos(erro);
    if (erro)
        return;
    leEscolhas();
    if (modo == 3)
        busca_.LocalizaProximo();
    else if (modo == 1)
        busca_.SubstituiTudo();
    devolveEscolhas();
}

void ProcuraTroca::SubstituiAtual()
{
    bool erro = false;
    ValidaTextos(erro);
    if (erro)
        return;
    leEscolhas();
    busca_.SubstituiAtual();
    devolveEscolhas();
}

void ProcuraTroca::SSRib_Click(int indice, bool value)
{
    if (!value)
        return;
    // What leaving a box or the key holder does comes before the action.
    for (int i = 1; i <= 2; ++i) {
        // A button can be run while a box still has the focus and so has had no FocusOut. Setting
        // the flag makes the leave step run for it; a box left earlier has its flag down and is
        // skipped.
        if (focusWidget() == TxtGer[i])
            editada_[i] = true;
        TxtGer_LostFocus(i);
    }
    busca_.TerminaDestaque();
    // The texts are stored by now, so the constructor finds them at the next opening.
    if (indice == 4) {
        close();
        return;
    }
    if (indice == 3)
        Pesquisa(3);
    else if (permite_ && indice == 1)
        Pesquisa(1);
    else if (permite_ && indice == 2)
        SubstituiAtual();
    botao(indice)->setValue(false);
    if (permite_ || indice == 3)
        MarcaBotao(indice);
    // The key holder's FocusOut ends the highlight, so a found cell stays highlighted until the
    // focus moves on or another button is pressed.
    guardaTeclas()->setFocus(Qt::OtherFocusReason);
}

void ProcuraTroca::TxtGer_LostFocus(int indice)
{
    // The leave step runs once per entry: when SSRib_Click or Enter has already done it, the
    // FocusOut that follows finds the flag down.
    if (!editada_[indice])
        return;
    editada_[indice] = false;
    QString t = TxtGer[indice]->toPlainText();
    // A pasted line break (CR LF, a line feed in the box) loses its first occurrence.
    if (const qsizetype p = t.indexOf(QLatin1Char('\n')); p >= 0) {
        // "ab", line feed, "cd" gives p = 2 and becomes "abcd". With a CR before the line feed,
        // removal starts one character earlier and takes both.
        const bool cr = p > 0 && t.at(p - 1) == QLatin1Char('\r');
        t.remove(cr ? p - 1 : p, cr ? 2 : 1);
    }
    (indice == 1 ? Module1::TextoLocalizar : Module1::TextoSubstituir) = t;
    // An unchanged text is not set again, which would move the cursor and clear the box's undo
    // history.
    if (t != TxtGer[indice]->toPlainText())
        TxtGer[indice]->setPlainText(t);
}

bool ProcuraTroca::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == guardaTeclas()) {
        if (e->type() == QEvent::FocusOut)
            busca_.TerminaDestaque();
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            // The codes let through go on to PadraoDialogo at the end; returning true for the
            // others stops them here.
            const int code = ui::virtualKeyCode(k->key(), k->modifiers());
            // Only the frame's keys; a bare letter is no hot letter here.
            if (code != 13 && code != 32 && code != 27 && code != 37 && code != 39 && code != 122 && code != 123)
                return true;
        }
    }
    // Events come already while the window builds its controls.
    for (int i = 1; i <= TxtGer.size(); ++i) {
        if (watched != TxtGer[i])
            continue;
        if (e->type() == QEvent::FocusIn) {
            editada_[i] = true;
            TxtGer[i]->moveCursor(QTextCursor::End);
        } else if (e->type() == QEvent::FocusOut) {
            TxtGer_LostFocus(i);
        } else if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            const int code = ui::virtualKeyCode(k->key(), k->modifiers());
            // The text is stored and the focus moved before the frame gets the Enter, so the
            // marked button acts on the current text. Returning true keeps a line break out of the
            // box.
            if (code == 13 && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
                TxtGer_LostFocus(i);
                guardaTeclas()->setFocus(Qt::OtherFocusReason);
                TeclaBotoes(13, 0);
                return true;
            }
            if (code == 27) {
                botao(4)->setValue(true);
                return true;
            }
            if (code == 122 || code == 123) {
                // Both keys do the same, as with two tabs forward and back lead to the same one.
                // In find-only use they are swallowed without effect.
                if (permite_)
                    SSRibTit_Click(AbaAtual == 1 ? 2 : 1);
                return true;
            }
        }
    }
    for (int i = 1; i <= SSRibTit.size(); ++i)
        if (watched == SSRibTit[i] && e->type() == QEvent::Leave && i != AbaAtual)
            SSRibTit[i]->setBackColor(ui::CorFaceBotao);
    return PadraoDialogo::eventFilter(watched, e);
}

// The highlight is ended before the base class closes the dialog, while the window and busca_
// still exist.
void ProcuraTroca::done(int result)
{
    busca_.TerminaDestaque();
    PadraoDialogo::done(result);
}

} // namespace formatting
