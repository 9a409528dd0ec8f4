// The button cell window.
#include "formatting/ButtonBox.h"

#include "formatting/Moldura.h"

#include "grid/Spread.h"
#include "shared/FileDialog.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace formatting {

namespace {
// The grid's text position of each position option (left, top, right, bottom).
constexpr int PosicaoDaOpcao[5] = {-1, 2, 1, 3, 0};

// The sample of a text position: a button face with a picture square and the word "Texto".
QPixmap amostra(int opcao)
{
    // The 52 by 56 face starts with a 16-pixel picture square at (18, 20), its exact centre, since
    // (52 - 16) / 2 = 18 and (56 - 16) / 2 = 20. Each case then moves the square along one axis
    // and gives the text the room opposite.
    QPixmap p(52, 56);
    p.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter pt(&p);
    pt.setPen(Qt::black);
    // A one-pixel outline covers one pixel more than the given width and height, so 51 and 55 put
    // the right and bottom edges on the last column and row.
    pt.drawRect(0, 0, 51, 55);
    QRect figura(18, 20, 16, 16), texto(0, 20, 52, 16);
    switch (opcao) {
    // Text on the left: it takes x 2 to 32 and the square starts at 32, so the two touch without
    // overlapping.
    case 1: figura.moveLeft(32); texto = QRect(2, 20, 30, 16); break;
    case 2: figura.moveTop(32); texto = QRect(0, 6, 52, 16); break;
    case 3: figura.moveLeft(4); texto = QRect(20, 20, 30, 16); break;
    // Option 4, text below the picture, comes here, as does a number outside 1 to 3.
    default: figura.moveTop(6); texto = QRect(0, 34, 52, 16); break;
    }
    pt.fillRect(figura, QColor(0x40, 0x80, 0xC0));
    QFont f = pt.font();
    // A size in pixels keeps the word inside its 16-pixel strip whatever the screen's resolution.
    f.setPixelSize(9);
    pt.setFont(f);
    pt.drawText(texto, Qt::AlignCenter, QStringLiteral("Texto"));
    return p;
}
} // namespace

// Builds the controls first, then reads the active cell into an AjustesBotao and copies it into
// them. The control arrays are used from index 1, so index 0 stays null and must not be touched.
ButtonBox::ButtonBox(QWidget *parent) : PadraoDialogo(parent, 27)
{
    using ui::twipsRect;
    setWindowTitle(QStringLiteral("Botão de Seleção (Button Box)"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(ui::twipsToPixels(6000), ui::twipsToPixels(3840));
    setFont(ui::fontPoints(QStringLiteral("Arial"), 8));

    const char *rotulos[4] = {"Picture Up:", "Texto:", "Botão Tipo:", "Picture Down:"};
    const QRect lugares[4] = {twipsRect(120, 1500, 1500, 285), twipsRect(120, 165, 1000, 285),
                              twipsRect(120, 645, 1000, 285), twipsRect(3000, 1500, 1500, 285)};
    for (int i = 0; i < 4; ++i)
        textoClaro(new QLabel(QString::fromUtf8(rotulos[i]), this))->setGeometry(lugares[i]);
    TxtGer = new QLineEdit(this);
    TxtGer->setGeometry(twipsRect(1200, 120, 2400, 360));
    // QLineEdit applies this limit to setText as well as to typing.
    TxtGer->setMaxLength(15);
    TxtGer->setAlignment(Qt::AlignCenter);
    TxtGer->installEventFilter(this);
    // Radio buttons exclude each other within one parent. The type pair belongs to the window and
    // the four positions to frame1, so choosing in one set leaves the other alone.
    Option1[1] = textoClaro(new QRadioButton(QStringLiteral("Apertar"), this));
    Option1[1]->setGeometry(twipsRect(1200, 630, 1100, 300));
    Option1[2] = textoClaro(new QRadioButton(QStringLiteral("2 Estados"), this));
    Option1[2]->setGeometry(twipsRect(2340, 630, 1260, 300));
    auto *frame1 = textoClaro(new QGroupBox(QStringLiteral("Posição do Texto"), this));
    frame1->setGeometry(twipsRect(3720, 60, 2160, 1320));
    // Twips inside the frame, laid out as a cross: left, top, right, bottom. The empty first entry
    // makes the index equal the option number.
    const QPoint cruz[5] = {{}, {120, 660}, {480, 330}, {840, 660}, {480, 990}};
    for (int k = 1; k <= 4; ++k) {
        Option2[k] = new QRadioButton(frame1);
        Option2[k]->setGeometry(twipsRect(cruz[k].x(), cruz[k].y(), 300, 285));
        Option2[k]->installEventFilter(this);
        connect(Option2[k], &QRadioButton::clicked, this, [this, k] { Option2_Click(k); });
    }
    for (QRadioButton *o : {Option1[1], Option1[2]})
        o->installEventFilter(this);
    Picture2 = new QLabel(frame1);
    Picture2->setGeometry(twipsRect(1260, 300, 780, 840));
    for (int t = 1; t <= 2; ++t) {
        Picture1[t] = new QLabel(this);
        Picture1[t]->setGeometry(twipsRect(t == 1 ? 120 : 3000, 1800, 1500, 1200));
        Picture1[t]->setAlignment(Qt::AlignCenter);
        // Without this the label would not paint the grey background set in its palette below.
        Picture1[t]->setAutoFillBackground(true);
        QPalette p = Picture1[t]->palette();
        p.setColor(QPalette::Window, QColor(0xDF, 0xDF, 0xDF));
        Picture1[t]->setPalette(p);
    }
    // Odd buttons read a picture and even ones remove it; 1 and 2 serve the raised picture, 3 and
    // 4 the pressed one. CmdPic_Click decodes the number by the same rule, so change both
    // together.
    for (int k = 1; k <= 4; ++k) {
        CmdPic[k] = new QPushButton(k % 2 ? QStringLiteral("Ler ") : QStringLiteral("Apagar "), this);
        CmdPic[k]->setGeometry(twipsRect(k <= 2 ? 1740 : 4620, k % 2 ? 1800 : 2250, 900, 390));
        // A push button in a QDialog is auto-default unless told otherwise, and Enter could then
        // press it.
        CmdPic[k]->setAutoDefault(false);
        CmdPic[k]->setToolTip(k % 2 ? QStringLiteral("Ler a figura de um arquivo BMP ou ICO")
                                    : QStringLiteral("Retirar a figura"));
        connect(CmdPic[k], &QPushButton::clicked, this, [this, k] { CmdPic_Click(k); });
    }
    const char *botoes[] = {"&Ok", "&Aplicar", "&Fechar", "Fon&te"};
    // The order here sets the numbers that SSRib_Click handles, and the letters passed to
    // defineTeclasAtalho follow it too.
    for (int i = 0; i < 4; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(botoes[i]));
        b->setGeometry(twipsRect(120 + i * 1440, 3240, 1350, 480));
        adicionaBotao(b);
    }
    defineTeclasAtalho(QStringLiteral("OAFT"));

    // Opening: the active cell's font and colour, and its button when it is one.
    Option1[1]->setChecked(true);
    // Stays checked if the loop below finds no option for the position that was read.
    Option2[4]->setChecked(true);
    // With no active sheet, these defaults fill the window. Otherwise the grid's current sheet,
    // column and row are moved to the active cell before LeBotao reads.
    AjustesBotao a;
    if (grid::Spread *g = Module1::SpreadAtivo) {
        grid::skipIfRefused([&] { g->SetSheet(g->ActiveSheet()); });
        grid::skipIfRefused([&] { g->SetCol(g->ActiveCol()); });
        grid::skipIfRefused([&] { g->SetRow(g->ActiveRow()); });
        LeBotao(*g, a);
    }
    // Looks the table up backwards: a grid position of 2 checks option 1, and 0 checks option 4.
    // ajustes() makes the forward conversion.
    for (int k = 1; k <= 4; ++k)
        if (PosicaoDaOpcao[k] == a.posicao)
            Option2[k]->setChecked(true);
    Option1[a.tipo == 1 ? 2 : 1]->setChecked(true);
    figuras_[1] = a.acima;
    figuras_[2] = a.abaixo;
    mostraFigura(1);
    mostraFigura(2);
    TxtGer->setText(a.texto);
    QFont f = ui::chosenFont(a.fonte, a.tamanho, a.negrito);
    f.setItalic(a.italico);
    f.setStrikeOut(a.riscado);
    f.setUnderline(a.sublinhado);
    aplicaFonte(f, a.cor);
    // setChecked does not emit clicked, so the preview has to be drawn by hand the first time.
    for (int k = 1; k <= 4; ++k)
        if (Option2[k]->isChecked())
            Option2_Click(k);
    marcaBotao(1);
}

// Keeps the grid's own colour value in cor_, because the palette holds a converted one. The font
// has no field of its own: TxtGer's font is where FonteBotao and ajustes read it back.
void ButtonBox::aplicaFonte(const QFont &fonte, grid::Color cor)
{
    cor_ = cor;
    TxtGer->setFont(fonte);
    QPalette p = TxtGer->palette();
    p.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Text, ui::toQColor(long(cor), palette()));
    TxtGer->setPalette(p);
}

// Shows a scaled copy while figuras_ keeps the full picture for applying. Scaling just shrinks:
// 300 by 100 in a 100 by 80 label becomes 100 by 33. An empty slot gives a null pixmap, which
// clears the label.
void ButtonBox::mostraFigura(int alvo)
{
    QPixmap p;
    if (!figuras_[alvo].isNull())
        p.loadFromData(figuras_[alvo].data);
    if (!p.isNull() && (p.width() > Picture1[alvo]->width() || p.height() > Picture1[alvo]->height()))
        p = p.scaled(Picture1[alvo]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Picture1[alvo]->setPixmap(p);
}

void ButtonBox::Option2_Click(int k)
{
    Picture2->setPixmap(amostra(k));
}

void ButtonBox::CmdPic_Click(int k)
{
    const int alvo = k <= 2 ? 1 : 2;
    if (k % 2) {
        const QString nome = shared::DialogoArquivo(shared::Programa::Editor, Module1::JanelaPrincipal,
                                                    shared::AcaoAbrir, QString(), QStringLiteral("BMP"));
        // An empty name, a refused file or a failed load leaves the previous picture in place.
        if (!nome.isEmpty() && FiguraAceita(nome)) {
            const grid::Picture f = grid::loadPicture(nome);
            if (!f.isNull())
                figuras_[alvo] = f;
        }
    } else {
        figuras_[alvo] = {};
    }
    mostraFigura(alvo);
}

// Passes the font through the shared FonteDialogo: filled from the text box, edited by
// EscolheFonte, and read back when that returns true. Otherwise the text box and cor_ stay as they
// were.
void ButtonBox::FonteBotao()
{
    using Module1::FonteDialogo;
    const QFont f = TxtGer->font();
    FonteDialogo.Nome = f.family();
    FonteDialogo.Tamanho = Module1::TamanhoInteiro(ui::fontPointSize(f));
    FonteDialogo.Italico = f.italic();
    FonteDialogo.Negrito = f.bold();
    FonteDialogo.Sublinhado = f.underline();
    FonteDialogo.Riscado = f.strikeOut();
    FonteDialogo.Cor = qint32(cor_);
    if (Module1::EscolheFonte()) {
        QFont n = ui::chosenFont(FonteDialogo.Nome, FonteDialogo.Tamanho, FonteDialogo.Negrito);
        n.setItalic(FonteDialogo.Italico);
        n.setUnderline(FonteDialogo.Sublinhado);
        n.setStrikeOut(FonteDialogo.Riscado);
        aplicaFonte(n, grid::Color(FonteDialogo.Cor));
    }
}

AjustesBotao ButtonBox::ajustes() const
{
    AjustesBotao a;
    for (int k = 1; k <= 4; ++k)
        if (Option2[k]->isChecked())
            a.posicao = PosicaoDaOpcao[k];
    a.tipo = Option1[2]->isChecked() ? 1 : 0;
    a.acima = figuras_[1];
    a.abaixo = figuras_[2];
    a.texto = TxtGer->text();
    a.cor = cor_;
    const QFont f = TxtGer->font();
    a.fonte = f.family();
    a.tamanho = ui::fontPointSize(f);
    a.negrito = f.bold();
    a.italico = f.italic();
    a.riscado = f.strikeOut();
    a.sublinhado = f.underline();
    return a;
}

void ButtonBox::AplicaBotao()
{
    // The qualification is needed: the member of the same name hides the free function that takes
    // the settings.
    formatting::AplicaBotao(ajustes());
    // Lets pending events run before the window takes the focus back for further changes.
    QCoreApplication::processEvents();
    activateWindow();
}

void ButtonBox::showEvent(QShowEvent *e)
{
    PadraoDialogo::showEvent(e);
    // Sets the focus on the first showing, so a later one does not move it from where the user
    // left it.
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        TxtGer->setFocus(Qt::OtherFocusReason);
    }
}

void ButtonBox::SSRib_Click(int indice, bool value)
{
    // Acts on a press alone; the setValue(false) calls below put a button back up and must not run
    // its action again.
    if (!value)
        return;
    switch (indice) {
    case 1:
        AplicaBotao();
        close();
        break;
    case 2:
        AplicaBotao();
        botao(2)->setValue(false);
        MarcaBotao(2);
        break;
    case 3:
        close();
        break;
    default:
        FonteBotao();
        botao(4)->setValue(false);
        MarcaBotao(4);
        break;
    }
}

bool ButtonBox::eventFilter(QObject *watched, QEvent *e)
{
    // Esc in the text box or an option closes the window.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        // Goes through button 3, the same route as a click on "Fechar". Returning true stops the
        // key from also reaching the watched control.
        botao(3)->setValue(true);
        return true;
    }
    return PadraoDialogo::eventFilter(watched, e);
}

} // namespace formatting
