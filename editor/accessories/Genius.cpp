// The memory game.
#include "accessories/Genius.h"

#include "ui/Beep.h"
#include "ui/KeyToolbar.h"
#include "ui/PictureButton.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QVBoxLayout>

namespace accessories {

namespace {

// Runs the game as a small state machine on EstadoJogo: 0 at rest, 1 while the computer plays, 2
// while the player answers. Joga fixes the level and calls JogadaComputador, which adds a colour,
// plays the whole sequence and hands over through VezJogador. Clicks and arrow keys then go to
// JogadaJogador, which compares them with Sequencia and leads to another JogadaComputador or to
// fimDeJogo. FocoJogo is a second gate tied to the keyboard focus: 1 (Picture1) lets moves in, 2
// (Picture2) holds them back. Lights and pauses run inside these calls, not from timers.
constexpr long FaceBotao = 0x8000000F;
constexpr long Marcado = 0x808080;
// &H00BBGGRR of the base and lit colours of buttons 1 to 4.
constexpr long Base[] = {0, 0x008000, 0x000080, 0x800000, 0x008080};
constexpr long Aceso[] = {0, 0x00FF00, 0x0000FF, 0xFF0000, 0x00FFFF};
constexpr const char *Seta[] = {"", "\u25B2", "\u25B6", "\u25BC", "\u25C0"};

// Only differences between two readings are used, so it does not matter that the fallback clock
// starts at the first call.
double agora()
{
    if (RelogioGenius)
        return RelogioGenius();
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.nsecsElapsed() / 1e9;
}

QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

Genius::Genius(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Genius"));
    setWindowTitle(QStringLiteral("Genius"));

    // The board: a black disc holding the four colour buttons in a cross.
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFocusPolicy(Qt::StrongFocus);
    Picture2->setAutoFillBackground(true);
    Picture2->setStyleSheet(QStringLiteral("#Picture2 { background: black; border-radius: 110px; }"));
    Picture2->setFixedSize(220, 220);
    auto *cruz = new QGridLayout(Picture2);
    cruz->setContentsMargins(20, 20, 20, 20);
    // Each point is read as (row, column), not (x, y): button 1 goes to row 0, column 1 (top), 2
    // to the right, 3 to the bottom and 4 to the left, matching the arrows in Seta. Entry 0 is a
    // filler, so that the index is the button number.
    const QPoint lugar[] = {{}, {0, 1}, {1, 2}, {2, 1}, {1, 0}};
    for (int c = 1; c <= 4; ++c) {
        auto *b = new ui::PictureButton(Picture2);
        b->setCaption(QString::fromUtf8(Seta[c]));
        b->setBackColor(Base[c]);
        b->setForeColor(0xFFFFFF);
        b->setFixedSize(56, 56);
        b->setFocusPolicy(Qt::NoFocus);
        SSRibbon1.add(b);
        cruz->addWidget(b, lugar[c].x(), lugar[c].y());
        // A press counts only when v is true. The button is released at once so that it can be
        // pressed again, and the early return ignores any Click that carries false. Outside the
        // player's turn the button still pops back, but FocoJogo keeps the move from being played.
        connect(b, &ui::PictureButton::Click, this, [this, b, c](bool v) {
            if (!v)
                return;
            b->setValue(false);
            if (FocoJogo == 1)
                JogadaJogador(c);
        });
    }

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    // Picture1 only holds the keyboard focus during the player's turn. It sits above the visible
    // area instead of being hidden, because a hidden widget cannot take the focus.
    Picture1->setGeometry(0, -999, 1, 1);
    // A press on a colour button leaves the focus where it is: it would otherwise pass to the
    // board under it, whose focus ends the player's turn for the mouse before the click comes.
    for (int c = 1; c <= 4; ++c)
        SSRibbon1[c]->setFocusProxy(Picture1);
    Picture1->installEventFilter(this);
    Picture2->installEventFilter(this);

    Label1 = new QLabel(QStringLiteral("06"), this);
    Label2 = new QLabel(QStringLiteral("00"), this);
    Label3 = new QLabel(QStringLiteral("Vamos Jogar ?"), this);
    for (QLabel *l : {Label1, Label2}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(32);
    }
    Label3->setAlignment(Qt::AlignCenter);
    QFont f = Label3->font();
    f.setBold(true);
    Label3->setFont(f);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setRange(0, 23);
    // Set before the signal is connected, so VScroll1_Change does not run here; the "06" written
    // in Label1 has to match it (25 - 19 = 6).
    VScroll1->setValue(19);
    VScroll1->setFocusPolicy(Qt::NoFocus);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    const char *faces[] = {"\u2714 &Jogar", "\u2716 &Fechar"};
    for (int i = 1; i <= 2; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(faces[i - 1]));
        b->setMinimumSize(90, 32);
        Cmd1.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, b, i](bool v) {
            if (!v)
                return;
            b->setValue(false);
            if (i == 1)
                Joga();
            else
                close();
        });
        // The button last passed over by the mouse becomes marcado_, the one that Enter and Space
        // press in eventFilter.
        connect(b, &ui::PictureButton::MouseMove, this, [this, i] {
            if (i == marcado_)
                return;
            Cmd1[marcado_]->setBackColor(FaceBotao);
            Cmd1[i]->setBackColor(Marcado);
            marcado_ = i;
        });
    }

    auto *nivel = new QHBoxLayout;
    nivel->addWidget(new QLabel(QStringLiteral("Nível"), this));
    nivel->addWidget(Label1);
    nivel->addWidget(VScroll1);
    nivel->addStretch();
    nivel->addWidget(new QLabel(QStringLiteral("Rodada"), this));
    nivel->addWidget(Label2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(Cmd1[1]);
    botoes->addWidget(Cmd1[2]);
    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(Picture2, 0, Qt::AlignHCenter);
    tudo->addWidget(Label3);
    tudo->addLayout(nivel);
    tudo->addLayout(botoes);

    SSTB = new ui::KeyToolbar(this);
    SSTB->addTool(QStringLiteral("ID_F1"), QKeySequence(Qt::Key_F1));
    SSTB->addTool(QStringLiteral("ID_J"), QKeySequence(Qt::CTRL | Qt::Key_J));
    SSTB->addTool(QStringLiteral("ID_F"), QKeySequence(Qt::CTRL | Qt::Key_F));
    // ID_F1 has to be tested first: its fourth character is also F, and the general branch would
    // take it for the close key. For ID_J the fourth character is J, which TeclaAtalho maps to
    // button 1.
    connect(SSTB, &ui::KeyToolbar::toolClick, this, [this](const QString &tool) {
        if (tool == QStringLiteral("ID_F1"))
            Module1::AbreAuxilio();
        else if (tool.size() >= 4)
            TeclaAtalho(tool.at(3).unicode());
    });

    // The caller's help topic is kept and put back in done(), so F1 opens topic 32, the game's own
    // page, only while the dialog exists.
    topicoSalvo_ = Module1::TopicoAuxilio;
    Module1::TopicoAuxilio = 32;
}

QString Genius::status() const
{
    return Label3->text();
}

QString Genius::nivel() const
{
    return Label1->text();
}

void Genius::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing moves the focus to the board; later ones leave focus and FocoJogo
    // alone.
    if (primeira_) {
        primeira_ = false;
        Picture2->setFocus();
        FocoJogo = 2;
    }
}

// Resetting EstadoJogo also stops a game that is closed between turns: JogadaComputador then finds
// 0 instead of 1 and returns without playing.
void Genius::done(int result)
{
    Module1::TopicoAuxilio = topicoSalvo_;
    Rodada = NivelAlvo = EstadoJogo = Posicao = 0;
    Sequencia.fill(0);
    QDialog::done(result);
}

void Genius::mostraStatus(const QString &texto)
{
    Label3->setText(texto);
    Label3->repaint();
}

void Genius::Espera(double segundos)
{
    // The pause keeps the window painted; the player's presses wait for his turn.
    const double inicio = agora();
    // The loop ends only when agora() moves on, so a RelogioGenius that returns a constant would
    // hang here.
    while (agora() - inicio <= segundos)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
}

void Genius::acende(int cor, int ms)
{
    // Both repaints draw immediately; an ordinary update would wait for the event loop, and the
    // flash could be lost. The tone rises by 65 for each button: 500, 565, 630 and 695.
    SSRibbon1[cor]->setBackColor(Aceso[cor]);
    SSRibbon1[cor]->repaint();
    ui::Beep(cor * 65 + 435, ms);
    SSRibbon1[cor]->setBackColor(Base[cor]);
    SSRibbon1[cor]->repaint();
}

void Genius::Joga()
{
    // The play button is disabled for the whole game, so this also keeps a second game from
    // starting inside the first.
    if (!Cmd1[1]->isEnabled())
        return;
    mostraStatus(QStringLiteral("Computador Joga"));
    VScroll1->setEnabled(false);
    Cmd1[1]->setEnabled(false);
    Rodada = 0;
    EstadoJogo = 1;
    // The level is read once, after the scroll bar is disabled, so it cannot change in mid-game.
    NivelAlvo = Label1->text().toInt();
    QApplication::processEvents();
    Espera(0.7);
    JogadaComputador();
}

void Genius::JogadaComputador()
{
    if (EstadoJogo != 1)
        return;
    Picture2->setFocus();
    FocoJogo = 2;
    ++Rodada;
    Label2->setText(doisDigitos(Rodada));
    Label2->repaint();
    // Sequencia has 51 places and place 0 is unused, so rounds index it directly; qMin keeps the
    // index inside the array. bounded(4) gives 0 to 3, hence the 1 added.
    Sequencia[std::size_t(qMin(Rodada, 50))] =
        SorteioGenius ? SorteioGenius() : int(QRandomGenerator::global()->bounded(4)) + 1;
    for (int i = 1; i <= qMin(Rodada, 50); ++i) {
        acende(Sequencia[std::size_t(i)], 250);
        // The gap between colours shrinks as the sequence grows: 0.25 s up to round 5, 0.15 s up
        // to round 10, then 0.1 s.
        Espera(Rodada <= 5 ? 0.25 : Rodada <= 10 ? 0.15 : 0.1);
    }
    EstadoJogo = 2;
    Picture1->setFocus();
    // FocoJogo is also set by hand beside each setFocus, because no FocusIn event arrives when the
    // widget already has the focus or the window is not active.
    FocoJogo = 1;
    VezJogador();
}

void Genius::VezJogador()
{
    if (EstadoJogo != 2)
        return;
    Posicao = 0;
    mostraStatus(QStringLiteral("Você Joga..."));
}

// Blocks further moves and makes the level and play buttons usable again. The level is appended to
// the text, as in "Perdeu Nível 06"; EstadoJogo is left to the caller, which clears it after the
// closing lights.
void Genius::fimDeJogo(const QString &texto)
{
    Picture2->setFocus();
    FocoJogo = 2;
    mostraStatus(texto + Label1->text());
    VScroll1->setEnabled(true);
    Cmd1[1]->setEnabled(true);
}

void Genius::JogadaJogador(int cor)
{
    if (EstadoJogo != 2 || cor < 1 || cor > 4)
        return;
    ++Posicao;
    const int devida = Sequencia[std::size_t(qMin(Posicao, 50))];
    if (cor != devida) {
        fimDeJogo(QStringLiteral("Perdeu Nível "));
        acende(devida, 1250);
        EstadoJogo = 0;
        return;
    }
    acende(cor, 250);
    // This test must come before the one against Rodada: in the last round both are true, and the
    // other branch would start a round beyond the level.
    if (Posicao == NivelAlvo) {
        Picture2->setFocus();
        FocoJogo = 2;
        Espera(1);
        fimDeJogo(QStringLiteral("Ganhou Nível "));
        for (int volta = 0; volta < 3; ++volta)
            for (int k = 1; k <= 4; ++k) {
                // Goes round the board starting after the winning colour and ending on it: for cor
                // 2 the order is 3, 4, 1, 2.
                acende((cor + k - 1) % 4 + 1, 100);
                Espera(0.05);
            }
        acende(cor, 400);
        EstadoJogo = 0;
        return;
    }
    if (Posicao == Rodada) {
        Picture2->setFocus();
        FocoJogo = 2;
        mostraStatus(QStringLiteral("Computador Joga"));
        Espera(1);
        EstadoJogo = 1;
        // Presses held back by Espera are delivered here, while FocoJogo is 2 and EstadoJogo is 1,
        // so they are not taken as moves of the next round.
        QApplication::processEvents();
        JogadaComputador();
    }
}

void Genius::TeclaAtalho(int keyCode)
{
    const int i = keyCode == 'J' ? 1 : keyCode == 'F' ? 2 : 0;
    if (!i)
        return;
    // The frame's hot letter: the button flashes with two hot-key beeps, then is pressed.
    if (!Module1::Opcionais[7]) {
        ui::Beep(Module1::BeepFrequencia[5], Module1::BeepDuracao[5]);
        ui::Beep(Module1::BeepFrequencia[5], Module1::BeepDuracao[5]);
    }
    if (Cmd1[i]->isEnabled())
        Cmd1[i]->setValue(true);
}

void Genius::VScroll1_Change()
{
    // The bar runs backwards, so that up means harder: value 0 is level 25 and value 23 is level
    // 2.
    int nivelEscolhido = 25 - VScroll1->value();
    if (nivelEscolhido < 3) {
        nivelEscolhido = 2;
        const QSignalBlocker b(VScroll1);
        VScroll1->setValue(23);
    }
    Label1->setText(doisDigitos(nivelEscolhido));
}

bool Genius::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1 && event->type() == QEvent::FocusIn)
        FocoJogo = 1;
    if (watched == Picture2 && event->type() == QEvent::FocusIn)
        FocoJogo = 2;
    if ((watched == Picture1 || watched == Picture2) && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Ctrl combinations are passed on, so that the Ctrl+J and Ctrl+F shortcuts are not
        // mistaken for the plain letters.
        if (k->modifiers() & Qt::ControlModifier)
            return false;
        switch (k->key()) {
        case Qt::Key_J:
            if (Cmd1[1]->isEnabled())
                Cmd1[1]->setValue(true);
            return true;
        case Qt::Key_F:
            if (Cmd1[2]->isEnabled())
                Cmd1[2]->setValue(true);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (Cmd1[marcado_]->isEnabled())
                Cmd1[marcado_]->setValue(true);
            return true;
        case Qt::Key_Escape: close(); return true;
        default: break;
        }
        if (watched == Picture1 && FocoJogo == 1) {
            const int cor = k->key() == Qt::Key_Up ? 1 : k->key() == Qt::Key_Right ? 2 : k->key() == Qt::Key_Down ? 3
                          : k->key() == Qt::Key_Left ? 4 : 0;
            if (cor) {
                JogadaJogador(cor);
                QApplication::processEvents();
            }
        }
        // Other keys are consumed too, so an arrow pressed out of turn does not move the focus
        // between widgets.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace accessories
