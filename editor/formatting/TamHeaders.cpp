// The dimensions window.
#include "formatting/TamHeaders.h"

#include "formatting/Moldura.h"

#include "grid/Types.h"
#include "grid/Spread.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "ui/SelecionaAoEntrar.h"
#include "workspace/Module1.h"
#include "workspace/ServicosTexto.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

namespace formatting {

using grid::skipIfRefused;

namespace {

// Places a new control and hands it on through textoClaro, returning it, so that creating, placing
// and storing a control fit in one expression.
template <class W> W *poe(W *w, const QRect &r)
{
    w->setGeometry(r);
    return textoClaro(w);
}

// The pictures of the push buttons: a green tick, or a yellow cross, beside the caption.
QIcon marca(bool cruz)
{
    // Drawn at run time on a 16 x 16 transparent pixmap, so the button's own background shows
    // around the strokes and no image file has to be loaded.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter pt(&p);
    pt.setRenderHint(QPainter::Antialiasing);
    if (cruz) {
        pt.setPen(QPen(QColor(0xE0, 0xC0, 0x00), 3));
        pt.drawLine(3, 3, 13, 13);
        pt.drawLine(13, 3, 3, 13);
    } else {
        pt.setPen(QPen(QColor(0x00, 0xA0, 0x00), 3));
        pt.drawLine(2, 8, 6, 12);
        pt.drawLine(6, 12, 14, 3);
    }
    return QIcon(p);
}

// Rounds to the nearest whole number, where a plain cast would cut 14.9 down to 14. Under the
// default rounding mode a tie goes to the even neighbour: 14.5 gives 14 and 15.5 gives 16.
int inteiro(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

// Builds and connects every control first and reads the sheet last, because the bars' handlers
// write the labels while the sheet's values are being set. With no active sheet the window still
// opens, with its captions and starting texts but nothing loaded.
TamHeaders::TamHeaders(QWidget *parent) : PadraoDialogo(parent, 23)
{
    setWindowTitle(QStringLiteral("Dimensionamentos"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(ui::twipsToPixels(5640), ui::twipsToPixels(7725));
    setFont(ui::fontPoints(QStringLiteral("Arial"), 8));
    using ui::twipsRect;

    auto *hCol = poe(new QGroupBox(QStringLiteral("Header Colunas"), this), twipsRect(60, 60, 2730, 3000));
    auto *hRow = poe(new QGroupBox(QStringLiteral("Header Linhas"), this), twipsRect(2850, 60, 2730, 3000));
    // Has to run before the lines that add to the two sections. The number given here, 1 for
    // columns and 2 for rows, is also the index into TxtCor, TxtFte, LblExe and Estilo; slot 0 of
    // those arrays is not used.
    constroiHeader(hCol, 1);
    constroiHeader(hRow, 2);

    // The column-header height: 61 minus the position of the vertical bar, which runs beside
    // the sample down to the section's foot, long enough for its arrows and a track between them.
    VSCol = new QScrollBar(Qt::Vertical, hCol);
    VSCol->setGeometry(twipsRect(90, 1980, 255, 960));
    // With positions 1 to 60, 61 minus the position also stays within 1 to 60: height 15 stands at
    // position 46, and the top of the bar is the greatest height.
    VSCol->setRange(1, 60);
    VSCol->setPageStep(1);
    poe(new QLabel(QStringLiteral("Altura"), hCol), twipsRect(450, 2550, 480, 285));
    LblCol[1] = poe(new QLabel(QStringLiteral("15"), hCol), twipsRect(930, 2550, 300, 285));
    LblCol[0] = poe(new QLabel(QStringLiteral("Lin=0"), hCol), twipsRect(1230, 2550, 500, 285));
    // The label is more than a display: CmdAplicar_Click reads the height back from its text, so
    // it must hold a bare number.
    connect(VSCol, &QScrollBar::valueChanged, this, [this](int v) { LblCol[1]->setText(QString::number(61 - v)); });
    // The row-header width: the position of the horizontal bar, with a track between its arrows.
    poe(new QLabel(QStringLiteral("Largura Linhas"), hRow), twipsRect(90, 2400, 1110, 285));
    LblRow[1] = poe(new QLabel(QStringLiteral("6"), hRow), twipsRect(1260, 2400, 450, 285));
    HSRow = new QScrollBar(Qt::Horizontal, hRow);
    HSRow->setGeometry(twipsRect(90, 2680, 1020, 255));
    HSRow->setRange(1, 50);
    HSRow->setPageStep(1);
    LblRow[0] = poe(new QLabel(QStringLiteral("Col=0"), hRow), twipsRect(1200, 2670, 540, 285));
    connect(HSRow, &QScrollBar::valueChanged, this, [this](int v) { LblRow[1]->setText(QString::number(v)); });

    auto *ap = poe(new QGroupBox(QStringLiteral("Aparência e Dimensões"), this), twipsRect(60, 3120, 2730, 3900));
    // All six radio buttons have the same parent, where Qt would let just one of them be checked.
    // A group for each column of buttons keeps the two choices independent.
    auto *g1 = new QButtonGroup(this);
    auto *g2 = new QButtonGroup(this);
    const char *estilos[] = {"Clássica", "Custom", "Colorida"};
    const char *visuais[] = {"Flat", "3D", "3D+Borda"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = poe(new QRadioButton(QString::fromUtf8(estilos[i]), ap), twipsRect(90, 270 + i * 300, 1260, 285));
        Option2[i] = poe(new QRadioButton(QString::fromUtf8(visuais[i]), ap), twipsRect(1440, 270 + i * 300, 1200, 285));
        g1->addButton(Option1[i]);
        g2->addButton(Option2[i]);
    }
    poe(new QLabel(QStringLiteral("Permitir com o mouse:"), ap), twipsRect(90, 1230, 2500, 285));
    ChkCol[1] = poe(new QCheckBox(QStringLiteral("Alterar Largura de Colunas"), ap), twipsRect(90, 1530, 2580, 285));
    ChkRow[1] = poe(new QCheckBox(QStringLiteral("Alterar Altura de Linhas"), ap), twipsRect(90, 1830, 2580, 285));
    poe(new QLabel(QStringLiteral("Colunas                    Linhas"), ap), twipsRect(90, 2220, 2580, 285));
    for (int i = 1; i <= 2; ++i) {
        Text1[i] = new ui::CampoTexto(ap);
        Text1[i]->setAlignment(Qt::AlignCenter);
        // The row count is shown with its points, and "9.999.999" takes 9 characters. While the
        // field is being edited the points are gone and eventFilter lowers the limit to 7.
        Text1[i]->setMaxLength(i == 1 ? 3 : 9);
        Text1[i]->installEventFilter(this);
    }
    Text1[1]->setGeometry(twipsRect(90, 2520, 900, 315));
    poe(new QLabel(QStringLiteral("x"), ap), twipsRect(1080, 2535, 150, 285));
    Text1[2]->setGeometry(twipsRect(1290, 2520, 1350, 315));

    auto *barras = poe(new QGroupBox(QStringLiteral("Barras de Rolagem"), this), twipsRect(2850, 3120, 2730, 1500));
    const char *nomesBarras[] = {"", "Mostrar só quando necessário", "Vertical", "Horizontal"};
    for (int i = 1; i <= 3; ++i)
        ChkScroll[i] = poe(new QCheckBox(QString::fromUtf8(nomesBarras[i]), barras), twipsRect(90, 270 + (i - 1) * 300, 2580, 285));

    auto *sel = poe(new QGroupBox(QStringLiteral("Células Selecionadas"), this), twipsRect(2850, 4680, 2730, 2340));
    // Bar 1 of each pair holds the whole units, 0 to 999, and bar 2 the eighths, 0 to 7. Together
    // they reach 999.875.
    for (int i = 1; i <= 2; ++i) {
        HSSel[i] = new QScrollBar(Qt::Horizontal, sel);
        HSSel[i]->setGeometry(twipsRect(90, 300 + (i - 1) * 330, 1500, 255));
        HSSel[i]->setRange(0, i == 1 ? 999 : 7);
        HSSel[i]->setPageStep(1);
        HSSel[i]->installEventFilter(this);
        VSSel[i] = new QScrollBar(Qt::Vertical, sel);
        VSSel[i]->setGeometry(twipsRect(90 + (i - 1) * 330, 1080, 255, 1080));
        VSSel[i]->setRange(0, i == 1 ? 999 : 7);
        VSSel[i]->setPageStep(1);
        VSSel[i]->installEventFilter(this);
    }
    // The starting text must have three digits, a point and three digits, since each bar's handler
    // replaces one half and keeps the other by position. With bar 1 moved to 12, "999.999" becomes
    // "012.999".
    LblSel[1] = poe(new QLabel(QStringLiteral("999.999"), sel), twipsRect(1680, 420, 900, 285));
    LblSel[2] = poe(new QLabel(QStringLiteral("999.999"), sel), twipsRect(810, 1500, 900, 285));
    connect(HSSel[1], &QScrollBar::valueChanged, this, [this](int v) {
        LblSel[1]->setText(QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0')) + LblSel[1]->text().right(4));
    });
    // Eighths are written as thousandths, padded to three digits: position 3 gives 375, so
    // "012.999" becomes "012.375". Position 0 must give "000", or the next cut with right(4) would
    // take the wrong characters.
    connect(HSSel[2], &QScrollBar::valueChanged, this, [this](int v) {
        LblSel[1]->setText(LblSel[1]->text().left(4) + QStringLiteral("%1").arg(v * 125, 3, 10, QLatin1Char('0')));
    });
    // A vertical bar's value grows downwards, so the label shows 999 minus the position and
    // dragging up makes the row taller.
    connect(VSSel[1], &QScrollBar::valueChanged, this, [this](int v) {
        LblSel[2]->setText(QStringLiteral("%1").arg(999 - v, 3, 10, QLatin1Char('0')) + LblSel[2]->text().right(4));
    });
    connect(VSSel[2], &QScrollBar::valueChanged, this, [this](int v) {
        LblSel[2]->setText(LblSel[2]->text().left(4) + QStringLiteral("%1").arg((7 - v) * 125, 3, 10, QLatin1Char('0')));
    });

    // Entry 0 is a filler, so that an entry's place in the table equals its CmdAplicar index and
    // its case in CmdAplicar_Click. Reordering the table means reordering that switch.
    struct Lugar {
        QWidget *pai;
        QRect r;
        const char *texto;
    } lugares[7] = {{nullptr, {}, ""},
                    {ap, twipsRect(1740, 3360, 900, 420), "Aplicar"},
                    {hCol, twipsRect(1740, 2460, 900, 420), "Aplicar"},
                    {hRow, twipsRect(1740, 2460, 900, 420), "Aplicar"},
                    {sel, twipsRect(1740, 780, 900, 420), "Largura"},
                    {sel, twipsRect(1740, 1740, 900, 420), "Altura"},
                    {barras, twipsRect(1740, 1020, 900, 390), "Aplicar"}};
    for (int i = 1; i <= 6; ++i) {
        CmdAplicar[i] = new QPushButton(marca(false), QString::fromUtf8(lugares[i].texto), lugares[i].pai);
        CmdAplicar[i]->setGeometry(lugares[i].r);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a
        // field would then press one of them and change the sheet.
        CmdAplicar[i]->setAutoDefault(false);
        connect(CmdAplicar[i], &QPushButton::clicked, this, [this, i] { CmdAplicar_Click(i); });
    }
    auto *fundo = new QFrame(this);
    fundo->setGeometry(twipsRect(60, 7080, 5520, 600));
    fundo->setFrameShape(QFrame::StyledPanel);
    CmdFechar = new QPushButton(marca(true), QStringLiteral("Fechar"), fundo);
    CmdFechar->setGeometry(twipsRect(2160, 60, 1200, 480));
    CmdFechar->setAutoDefault(false);
    connect(CmdFechar, &QPushButton::clicked, this, &QDialog::close);

    // Load: the sheet as it is now.
    grid::Spread *g = Module1::SpreadAtivo;
    if (!g)
        return;
    // Each read stands in its own skipIfRefused, so a refused one leaves just its own control as
    // it was and the rest of the load goes on.
    skipIfRefused([&] { Text1[1]->setText(TextoTamanho(g->MaxCols())); });
    skipIfRefused([&] { Text1[2]->setText(TextoTamanho(g->MaxRows())); });
    // These two values stand if the grid refuses the reads below. Row -1000 gives the column
    // header's height and column -1000 the row header's width.
    int h = 15, w = 6;
    skipIfRefused([&] { h = inteiro(g->RowHeight(-1000)); });
    skipIfRefused([&] { w = inteiro(g->ColWidth(-1000)); });
    // A size the bar can't show puts it at the default: height 70 gives position 61 - 15 = 46. The
    // label gets the true height further down.
    VSCol->setValue(61 - ((h < 1 || h >= 61) ? 15 : h));
    HSRow->setValue((w < 1 || w >= 51) ? 6 : w);
    const int col = g->ActiveCol(), row = g->ActiveRow();
    // Splits the text made by Oitavos by position, the same layout the bars' handlers keep:
    // "012.375" gives 12 whole units and 375 / 125 = 3 eighths.
    auto oitavos = [](double v, int &inteiros, int &oitavos) {
        const QString t = Oitavos(v);
        inteiros = t.left(3).toInt();
        oitavos = t.right(3).toInt() / 125;
        return t;
    };
    skipIfRefused([&] {
        int i = 0, e = 0;
        // The whole text goes in before the bars move. A bar already at its new value sends no
        // valueChanged, so for 0.375 the first bar stays at 0 and its handler would never replace
        // the "999".
        LblSel[1]->setText(oitavos(g->ColWidth(col), i, e));
        HSSel[1]->setValue(i);
        HSSel[2]->setValue(e);
    });
    skipIfRefused([&] {
        int i = 0, e = 0;
        LblSel[2]->setText(oitavos(g->RowHeight(row), i, e));
        // The inverse of the label's reckoning: height 12.375 puts the bars at 987 and 4, whose
        // handlers write 012 and 375 again.
        VSSel[1]->setValue(999 - i);
        VSSel[2]->setValue(7 - e);
    });
    skipIfRefused([&] {
        // The grid's number is used as an array index, so it is checked first; any other value
        // leaves the three buttons unchecked.
        if (const int s = g->AppearanceStyle(); s >= 0 && s <= 2)
            Option1[s]->setChecked(true);
    });
    skipIfRefused([&] {
        if (const int s = g->Appearance(); s >= 0 && s <= 2)
            Option2[s]->setChecked(true);
    });
    skipIfRefused([&] {
        const int r = g->UserResize();
        // The value is a pair of flags: 1 lets the mouse resize columns, 2 lets it resize rows, 3
        // allows both. Outside 0 to 3 the boxes keep their state.
        if (r >= 0 && r <= 3) {
            ChkRow[1]->setChecked(r & 2);
            ChkCol[1]->setChecked(r & 1);
        }
    });
    ChkCol[2]->setChecked(false);
    // LeEstilo is given no position, so the sheet's current row and column must be set before it:
    // here the header above the active column, further down the header beside the active row.
    skipIfRefused([&] { g->SetRow(-1000); });
    skipIfRefused([&] { g->SetCol(col); });
    LeEstilo(*g, Estilo[1]);
    // Needed although the bar's handler writes this label too. For height 60 the bar is already at
    // position 1 and sends no signal, and for a height beyond its range the handler wrote 15. The
    // label must hold the sheet's own height, since that is what gets applied.
    LblCol[1]->setText(QString::number(h));
    ChkRow[2]->setChecked(false);
    skipIfRefused([&] { g->SetCol(-1000); });
    skipIfRefused([&] { g->SetRow(row); });
    LeEstilo(*g, Estilo[2]);
    // The same for the width: with a width of 1 the bar does not move from its first position, and
    // the label would go on showing 6.
    LblRow[1]->setText(QString::number(w));
    // Texts set by code do not pass through saiCor, which works on focus changes, so the samples
    // are painted here by hand.
    for (int q = 1; q <= 2; ++q) {
        TxtFte[q]->setText(QString::number(Estilo[q].cor));
        TxtCor[q]->setText(QString::number(Estilo[q].corFundo));
        pintaExemplo(q);
    }
    skipIfRefused([&] { ChkScroll[1]->setChecked(g->ScrollBarsOnlyWhenNeeded()); });
    skipIfRefused([&] {
        const int b = g->ScrollBars();
        // The grid numbers its bars 1 for horizontal, 2 for vertical and 3 for both, so 3 checks
        // both boxes.
        ChkScroll[2]->setChecked(b == 2 || b == 3);
        ChkScroll[3]->setChecked(b == 1 || b == 3);
    });
}

// Builds what the two header sections have in common and files each control under qual, so one set
// of handlers serves both. chk points into a member array, not at a local, which is why the
// connections below may keep a copy of the pointer. Slot 1 of that array is left for the
// mouse-resize box that the constructor makes.
void TamHeaders::constroiHeader(QWidget *q, int qual)
{
    using ui::twipsRect;
    QCheckBox **chk = qual == 1 ? ChkCol : ChkRow;
    chk[0] = poe(new QCheckBox(QStringLiteral("Sem Cor de Fundo = Static"), q), twipsRect(90, 270, 2580, 285));
    chk[5] = poe(new QCheckBox(QStringLiteral("Cor de Fundo   =>"), q), twipsRect(90, 570, 2580, 285));
    SSRibCor[qual] = new ui::PictureButton(q);
    SSRibCor[qual]->setCaption(QStringLiteral("Cor"));
    SSRibCor[qual]->setGeometry(twipsRect(90, 870, 900, 330));
    TxtCor[qual] = new ui::CampoTexto(q);
    TxtCor[qual]->setGeometry(twipsRect(1050, 885, 1590, 300));
    chk[2] = poe(new QCheckBox(QStringLiteral("Redefinir Fonte =>"), q), twipsRect(90, 1260, 2580, 285));
    SSRibFte[qual] = new ui::PictureButton(q);
    SSRibFte[qual]->setCaption(QStringLiteral("Fonte"));
    SSRibFte[qual]->setGeometry(twipsRect(90, 1560, 900, 330));
    TxtFte[qual] = new ui::CampoTexto(q);
    TxtFte[qual]->setGeometry(twipsRect(1050, 1575, 1590, 300));
    LblExe[qual] = new QLabel(qual == 1 ? QStringLiteral("AaBbYyZz") : QStringLiteral("AaBb 123"), q);
    // The column header's sample leaves room at its left for the height's bar.
    LblExe[qual]->setGeometry(qual == 1 ? twipsRect(450, 1980, 2190, 390) : twipsRect(90, 1980, 2550, 390));
    LblExe[qual]->setAlignment(Qt::AlignCenter);
    // A QLabel does not normally paint its own background; without this the background colour
    // chosen by pintaExemplo would not show.
    LblExe[qual]->setAutoFillBackground(true);
    for (QLineEdit *t : {TxtCor[qual], TxtFte[qual]})
        t->installEventFilter(this);
    // Only a press does any work. The handler ends by setting the button back to false, and if
    // that raises Click again, the test stops it from opening the dialog a second time.
    connect(SSRibCor[qual], &ui::PictureButton::Click, this, [this, qual](bool v) {
        if (v)
            acaoGuardada([this, qual] { SSRibCor_Click(qual); });
    });
    connect(SSRibFte[qual], &ui::PictureButton::Click, this, [this, qual](bool v) {
        if (v)
            acaoGuardada([this, qual] { SSRibFte_Click(qual); });
    });
    // "Sem Cor de Fundo" and "Cor de Fundo" exclude each other.
    connect(chk[0], &QCheckBox::clicked, this, [chk] { chk[5]->setEnabled(!chk[0]->isChecked()); });
    // Bound to clicked, not toggled, so the pair reacts to the user and not to setChecked calls.
    connect(chk[5], &QCheckBox::clicked, this, [chk] { chk[0]->setEnabled(!chk[5]->isChecked()); });
}

// Shows Estilo[qual] on the sample label. It does not watch the style, so whoever changes Estilo
// has to call it afterwards.
void TamHeaders::pintaExemplo(int qual)
{
    const EstiloHeader &e = Estilo[qual];
    QFont f = ui::fontPoints(e.nome, e.tamanho, e.negrito);
    f.setItalic(e.italico);
    f.setUnderline(e.sublinhado);
    f.setStrikeOut(e.riscado);
    QLabel *l = LblExe[qual];
    l->setFont(f);
    QPalette p = l->palette();
    // The step through quint32 matters for colours with the top bit set, which are negative as
    // qint32: widened directly to a 64-bit long they would get ones in the whole upper half and no
    // longer be the same colour number.
    p.setColor(QPalette::WindowText, ui::toQColor(long(quint32(e.cor)), palette()));
    p.setColor(QPalette::Window, ui::toQColor(long(quint32(e.corFundo)), palette()));
    l->setPalette(p);
}

// Focus is placed on the first showing alone; when the window is shown again the flag is down and
// the focus is left where it was.
void TamHeaders::showEvent(QShowEvent *e)
{
    PadraoDialogo::showEvent(e);
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        VSSel[1]->setFocus(Qt::OtherFocusReason);
    }
}

// Keeps the text a field had on entry, to tell on leaving whether it changed and to put it back if
// the new one is refused. One variable serves all the fields because only one has the focus at a
// time.
void TamHeaders::entra(QLineEdit *campo)
{
    textoEntrada_ = campo->text();
}

// Runs when a size field loses the focus: checks the number, then shows it with its points again.
void TamHeaders::saiTamanho(int i)
{
    QLineEdit *t = Text1[i];
    // The longer limit must return before the text is set: under the editing limit of 7,
    // "9.999.999" would be cut to "9.999.9".
    t->setMaxLength(i == 1 ? 3 : 9);
    const qint64 n = NumeroTamanho(t->text());
    const qint64 maximo = i == 1 ? MaximoColunas : MaximoLinhas;
    // An unchanged text is not judged, so a size that came from the sheet outside the limits does
    // not hold the user in the field.
    if (t->text() != textoEntrada_ && !TamanhoValido(n, maximo)) {
        ui::Beep(800, 200);
        Module1::ExibeMensagem(37, i == 1 ? QStringLiteral("Colunas: de 1 até 999")
                                          : QStringLiteral("Linhas: de 1 até 9.999.999"));
        // The entry text was stored without points, so it is formatted again here. Taking the
        // focus back then runs the FocusIn branch of eventFilter, which strips it once more and
        // stores it anew.
        t->setText(TextoTamanho(NumeroTamanho(textoEntrada_)));
        t->setFocus(Qt::OtherFocusReason);
        return;
    }
    t->setText(TextoTamanho(n));
}

// Moves a typed colour into Estilo when its field loses the focus. The header's apply button sends
// Estilo and not the field's text, so a colour counts from this moment on.
void TamHeaders::saiCor(QLineEdit *t, int qual, bool fundo)
{
    if (t->text() == textoEntrada_)
        return;
    qint32 cor = 0;
    if (!CorValida(t->text(), cor)) {
        if (fundo)
            ui::Beep(800, 200);
        else
            ui::Beep(Module1::BeepFrequencia[4], Module1::BeepDuracao[4]);
        Module1::ExibeMensagem(37, QStringLiteral("Cores: de 0 até 16777215, ou uma cor do sistema"));
        // Estilo has not been touched at this point, so with the old text back the field, the
        // style and the sample agree again.
        t->setText(textoEntrada_);
        t->setFocus(Qt::OtherFocusReason);
        return;
    }
    (fundo ? Estilo[qual].corFundo : Estilo[qual].cor) = cor;
    pintaExemplo(qual);
}

// The font dialog works on the shared record Module1::FonteDialogo: the style is copied in,
// EscolheFonte runs, and the record is copied back if it returns true. Every field must be filled
// beforehand, or the dialog would start from what its last user left there.
void TamHeaders::SSRibFte_Click(int qual)
{
    using Module1::FonteDialogo;
    EstiloHeader &e = Estilo[qual];
    FonteDialogo.Nome = e.nome;
    FonteDialogo.Tamanho = qint16(e.tamanho);
    FonteDialogo.Italico = e.italico;
    FonteDialogo.Negrito = e.negrito;
    FonteDialogo.Sublinhado = e.sublinhado;
    FonteDialogo.Riscado = e.riscado;
    FonteDialogo.Cor = e.cor;
    if (Module1::EscolheFonte()) {
        e.nome = FonteDialogo.Nome;
        e.tamanho = FonteDialogo.Tamanho;
        e.italico = FonteDialogo.Italico;
        e.negrito = FonteDialogo.Negrito;
        e.sublinhado = FonteDialogo.Sublinhado;
        e.riscado = FonteDialogo.Riscado;
        e.cor = FonteDialogo.Cor;
        TxtFte[qual]->setText(QString::number(e.cor));
        pintaExemplo(qual);
    }
    // Reached after a cancelled dialog too, so the button does not stay pressed.
    SSRibFte[qual]->setValue(false);
}

void TamHeaders::SSRibCor_Click(int qual)
{
    EstiloHeader &e = Estilo[qual];
    e.corFundo = Module1::EscolheCor(e.corFundo);
    // EscolheCor returns just a colour; whether the user accepted it is told by the shared flag
    // DialogoOK, which must be read before another dialog can change it.
    if (Module1::DialogoOK) {
        TxtCor[qual]->setText(QString::number(e.corFundo));
        pintaExemplo(qual);
    }
    SSRibCor[qual]->setValue(false);
}

// Gathers the controls of one section and passes them on; the work on the sheet is done by the
// Aplica functions. The index is the button's place in the constructor's table, and an unknown one
// does nothing.
void TamHeaders::CmdAplicar_Click(int indice)
{
    switch (indice) {
    case 1: {
        AjustesAparencia a;
        // If no button of a group is checked, as after a refused read, the structure keeps its own
        // starting value.
        for (int i = 0; i < 3; ++i) {
            if (Option1[i]->isChecked())
                a.estilo = i;
            if (Option2[i]->isChecked())
                a.visual = i;
        }
        a.larguraMouse = ChkCol[1]->isChecked();
        a.alturaMouse = ChkRow[1]->isChecked();
        a.colunas = Text1[1]->text();
        a.linhas = Text1[2]->text();
        AplicaAparencia(a);
        break;
    }
    case 2:
    case 3: {
        // Buttons 2 and 3 become header 1 (columns) and header 2 (rows), the numbering used by
        // constroiHeader.
        const int q = indice - 1;
        QCheckBox **chk = q == 1 ? ChkCol : ChkRow;
        AjustesHeader h;
        h.estatico = chk[0]->isChecked();
        h.comFundo = chk[5]->isChecked();
        h.redefineFonte = chk[2]->isChecked();
        h.estilo = Estilo[q];
        h.tamanho = (q == 1 ? LblCol[1] : LblRow[1])->text().toInt();
        AplicaHeader(q, h);
        break;
    }
    case 4:
        AplicaLargura(LblSel[1]->text().toDouble());
        break;
    case 5:
        AplicaAltura(LblSel[2]->text().toDouble());
        break;
    case 6:
        AplicaBarras(ChkScroll[1]->isChecked(), ChkScroll[2]->isChecked(), ChkScroll[3]->isChecked());
        break;
    default:
        break;
    }
}

// Sees the events of the fields and bars before they do. Focus events are acted on and still
// passed along; returning true keeps an event from its control, which happens for refused
// characters and for the arrows handled here.
bool TamHeaders::eventFilter(QObject *watched, QEvent *e)
{
    for (int i = 1; i <= 2; ++i) {
        if (watched == Text1[i]) {
            if (e->type() == QEvent::FocusIn) {
                // The points go before the limit drops to 7, because setMaxLength cuts what is
                // already there: "1.000.000" would be left as "1.000.0". The entry text is stored
                // last, in its bare form, so that it compares with what is typed.
                Text1[i]->setText(Module1::SemPontuacao(Text1[i]->text()));
                Text1[i]->setMaxLength(i == 1 ? 3 : 7);
                entra(Text1[i]);
            } else if (e->type() == QEvent::FocusOut) {
                saiTamanho(i);
            } else if (e->type() == QEvent::KeyPress) {
                auto *k = static_cast<QKeyEvent *>(e);
                const QString t = k->text();
                // Only printable characters other than digits are stopped. Backspace and the
                // control shortcuts are not printable and pass; pasted text is not seen here and
                // is judged by saiTamanho.
                if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
                    return true;
            }
        }
        // 0 stands for the font colour's field and 1 for the background's, the same meaning as the
        // last argument of saiCor.
        for (int fundo = 0; fundo <= 1; ++fundo) {
            QLineEdit *campo = fundo ? TxtCor[i] : TxtFte[i];
            if (watched != campo)
                continue;
            if (e->type() == QEvent::FocusIn)
                entra(campo);
            else if (e->type() == QEvent::FocusOut)
                saiCor(campo, i, fundo);
        }
        // Up raises the width's bars and Right the height's (whose positions run downwards):
        // the arrows act as the labels read, not as the bars lie.
        if (e->type() == QEvent::KeyPress && (watched == HSSel[i] || watched == VSSel[i])) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            QScrollBar *b = static_cast<QScrollBar *>(watched);
            const bool horizontal = watched == HSSel[i];
            const int sobe = horizontal ? Qt::Key_Up : Qt::Key_Right, desce = horizontal ? Qt::Key_Down : Qt::Key_Left;
            if (k == sobe || k == desce) {
                // Raising the size means adding on a horizontal bar but subtracting on a vertical
                // one. Right on a vertical bar gives true == false, so it subtracts: position 987
                // becomes 986 and the label goes from 012 to 013.
                const bool soma = (k == sobe) == horizontal;
                b->triggerAction(soma ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
                return true;
            }
        }
    }
    return PadraoDialogo::eventFilter(watched, e);
}

} // namespace formatting
