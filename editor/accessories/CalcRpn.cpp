// The calculator's window over its numbers.
#include "accessories/CalcRpn.h"

#include "accessories/Genius.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/KeyToolbar.h"
#include "ui/PictureButton.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace accessories {

namespace {

// Lays out the calculator from tables of key numbers and turns clicks, typed characters and
// shortcuts into calls on one MaquinaRpn. Keys 0 to 10 and 19 go through Digita; function keys end
// in acao, whether pressed by mouse or by Pressiona. The machine lives in Calculadora's static
// array, so closing or destroying the window leaves its numbers intact. showEvent loads the labels
// once per opening, and done undoes the global state that opening changed. Handlers that can close
// the window run inside apagamento_, which event() consults before anything else.
constexpr long FaceBotao = 0x8000000F;
constexpr long Marcado = 0x808080;

// An empty cell of the grid is told by a null face, not by tecla, because 0 is also the number of
// the digit zero.
struct Face {
    int tecla;
    const char *face;
    const char *dica;
};
// The keys of the pad, row by row.
constexpr Face Teclado[][5] = {
    {{41, "Sto", ""}, {27, "Rcl", ""}, {28, "Clx", ""}, {29, "Chs", ""}, {19, "\u2190 Back", ""}},
    {{22, "Sin", ""}, {23, "Cos", ""}, {24, "Tan", ""}, {21, "Pi", ""}, {20, "Deg", ""}},
    {{18, "Sqr", ""}, {25, "Log", ""}, {26, "Exp", ""}, {12, "Copiar", "Copiar Display (Ctrl+C)"}, {40, "Fechar", "Fechar Calculadora (Ctrl+Q)"}},
    {{7, "7", ""}, {8, "8", ""}, {9, "9", ""}, {14, "/", ""}, {0, nullptr, nullptr}},
    {{4, "4", ""}, {5, "5", ""}, {6, "6", ""}, {15, "x", ""}, {0, nullptr, nullptr}},
    {{1, "1", ""}, {2, "2", ""}, {3, "3", ""}, {16, "-", ""}, {0, nullptr, nullptr}},
    {{0, "0", ""}, {10, ".", ""}, {13, "Enter \u21b5", ""}, {17, "+", ""}, {0, nullptr, nullptr}},
};
// Position r - 1 holds register r, which ties the texts to keys 29 + r (store) and 34 + r
// (calculate). Legenda has a sixth entry for the period row, which has no such keys.
constexpr const char *Registro[] = {"Va", "Vf", "Pr", "i%", "N"};
constexpr const char *Legenda[] = {"Valor Atual do Investimento", "Valor Futuro do Investimento", "Valor da Prestação",
                                   "Taxa de Juros Percentual", "Número de Parcelas", "Periodicidade (meses ou dias)"};

// Chooses the map and the handler for a key: 10 (the point) and 19 (Back) edit the number being
// typed, so they count as digits, while 11 is already a function key.
bool ehDigito(int tecla)
{
    return (tecla >= 0 && tecla <= 10) || tecla == 19;
}

} // namespace

// Any elemento other than 1 gets machine 0. The static array makes the reference valid for the
// whole run, so the window can keep a plain pointer to it.
MaquinaRpn &Calculadora(int elemento)
{
    static MaquinaRpn maquinas[2];
    return maquinas[elemento == 1 ? 1 : 0];
}

// Builds the widgets only; the machine's values reach the labels in showEvent. The order in which
// labels join LblIgual fixes their indices.
CalcRpn::CalcRpn(int elemento, QWidget *parent)
    : QDialog(parent), elemento_(elemento), m_(&Calculadora(elemento))
{
    setObjectName(QStringLiteral("CalcRpn"));
    setWindowTitle(QStringLiteral("Calculadora RPN"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::toQColor(Module1::CorJanelas));
    setPalette(p);

    LblDisplay = new QLabel(this);
    LblDisplay->setObjectName(QStringLiteral("LblDisplay"));
    LblDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LblDisplay->setAutoFillBackground(true);
    QPalette pd = LblDisplay->palette();
    pd.setColor(QPalette::Window, QColor(0xE8, 0xF0, 0xD8));
    LblDisplay->setPalette(pd);
    QFont fd = LblDisplay->font();
    fd.setPointSize(fd.pointSize() + 6);
    fd.setBold(true);
    LblDisplay->setFont(fd);
    LblDisplay->setMinimumHeight(40);

    lblDec = new QLabel(this);
    lblDec->setToolTip(QStringLiteral("Casas Decimais"));
    lblDec->setAlignment(Qt::AlignCenter);
    lblDec->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblDec->setMinimumWidth(20);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    // The bar runs against the decimal places: value 0, at the top, is 9 places and value 9 is
    // none, so moving up adds places.
    VScroll1->setRange(0, 9);
    VScroll1->setFocusPolicy(Qt::NoFocus);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    auto *topo = new QHBoxLayout;
    topo->addWidget(LblDisplay, 1);
    topo->addWidget(lblDec);
    topo->addWidget(VScroll1);

    // Makes one button, files it in CmdNum or SSRib under its key number and wires its clicks. The
    // pad and the register rows both use it, so a number must occur only once between them.
    auto novaTecla = [this](int tecla, const QString &face, const QString &dica) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(face);
        b->setMinimumSize(48, 30);
        if (!dica.isEmpty())
            b->setToolTip(dica);
        if (ehDigito(tecla)) {
            CmdNum[tecla] = b;
            connect(b, &ui::PictureButton::Click, this, [this, b, tecla](bool v) {
                if (!v)
                    return;
                // The button is popped back up at once so that it can be pressed again; a Click
                // carrying false types nothing.
                b->setValue(false);
                Digita(tecla);
                // A mouse click may move the focus, and typed keys are only seen while txtAux_ has
                // it.
                txtAux_->setFocus();
            });
        } else {
            SSRib[tecla] = b;
            // Goes through the guard because key 40 closes this window from inside its own
            // button's signal.
            connect(b, &ui::PictureButton::Click, this,
                    [this, tecla](bool v) { apagamento_.run([&] { SSRib_Click(tecla, v); }); });
        }
        connect(b, &ui::PictureButton::MouseMove, this, [this, b] { marca(b); });
        return b;
    };

    auto *teclado = new QGridLayout;
    teclado->setSpacing(3);
    for (int l = 0; l < int(std::size(Teclado)); ++l)
        for (int c = 0; c < 5; ++c)
            if (const Face &f = Teclado[l][c]; f.face)
                teclado->addWidget(novaTecla(f.tecla, QString::fromUtf8(f.face), QString::fromUtf8(f.dica)), l, c);
    SSRib.at(28)->setForeColor(0x0000FF);

    auto *registros = new QGridLayout;
    registros->setSpacing(3);
    // The values are made in a loop of their own so that they take indices 1 to 6; the captions of
    // the next loop then take 7 to 12.
    for (int r = 1; r <= 6; ++r) {
        auto *valor = new QLabel(this);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        valor->setMinimumWidth(130);
        LblIgual.add(valor);
    }
    for (int r = 1; r <= 6; ++r) {
        auto *legenda = new QLabel(QString::fromUtf8(Legenda[r - 1]), this);
        LblIgual.add(legenda);
        registros->addWidget(legenda, r - 1, 0);
        registros->addWidget(LblIgual[r], r - 1, 2);
        if (r <= 5) {
            // Row 4, "i%", gets key 33 to store the display and key 38 to calculate the rate.
            registros->addWidget(novaTecla(29 + r, QString::fromUtf8(Registro[r - 1]),
                                           QStringLiteral("Display para %1").arg(QString::fromUtf8(Registro[r - 1]))),
                                 r - 1, 1);
            registros->addWidget(novaTecla(34 + r, QStringLiteral("?<="),
                                           QStringLiteral("Calcular %1").arg(QString::fromUtf8(Registro[r - 1]))),
                                 r - 1, 3);
        } else {
            registros->addWidget(novaTecla(11, QStringLiteral("m/d"), QStringLiteral("Alternar meses/dias")), r - 1, 1);
        }
    }
    LblIgual[6]->setText(QStringLiteral("Meses"));

    auto *corpo = new QHBoxLayout;
    corpo->addLayout(teclado);
    corpo->addSpacing(12);
    corpo->addLayout(registros);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addLayout(corpo);

    // The keyboard reaches the calculator through a focusable holder kept out of sight.
    txtAux_ = new QWidget(this);
    txtAux_->setObjectName(QStringLiteral("txtAux"));
    txtAux_->setFocusPolicy(Qt::StrongFocus);
    // Placed outside the window instead of hidden, since Qt gives no keyboard focus to a hidden
    // widget.
    txtAux_->setGeometry(-999, -999, 1, 1);
    txtAux_->installEventFilter(this);

    // SSTB_ToolClick tells these tools apart by the last character of the name, so it must stay
    // unique.
    SSTB = new ui::KeyToolbar(this);
    SSTB->addTool(QStringLiteral("ID_F1"), QKeySequence(Qt::Key_F1));
    SSTB->addTool(QStringLiteral("ID_Q"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    SSTB->addTool(QStringLiteral("ID_G"), QKeySequence(Qt::CTRL | Qt::Key_G));
    SSTB->addTool(QStringLiteral("ID_C"), QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(SSTB, &ui::KeyToolbar::toolClick, this,
            [this](const QString &id) { apagamento_.run([&] { SSTB_ToolClick(id); }); });
}

QString CalcRpn::display() const
{
    return LblDisplay->text();
}

QString CalcRpn::registro(int indice) const
{
    return LblIgual[indice]->text();
}

void CalcRpn::showEvent(QShowEvent *event)
{
    // A window can be shown again without having been closed; aberta_ keeps that from resetting
    // the modes and saving the topic a second time.
    if (!aberta_) {
        // The load step: the topic in force kept; 0 places become 2; the captions as designed.
        aberta_ = true;
        topicoSalvo_ = Module1::TopicoAuxilio;
        if (m_->CasasDecimais == 0)
            m_->CasasDecimais = 2;
        // The modes restart at months and degrees on each opening, while the registers keep their
        // values.
        m_->Dias = false;
        m_->Graus = true;
        LblIgual[6]->setText(QStringLiteral("Meses"));
        SSRib.at(20)->setCaption(QStringLiteral("Deg"));
        lblDec->setText(QString::number(m_->CasasDecimais));
        // Without the blocker setValue would call VScroll1_Change and write back the places just
        // read. With 2 places the bar stands at 7.
        const QSignalBlocker b(VScroll1);
        VScroll1->setValue(9 - m_->CasasDecimais);
        MostraDisplay();
        for (int r = 1; r <= 5; ++r)
            MostraRegistro(r);
        txtAux_->setFocus();
    }
    QDialog::showEvent(event);
}

bool CalcRpn::event(QEvent *e)
{
    // Must come first: an event the guard postpones goes no further.
    if (apagamento_.postpones(e))
        return true;
    // Refreshes the registers and claims the help topic whenever the window comes to the front.
    // Before loading and after closing, aberta_ is false and the saved topic is left alone.
    if (e->type() == QEvent::WindowActivate && aberta_) {
        for (int r = 1; r <= 5; ++r)
            MostraRegistro(r);
        Module1::TopicoAuxilio = 14;
    }
    return QDialog::event(e);
}

// Closing by key, by shortcut or by the title bar ends here. aberta_ is cleared first, so a second
// call does not restore the topic again.
void CalcRpn::done(int result)
{
    if (aberta_) {
        aberta_ = false;
        Module1::TopicoAuxilio = topicoSalvo_;
        if (elemento_ == 1)
            Module1::CalculadoraAberta = false;
        else
            Module1::CalculadoraMenuAberta = false;
    }
    QDialog::done(result);
    // Only after the base class has hidden the dialog can the focus go back to the active form.
    Module1::FocaFormAtivo();
}

void CalcRpn::Digita(int tecla)
{
    // A refused key only beeps; the display is rewritten in both cases.
    if (!m_->Digita(tecla))
        ui::Beep(800, 100);
    MostraDisplay();
}

void CalcRpn::MostraDisplay()
{
    LblDisplay->setText(m_->TextoDisplay() + QLatin1Char(' '));
}

void CalcRpn::MostraRegistro(int registro)
{
    LblIgual[registro]->setText(m_->TextoRegistro(registro) + QLatin1Char(' '));
}

void CalcRpn::Pressiona(int tecla)
{
    // Numbers without a function button, such as 19, are ignored; at() alone would throw for them.
    if (SSRib.count(tecla))
        SSRib.at(tecla)->setValue(true);
}

void CalcRpn::SSRib_Click(int indice, bool value)
{
    if (!value)
        return;
    // Released before the action, because key 40 closes the window.
    SSRib.at(indice)->setValue(false);
    acao(indice);
    if (indice != 40)
        MostraDisplay();
}

void CalcRpn::acao(int tecla)
{
    switch (tecla) {
    case 12: {
        // Copies the machine's number, not the label's text, which ends in a space. ValorCopiado
        // and UltimaCopia record the same copy inside the program.
        const QString texto = TextoSimples(m_->ValorDisplay);
        QClipboard *area = QApplication::clipboard();
        area->clear();
        area->setText(texto);
        Module1::ValorCopiado = m_->ValorDisplay;
        Module1::UltimaCopia = Module1::Copia::Calculadora;
        return;
    }
    case 20:
        m_->Tecla(20);
        SSRib.at(20)->setCaption(m_->Graus ? QStringLiteral("Deg") : QStringLiteral("Rad"));
        return;
    case 40:
        close();
        return;
    default: break;
    }
    const Falha falha = m_->Tecla(tecla);
    if (tecla == 11)
        LblIgual[6]->setText(m_->Dias ? QStringLiteral("Dias") : QStringLiteral("Meses"));
    // Storing changes one register: key 32 rewrites label 3.
    if (tecla >= 30 && tecla <= 34)
        MostraRegistro(tecla - 29);
    // After a failed calculation the label is rewritten only if the register is now 0; otherwise
    // it keeps its text. Key 38 concerns register 4.
    if (tecla >= 35 && tecla <= 39 && (!falha || m_->Registros[tecla - 34] == 0))
        MostraRegistro(tecla - 34);
    if (falha.mensagem == 2)
        Module1::ExibeMensagem(2, QStringLiteral("Erro Número: ") + falha.descricao);
    else if (falha)
        Module1::ExibeMensagem(1);
}

void CalcRpn::marca(QWidget *botao)
{
    // Mouse moves arrive in a stream, so a repeat on the same button stops here. The mark stays
    // until another button gets the mouse.
    if (botao == marcada_)
        return;
    if (auto *b = qobject_cast<ui::PictureButton *>(marcada_))
        b->setBackColor(FaceBotao);
    if (auto *b = qobject_cast<ui::PictureButton *>(botao))
        b->setBackColor(Marcado);
    marcada_ = botao;
}

void CalcRpn::VScroll1_Change()
{
    m_->CasasDecimais = 9 - VScroll1->value();
    lblDec->setText(QString::number(m_->CasasDecimais));
    MostraDisplay();
}

bool CalcRpn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtAux_ && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        apagamento_.run([&] { TeclaDigitada(k->key(), k->modifiers(), k->text()); });
        // Every key press is consumed, so QDialog's own handling of Escape and Enter never runs
        // for the holder.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CalcRpn::TeclaDigitada(int key, Qt::KeyboardModifiers modificadores, const QString &texto)
{
    // The mask drops the keypad flag, so Enter on the numeric pad still counts as unmodified.
    const Qt::KeyboardModifiers mods = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: Pressiona(13); return;
        case Qt::Key_Escape: Pressiona(40); return;
        // Down takes one place away and wraps: from 0 places (value 9) it goes to 9 places (value
        // 0). Up does the reverse.
        case Qt::Key_Down: VScroll1->setValue(VScroll1->value() == 9 ? 0 : VScroll1->value() + 1); return;
        case Qt::Key_Up: VScroll1->setValue(VScroll1->value() == 0 ? 9 : VScroll1->value() - 1); return;
        default: break;
        }
    }
    // Ctrl and Alt combinations must not type: Ctrl+C is the copy shortcut, while plain C is Clx.
    if (mods & (Qt::ControlModifier | Qt::AltModifier))
        return;
    if (key == Qt::Key_Backspace) {
        Digita(19);
        return;
    }
    if (texto.isEmpty())
        return;
    const QChar c = texto.at(0).toUpper();
    if (c == u',' || c == u'.') {
        Digita(10);
        return;
    }
    if (c >= u'0' && c <= u'9') {
        Digita(c.unicode() - u'0');
        return;
    }
    // C and S belong to Clx and Sto, so Cos answers to O and Sin to I. The letters are compared in
    // upper case, whatever was typed.
    static const std::pair<char16_t, int> mapa[] = {
        {u'*', 15}, {u'+', 17}, {u'-', 16}, {u'/', 14}, {u'C', 28}, {u'D', 20}, {u'E', 26}, {u'H', 29}, {u'I', 22},
        {u'L', 25}, {u'O', 23}, {u'P', 21}, {u'Q', 18}, {u'R', 27}, {u'S', 41}, {u'T', 24},
    };
    for (const auto &[letra, tecla] : mapa)
        if (c == letra) {
            Pressiona(tecla);
            return;
        }
}

void CalcRpn::SSTB_ToolClick(const QString &tool)
{
    if (tool.isEmpty())
        return;
    switch (tool.back().unicode()) {
    case u'1': Module1::AbreAuxilio(); break;
    case u'G': {
        Genius jogo(nullptr);
        jogo.exec();
        break;
    }
    case u'Q': Pressiona(40); break;
    // Calls the action directly, so no button is pressed and the display is not rewritten.
    case u'C': acao(12); break;
    default: break;
    }
}

} // namespace accessories
