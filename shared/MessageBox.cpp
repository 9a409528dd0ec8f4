// The message box window and its call. Every measure below is in twips, as the window was
// designed; ui::twipsToPixels converts at the edge.
#include "shared/MessageBox.h"

#include "shared/MessageArt.h"
#include "shared/TeclasMarca.h"
#include "ui/Beep.h"
#include "ui/CaixaTexto.h"
#include "ui/Colors.h"
#include "ui/KeyToolbar.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <cmath>

namespace shared {

namespace {

// The bar is 6330 wide and starts at 60, which leaves the same 60 free on its right: 60 + 6330 +
// 60 = 6450.
constexpr int LarguraCliente = 6450;
constexpr int LarguraBarra = 6330;
constexpr int LarguraBotao = 1335;
constexpr int AlturaBotao = 465;
constexpr int IntervaloBotoes = 60;

// The button number, 1 to 4, indexes these tables, SSRib and the glyphs alike; entry 0 is a
// filler. In LetrasAtalho a letter's place plus 1 is the button number, so the three must keep the
// same order.
const char *const LegendaBotao[5] = {"", "&Ok", "&Sim", "&Não", "&Cancelar"};
constexpr qint16 RespostaBotao[5] = {0, RespostaOk, RespostaSim, RespostaNao, RespostaCancelar};
const QString LetrasAtalho = QStringLiteral("OSNC");

// Used when the host supplies no values of its own. Slots 1 to 4 belong to the message kinds I, !,
// ? and X, slot 5 to the blink of a shortcut key.
constexpr int FrequenciaPadrao[6] = {0, 200, 300, 400, 500, 200};
constexpr int DuracaoPadrao[6] = {0, 200, 200, 200, 200, 100};

// The window's keys in the codes its handlers compare (the original platform's key codes);
// letters and digits keep their character code, keys without one give 0.
int codigoTecla(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_F11: return 122;
    case Qt::Key_F12: return 123;
    default: break;
    }
    const int k = e->key();
    // Qt numbers its non-character keys from 0x01000000 up, so this range lets characters through
    // and drops the likes of Tab and Shift. Key_S gives 83.
    if (k > 32 && k < 0xFFFF)
        return QChar(k).toUpper().unicode();
    return 0;
}

bool semModificadores(const QKeyEvent *e)
{
    // The keypad modifier is not tested, so Enter on the numeric keypad counts as a plain key.
    return (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

} // namespace

// The input line `Text1`: a multi-line box, or a one-line box that masks what is typed.
class LinhaEntrada : public QWidget {
public:
    explicit LinhaEntrada(QWidget *parent) : QWidget(parent)
    {
        texto_ = new ui::CaixaTexto(this);
        texto_->limite = 90;
        texto_->setObjectName(QStringLiteral("Text1Texto"));
        // Tab leaves the multi-line box instead of being typed into the text.
        texto_->setTabChangesFocus(true);
        texto_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        texto_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        texto_->document()->setDocumentMargin(2);
        senha_ = new QLineEdit(this);
        senha_->setObjectName(QStringLiteral("Text1Senha"));
        senha_->setEchoMode(QLineEdit::Password);
        senha_->hide();
        const QFont f = ui::fontPoints(QStringLiteral("Arial"), 9, true);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, ui::toQColor(ui::CorFaceBotao));
        for (QWidget *w : {static_cast<QWidget *>(texto_), static_cast<QWidget *>(senha_)}) {
            w->setFont(f);
            w->setPalette(pal);
        }
        setFocusProxy(texto_);
    }

    // Picks which of the two stacked editors is shown. The focus proxy must change with it, or
    // Text1->setFocus() would go to the hidden one.
    void setMascarada(bool mascarada)
    {
        mascarada_ = mascarada;
        texto_->setVisible(!mascarada);
        senha_->setVisible(mascarada);
        setFocusProxy(editor());
    }
    void setLimite(int limite)
    {
        texto_->limite = limite;
        senha_->setMaxLength(limite);
    }
    // Both editors get the text, so the choice of editor does not matter here. Set the limit
    // first: the password line cuts the text to its maximum length.
    void setTexto(const QString &t)
    {
        texto_->setPlainText(t);
        senha_->setText(t);
    }
    QString texto() const { return mascarada_ ? senha_->text() : texto_->toPlainText(); }
    void selecionaTudo()
    {
        if (mascarada_)
            senha_->selectAll();
        else
            texto_->selectAll();
    }
    QWidget *editor() const { return mascarada_ ? static_cast<QWidget *>(senha_) : texto_; }
    QList<QWidget *> editores() const { return {texto_, senha_}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        texto_->setGeometry(rect());
        senha_->setGeometry(rect());
    }

private:
    ui::CaixaTexto *texto_;
    QLineEdit *senha_;
    bool mascarada_ = false;
};

// Passes the request to the window through the host's variables, runs it modally and returns the
// answer the window left in MsgResposta. The variables must be filled before the window is built,
// because its constructor already reads them.
qint16 ExibeMensagem(const MensagemHost &host, qint32 numero, const QString &textoExtra, qint16 opcao,
                     QString &textoEntrada)
{
    Q_ASSERT(host.catalogo && host.MsgNumero && host.MsgExtra && host.MsgOpcao && host.MsgEntrada &&
             host.MsgResposta && host.SelecionaTexto);
    *host.MsgNumero = numero;
    // Without a text and with opcao below 1, MsgOpcao and MsgEntrada keep what the host had in
    // them, and the caller's text is left untouched afterwards.
    const bool pedeEntrada = !textoEntrada.isEmpty() || opcao >= 1;
    if (pedeEntrada) {
        *host.MsgOpcao = opcao;
        *host.MsgEntrada = textoEntrada;
    }
    *host.MsgExtra = textoExtra;
    {
        // The block destroys the window before its answer is read.
        MsgKeya janela(host);
        janela.exec();
    }
    // The caller's text changes just on Ok or Sim; after Não, Cancelar or a closed window it stays
    // as it was passed in.
    if (pedeEntrada && (*host.MsgResposta == RespostaOk || *host.MsgResposta == RespostaSim))
        textoEntrada = *host.MsgEntrada;
    return *host.MsgResposta;
}

// Builds the controls once in their neutral state, then lets Form_Load fit them to the message.
// Form_Load has to come last, as it moves, fills and shows controls made here.
MsgKeya::MsgKeya(const MensagemHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      host_(host)
{
    setObjectName(QStringLiteral("MsgKeya"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignCenter);
    // A label takes no focus by default. The two pictures need it because the focus travels
    // through them to the input line, and the bar receives the keys when there is none.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->setGeometry(ui::twipsRect(150, 180, 675, 675));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(ui::fontPoints(QStringLiteral("Arial"), 9, true));
    Label1->setTextFormat(Qt::PlainText);
    // Designed 5490 wide; it runs on to the window's edge so that the two longest first lines
    // (messages 3 and 40), a few pixels wider in the substitute font, are not cut.
    Label1->setGeometry(ui::twipsRect(900, 390, LarguraCliente - 900, 255));

    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(ui::fontPoints(QStringLiteral("Arial"), 8.25));
    Text2->setFrameShape(QFrame::NoFrame);
    Text2->setReadOnly(true);
    // Without focus the read-only text cannot take the keys away from the bar or the input line.
    Text2->setFocusPolicy(Qt::NoFocus);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->document()->setDocumentMargin(1);
    Text2->setPalette(pal);
    Text2->viewport()->setAutoFillBackground(false);
    Text2->setGeometry(ui::twipsRect(810, 720, 5580, 435));

    Text1 = new LinhaEntrada(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();

    Picture3 = new QLabel(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setFocusPolicy(Qt::StrongFocus);
    // The band is drawn at 422 x 47 and stretched to whatever pixel size the bar gets from its
    // twips.
    Picture3->setScaledContents(true);

    for (int i = 1; i <= 4; ++i) {
        auto *b = new ui::PictureButton(Picture3);
        b->setObjectName(QStringLiteral("SSRib%1").arg(i));
        b->setCaption(QString::fromUtf8(LegendaBotao[i]));
        b->setPicture(arte::glifo(i));
        b->setFont(ui::fontPoints(QStringLiteral("Arial"), 8.25, true));
        b->hide();
        SSRib.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, i](bool value) { SSRib_Click(i, value); });
        connect(b, &ui::PictureButton::MouseMove, this, [this, i] { SSRib_MouseMove(i); });
    }

    SSTB = new ui::KeyToolbar(this);
    // Alt with a letter works even while the input line has the focus, where a bare letter is
    // text. The four tools exist for each message; TeclaAtalho drops those whose button is not
    // shown.
    for (const QChar letter : LetrasAtalho)
        SSTB->addTool(QStringLiteral("ID_") + letter, QKeySequence(Qt::ALT | Qt::Key(letter.unicode())));
    connect(SSTB, &ui::KeyToolbar::toolClick, this, &MsgKeya::SSTB_ToolClick);

    // Initial state of every showing: information look, no button, input line hidden.
    Picture1->setPixmap(arte::icone(arte::Tipo::Informacao));
    Picture3->setPixmap(arte::faixa(arte::Tipo::Informacao));

    for (QObject *o : {static_cast<QObject *>(Picture1), static_cast<QObject *>(Picture3)})
        o->installEventFilter(this);
    // The filter goes on the inner editors, not on Text1, because the focus proxy hands them the
    // focus and the keys.
    for (QWidget *w : Text1->editores())
        w->installEventFilter(this);
    setTabOrder(Picture1, Picture3);
    setTabOrder(Picture3, Text1);

    Form_Load();
}

MsgKeya::~MsgKeya() = default;

QString MsgKeya::textoEntrada() const
{
    return Text1->texto();
}

bool MsgKeya::opcional(int n) const
{
    // Without a host function the answer is false, which leaves the sounds on: a true option
    // silences its beep.
    return host_.Opcionais && host_.Opcionais(n);
}

// Frequency and duration fall back to the defaults separately, so a host may supply just one of
// them. The slot must be 1 to 5, since it indexes the default tables unchecked.
void MsgKeya::beep(int slot)
{
    const int f = host_.BeepFrequencia ? host_.BeepFrequencia(slot) : FrequenciaPadrao[slot];
    const int d = host_.BeepDuracao ? host_.BeepDuracao(slot) : DuracaoPadrao[slot];
    ui::Beep(f, d);
}

// Turns the message number into a finished window: finds the catalogue line, chooses buttons,
// height and input line, then composes the texts. It also presets the answer to Cancelar, so a
// window closed without a button counts as cancelled.
void MsgKeya::Form_Load()
{
    PrimeiraVez = true;
    *host_.SelecionaTexto = true;
    // Top of the bar and height of the window, in twips. They grow together, so the room below the
    // bar's top stays 1200: 2430 - 1230, 2970 - 1770 with an input line, 3210 - 2010 with a tall
    // one.
    TopoBarra = 1230;
    AlturaJanela = 2430;

    const bool editor = host_.programa == Programa::Editor;
    const qint32 numero = *host_.MsgNumero;
    QString titulo, linha1, linha2;
    bool entrada = false;
    const LinhaCatalogo *linha = host_.catalogo->linha(numero);
    QuantidadeBotoes = 0;
    OrdemBotoes.clear();
    // A line without first text counts as missing, like a number the catalogue does not know.
    if (!linha || linha->linha1.isEmpty()) {
        montaInexistente();
        titulo = QStringLiteral("ATENÇÃO");
        linha1 = QStringLiteral("Este número de mensagem não existe!!!");
        linha2 = QStringLiteral("Número da Mensagem = ") + QString::number(numero);
    } else {
        TipoMensagem = linha->tipo.toUpper();
        titulo = linha->titulo;
        linha1 = linha->linha1;
        linha2 = linha->linha2;
        entrada = linha->entrada;
        if (entrada) {
            TopoBarra = 1770;
            AlturaJanela = 2970;
            const qint16 opcao = *host_.MsgOpcao;
            // An option of 1 to 89 is the maximum length; other values mean 90. So 25 gives a
            // limit of 25 and the low box, 40 the tall box, and 0 a limit of 90 with the tall box.
            LimiteEntrada = (opcao >= 1 && opcao <= 89) ? opcao : 90;
            if (LimiteEntrada > 30) {
                TopoBarra = 2010;
                AlturaJanela = 3210;
                AlturaEntrada = 585;
            }
            Text1->setMascarada(editor && numero == MensagemSenhaExcel);
            Text1->setLimite(LimiteEntrada);
            Text1->setTexto(*host_.MsgEntrada);
            Text1->show();
        }
        const bool flags[5] = {false, linha->ok, linha->sim, linha->nao, linha->cancelar};
        // While the editor is closing down, the Cancelar button is left out even if the catalogue
        // asks for it.
        const bool encerrando = editor && host_.Encerrando && host_.Encerrando();
        for (int b = 1; b <= 4 && QuantidadeBotoes < 4; ++b) {
            if (!flags[b] || (b == 4 && encerrando))
                continue;
            // OrdemBotoes maps a place in the row to a button number: with Sim, Não and Cancelar
            // it is {2, 3, 4}, and place 1 is button 2. The mark and the arrow keys count in
            // places, clicks and answers in button numbers.
            OrdemBotoes.append(b);
            ++QuantidadeBotoes;
        }
        dispoeBotoes();
    }
    aplicaGeometria();

    // The caller's extra text replaces the catalogue's second line. For an unknown number
    // montaInexistente has emptied it, so the line that shows the number survives.
    if (!host_.MsgExtra->isEmpty())
        linha2 = *host_.MsgExtra;
    if (entrada && linha2.isEmpty()) {
        linha2 = QStringLiteral("Texto: tamanho máximo de ") + QString::number(LimiteEntrada) +
                 QStringLiteral(" caracteres");
        if (editor && (numero == 42 || numero == 43))
            linha2 += QStringLiteral(" - aceita /fbN e /Fz\"NN\"");
    }

    arte::Tipo look = arte::Tipo::Informacao;
    if (TipoMensagem == QLatin1String("?"))
        look = arte::Tipo::Pergunta;
    else if (TipoMensagem == QLatin1String("!"))
        look = arte::Tipo::Aviso;
    else if (TipoMensagem == QLatin1String("X"))
        look = arte::Tipo::Erro;
    // The information pictures are already in place from the constructor. The kind was put in
    // upper case when read, so a catalogue "x" is an error too.
    if (look != arte::Tipo::Informacao) {
        Picture1->setPixmap(arte::icone(look));
        Picture3->setPixmap(arte::faixa(look));
    }

    // Puts the folder's name, less a leading "Modelo", in place of the token, once per text. It
    // runs after the second line is settled so that a token in the caller's extra text is replaced
    // as well.
    if (editor && host_.NomePasta) {
        QString nome = host_.NomePasta();
        if (nome.left(6) == QLatin1String("Modelo"))
            nome = nome.mid(6);
        const QString token = QStringLiteral("gModelo$");
        for (QString *t : {&titulo, &linha1, &linha2}) {
            const qsizetype at = t->indexOf(token);
            if (at >= 0)
                t->replace(at, token.size(), nome);
        }
    }

    *host_.MsgResposta = RespostaCancelar;
    ComEntrada = entrada;
    Picture1->setVisible(!ComEntrada);
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("ATENÇÃO") : titulo);
    Label1->setText(linha1);
    if (!linha2.isEmpty()) {
        QString mostrado = QStringLiteral("( ") + linha2 + QStringLiteral(" )");
        mostrado.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        Text2->setPlainText(mostrado);
    }
    Text2->setVisible(!linha2.isEmpty());
    QCoreApplication::processEvents();
}

// Stands in for the catalogue line when there is none: an error with a single Ok button at a fixed
// place, so dispoeBotoes is not needed.
void MsgKeya::montaInexistente()
{
    QuantidadeBotoes = 1;
    OrdemBotoes = {1};
    TipoMensagem = QStringLiteral("X");
    host_.MsgExtra->clear();
    SSRib[1]->move(ui::twipsToPixels(4500), ui::twipsToPixels(120));
    SSRib[1]->resize(ui::twipsToPixels(LarguraBotao), ui::twipsToPixels(AlturaBotao));
    SSRib[1]->show();
}

// Centres the row of buttons on the bar. Two buttons take 2 * 1335 + 60 = 2730, so the first
// starts at (6330 - 2730) / 2 = 1800 and the second at 1800 + 1395 = 3195. With three the half is
// 1102.5 and becomes 1102.
void MsgKeya::dispoeBotoes()
{
    const int n = QuantidadeBotoes;
    const int linha = n * LarguraBotao + (n - 1) * IntervaloBotoes;
    // A half twip goes to the even neighbour.
    int esquerda = int(std::lrint((LarguraBarra - linha) / 2.0));
    for (int p = 0; p < n; ++p) {
        ui::PictureButton *b = SSRib[OrdemBotoes.at(p)];
        b->setGeometry(ui::twipsRect(esquerda, 120, LarguraBotao, AlturaBotao));
        b->show();
        esquerda += LarguraBotao + IntervaloBotoes;
    }
}

void MsgKeya::aplicaGeometria()
{
    Text1->setGeometry(ui::twipsRect(780, 1230, 4860, AlturaEntrada));
    Picture3->setGeometry(ui::twipsRect(60, TopoBarra, LarguraBarra, 705));
    // The designed height includes the window's frame, while Qt's fixed size is that of the
    // inside, hence the subtraction.
    setFixedSize(ui::twipsToPixels(LarguraCliente), ui::twipsToPixels(AlturaJanela - AlturaMoldura));
}

void MsgKeya::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; those must not move the window back to the centre or shift the focus.
    if (!event->spontaneous()) {
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        (Picture1->isVisible() ? static_cast<QWidget *>(Picture1) : Picture3)->setFocus();
    }
}

void MsgKeya::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event comes both on gaining and on losing activation. The flag keeps a window that is
    // already closing from sounding again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !descarregada_)
        Form_Activate();
}

void MsgKeya::Form_Activate()
{
    // The mark is set on the first activation alone, so coming back from another window keeps the
    // user's choice; the sound below is repeated each time. repaint draws the mark at once, ahead
    // of the beep.
    if (PrimeiraVez) {
        PrimeiraVez = false;
        PosicaoMarcada = 1;
        Marca();
        repaint();
    }
    if (TipoMensagem == QLatin1String("I")) {
        if (!opcional(3))
            beep(1);
    } else if (TipoMensagem == QLatin1String("!")) {
        if (!opcional(4))
            beep(2);
    } else if (TipoMensagem == QLatin1String("?")) {
        if (!opcional(5))
            beep(3);
    } else if (TipoMensagem == QLatin1String("X")) {
        if (!opcional(6)) {
            beep(4);
            QCoreApplication::processEvents();
            beep(4);
        }
    }
}

// Buttons and the title bar's close both end here. The flag makes later clicks and shortcut keys,
// still possible while events are being processed, do nothing.
void MsgKeya::done(int result)
{
    descarregada_ = true;
    if (host_.programa == Programa::Conversor)
        host_.MsgExtra->clear();
    QDialog::done(result);
}

void MsgKeya::SSRib_Click(int index, bool value)
{
    // Just a press counts. The reset to false further down therefore cannot answer a second time
    // if the button reports it.
    if (!value || descarregada_)
        return;
    *host_.MsgResposta = RespostaBotao[index];
    // The text must be taken before accept(), which hides the window: Text1 would then no longer
    // be visible and the entry would be lost.
    if ((index == 1 || index == 2) && Text1->isVisible())
        *host_.MsgEntrada = Text1->texto();
    SSRib[index]->setValue(false);
    accept();
}

// Lets the mark follow the mouse. The early return spares a repaint for each movement within the
// marked button. With {2, 3, 4} shown, button 4 is found at index 2 and the mark goes to place 3.
void MsgKeya::SSRib_MouseMove(int index)
{
    if (QuantidadeBotoes < 2)
        return;
    if (PosicaoMarcada >= 1 && PosicaoMarcada <= QuantidadeBotoes && OrdemBotoes.at(PosicaoMarcada - 1) == index)
        return;
    Desmarca();
    const int p = int(OrdemBotoes.indexOf(index));
    if (p >= 0 && p < QuantidadeBotoes)
        PosicaoMarcada = p + 1;
    Marca();
}

// PosicaoMarcada is a place in the row counted from 1. The range check covers a window without
// buttons and the time before the first activation.
void MsgKeya::Marca()
{
    if (PosicaoMarcada >= 1 && PosicaoMarcada <= QuantidadeBotoes)
        SSRib[OrdemBotoes.at(PosicaoMarcada - 1)]->setBackColor(ui::CorMarca);
}

void MsgKeya::Desmarca()
{
    if (PosicaoMarcada >= 1 && PosicaoMarcada <= QuantidadeBotoes)
        SSRib[OrdemBotoes.at(PosicaoMarcada - 1)]->setBackColor(ui::CorFaceBotao);
}

void MsgKeya::MarcaAnterior()
{
    if (QuantidadeBotoes < 2)
        return;
    Desmarca();
    // Goes round: with three buttons, one step back from place 1 leads to place 3.
    PosicaoMarcada = PosicaoMarcada <= 1 ? QuantidadeBotoes : PosicaoMarcada - 1;
    Marca();
}

void MsgKeya::MarcaProximo()
{
    if (QuantidadeBotoes < 2)
        return;
    Desmarca();
    PosicaoMarcada = PosicaoMarcada >= QuantidadeBotoes ? 1 : PosicaoMarcada + 1;
    Marca();
}

// Answers by letter: finds the button, moves the mark to it, blinks it with two beeps and then
// presses it. Letters that belong to no button, or to one not shown, are ignored.
void MsgKeya::TeclaAtalho(int codigo)
{
    if (codigo <= 0 || codigo > 0xFFFF || descarregada_)
        return;
    // An unknown letter gives -1 + 1 = 0. N is at index 2, so button 3; with just Sim and Não
    // shown, that button is at place 2.
    const int botao = int(LetrasAtalho.indexOf(QChar(codigo).toUpper())) + 1;
    if (botao < 1)
        return;
    const int posicao = int(OrdemBotoes.indexOf(botao)) + 1;
    if (posicao < 1 || posicao > QuantidadeBotoes)
        return;
    Desmarca();
    PosicaoMarcada = posicao;
    Marca();
    // Events are processed after each change of colour, otherwise the blink would not be seen
    // until the method had ended.
    QCoreApplication::processEvents();
    if (!opcional(7)) {
        beep(5);
        QCoreApplication::processEvents();
    }
    Desmarca();
    QCoreApplication::processEvents();
    if (!opcional(7)) {
        beep(5);
        QCoreApplication::processEvents();
    }
    Marca();
    QCoreApplication::processEvents();
    // The user may have answered with the mouse while events were processed during the blink, so
    // the state is checked again before pressing.
    if (!descarregada_)
        SSRib[botao]->setValue(true);
}

// Mark keys come first, and what they do not use is tried as a shortcut letter. The input line has
// no such second step, because letters there are text.
void MsgKeya::Picture3_KeyDown(int keyCode)
{
    if (!teclaMarca(keyCode, false))
        TeclaAtalho(keyCode);
}

bool MsgKeya::Text1_KeyDown(int keyCode)
{
    return teclaMarca(keyCode, true);
}

// Carries out what AcaoDaTecla makes of the key, which may differ inside the text box. True means
// the key is used up and must not reach the control.
bool MsgKeya::teclaMarca(int keyCode, bool naCaixaDeTexto)
{
    switch (AcaoDaTecla(keyCode, naCaixaDeTexto)) {
    case AcaoMarca::Pressiona:
        if (PosicaoMarcada >= 1 && PosicaoMarcada <= QuantidadeBotoes)
            SSRib[OrdemBotoes.at(PosicaoMarcada - 1)]->setValue(true);
        return true;
    case AcaoMarca::Fecha:
        // Closing by key presses the last button shown: Cancelar in {2, 3, 4}, Ok when it stands
        // alone. The window thus always ends with an answer that one of its buttons could give.
        if (QuantidadeBotoes >= 1)
            SSRib[OrdemBotoes.at(QuantidadeBotoes - 1)]->setValue(true);
        return true;
    case AcaoMarca::Anterior:
        MarcaAnterior();
        return true;
    case AcaoMarca::Proximo:
        MarcaProximo();
        return true;
    case AcaoMarca::Nenhuma:
        break;
    }
    return false;
}

void MsgKeya::Text1_GotFocus()
{
    // Form_Load raises the flag, so the proposed text is selected on the first focus and typing
    // replaces it. Later returns to the line leave cursor and selection alone.
    if (*host_.SelecionaTexto) {
        *host_.SelecionaTexto = false;
        Text1->selecionaTudo();
    }
}

void MsgKeya::Picture1_Click()
{
    if (ComEntrada)
        Text1->setFocus();
}

void MsgKeya::Picture1_GotFocus()
{
    // The icon just passes the focus on to the bar, which in turn gives it to the input line if
    // there is one and otherwise keeps it for the keys.
    Picture3->setFocus();
}

void MsgKeya::Picture3_Click()
{
    if (ComEntrada)
        Text1->setFocus();
}

void MsgKeya::Picture3_GotFocus()
{
    if (ComEntrada)
        Text1->setFocus();
}

void MsgKeya::SSTB_ToolClick(const QString &tool)
{
    // The letter follows the three characters "ID_", so "ID_S" gives S at index 3; shorter names
    // are ignored.
    if (tool.size() >= 4)
        TeclaAtalho(tool.at(3).unicode());
}

void MsgKeya::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc belong to the bar and the input line; the dialog's own defaults (accept,
    // reject) would answer without a button.
    event->accept();
}

// Feeds the handlers of the pictures and the input line, since plain labels and editors have none
// of their own for these events. Focus and mouse events go on to their control afterwards.
bool MsgKeya::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == Picture1) {
        if (type == QEvent::FocusIn)
            Picture1_GotFocus();
        else if (type == QEvent::MouseButtonPress)
            Picture1_Click();
    } else if (watched == Picture3) {
        if (type == QEvent::FocusIn) {
            Picture3_GotFocus();
        } else if (type == QEvent::MouseButtonPress) {
            Picture3_Click();
        } else if (type == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (semModificadores(ke))
                Picture3_KeyDown(codigoTecla(ke));
            // The bar swallows each key press it gets, with or without modifiers, so Tab does not
            // move the focus away from it.
            return true;
        }
    } else if (Text1->editores().contains(static_cast<QWidget *>(watched))) {
        if (type == QEvent::FocusIn) {
            Text1_GotFocus();
        } else if (type == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            // Here just the keys that worked the mark are swallowed; the rest go on to the editor
            // as typing.
            if (semModificadores(ke) && Text1_KeyDown(codigoTecla(ke)))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shared
