// The note editor.
#include "formatting/InputTag.h"

#include "formatting/Moldura.h"
#include "formatting/Nota.h"
#include "ui/Beep.h"
#include "ui/CaixaTexto.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "ui/SelecionaAoEntrar.h"
#include "workspace/Module1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <cmath>

namespace formatting {

namespace {
// The label above the text box names this limit in words, so the two must change together.
constexpr int TamanhoTexto = 150;

QLabel *rotulo(QWidget *pai, const QString &texto, const QRect &r)
{
    auto *l = textoClaro(new QLabel(texto, pai));
    l->setGeometry(r);
    return l;
}

// The count's leading number, to the nearest whole number (halves to the even one).
int numeroInicial(const QString &t)
{
    // Takes the number at the start and ignores what follows: "7a" gives 7, "2.5" gives 2, "3.5"
    // gives 4. Text that starts with no number, such as "a7", gives 0, which SaiCampo refuses.
    static const QRegularExpression n(QStringLiteral("^\\s*([-+]?\\d+(\\.\\d*)?)"));
    const QRegularExpressionMatch m = n.match(t);
    return m.hasMatch() ? int(std::nearbyint(m.captured(1).toDouble())) : 0;
}
} // namespace

// The caller fills MsgEntrada with the note and FonteDialogo with its look before constructing the
// window; both are read here and written back by MontaNota, so these globals are the window's
// input and its result.
InputTag::InputTag(QWidget *parent) : PadraoDialogo(parent, 29)
{
    using namespace Module1;
    setWindowTitle(QStringLiteral("ToolTipText - Título e Texto"));
    setFixedSize(ui::twipsToPixels(6600), ui::twipsToPixels(4560));
    setFont(ui::fontPoints(QStringLiteral("Arial"), 8));
    rotulo(this, QStringLiteral("Título (Tag) => Máximo 30 caracteres :"), ui::twipsRect(120, 120, 6360, 285));
    rotulo(this, QStringLiteral("Separador / Quantidade :"), ui::twipsRect(120, 885, 2400, 285));
    rotulo(this, QStringLiteral("Texto (ToolTip) da Célula Ativa => Máximo 150 caracteres :"),
           ui::twipsRect(120, 1320, 6360, 285));
    // Slot 0 is unused; 1 is the title, 2 the separator, 3 the count, with the length limits below
    // in the same order.
    const QRect lugares[4] = {{}, ui::twipsRect(120, 420, 6360, 345), ui::twipsRect(2640, 840, 450, 345),
                              ui::twipsRect(3180, 840, 540, 345)};
    const int limites[4] = {0, 30, 1, 2};
    for (int i = 1; i <= 3; ++i) {
        TxtGer[i] = new ui::CampoTexto(this);
        TxtGer[i]->setGeometry(lugares[i]);
        TxtGer[i]->setMaxLength(limites[i]);
        TxtGer[i]->installEventFilter(this);
    }
    TxtGer[2]->setAlignment(Qt::AlignCenter);
    TxtGer[3]->setAlignment(Qt::AlignCenter);
    // Set before SeparaNota runs, because the separator is read from this box and passed to it.
    TxtGer[2]->setText(QStringLiteral("="));
    TxtGer[3]->setText(QStringLiteral("20"));
    Texto = new ui::SelecionaAoEntrar<ui::CaixaTexto>(this);
    Texto->setGeometry(ui::twipsRect(120, 1620, 6360, 2040));
    Texto->setTabChangesFocus(true);
    Texto->installEventFilter(this);
    connect(Texto, &QPlainTextEdit::textChanged, this, [this] {
        const QString s = Texto->toPlainText();
        // The plain text editor has no length limit of its own, so surplus text is cut after the
        // change: pasting 160 characters leaves the first 150, with the caret at their end.
        if (s.size() > TamanhoTexto) {
            // Without the blocker setPlainText would emit textChanged and enter this handler again
            // from inside itself.
            const QSignalBlocker b(Texto);
            Texto->setPlainText(s.left(TamanhoTexto));
            Texto->moveCursor(QTextCursor::End);
        }
    });

    const char *botoes[] = {"Fon&te", "Cor F&undo", "&Ok", "&Fechar"};
    // Indices follow the order of adding: 1 font, 2 back colour, 3 Ok, 4 Fechar. SSRib_Click and
    // the hot key letters rely on it.
    for (int i = 0; i < 4; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(botoes[i]));
        b->setGeometry(ui::twipsRect(120 + i * 1620, 3900, 1500, 480));
        adicionaBotao(b);
    }
    defineTeclasAtalho(QStringLiteral("TUOF"));
    defineBotaoFechar(4);
    guardaTeclas()->installEventFilter(this);

    // Opening: the note in its parts, the fields in the tip look.
    const PartesNota p = SeparaNota(MsgEntrada, TxtGer[2]->text());
    TxtGer[1]->setText(p.titulo);
    TxtGer[2]->setText(p.separador);
    // Padded to two digits, the form SaiCampo also gives the count: 5 shows as "05".
    TxtGer[3]->setText(QStringLiteral("%1").arg(p.quantidade, 2, 10, QLatin1Char('0')));
    // The editor keeps line breaks as LF; the note keeps CR LF.
    Texto->setPlainText(QString(p.texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QFont f = ui::chosenFont(FonteDialogo.Nome, FonteDialogo.Tamanho, FonteDialogo.Negrito);
    f.setItalic(FonteDialogo.Italico);
    // The step through quint32 keeps a system colour, stored as a negative number, from being
    // sign-extended where long has 64 bits: -2147483643 becomes 2147483653, which is &H80000005.
    aplicaAparencia(f, ui::toQColor(long(quint32(FonteDialogo.Cor)), palette()),
                    ui::toQColor(long(quint32(FonteDialogo.CorFundo)), palette()));
    MarcaBotao(3);
}

// The count box is left out and keeps the window's own look. The widgets themselves hold the
// chosen look: the font, text and back colours are read back from Texto when a dialog opens and
// when the note is built.
void InputTag::aplicaAparencia(const QFont &fonte, const QColor &cor, const QColor &fundo)
{
    for (QWidget *w : {static_cast<QWidget *>(TxtGer[1]), static_cast<QWidget *>(TxtGer[2]),
                       static_cast<QWidget *>(Texto)}) {
        w->setFont(fonte);
        QPalette p = w->palette();
        p.setColor(QPalette::Text, cor);
        p.setColor(QPalette::Base, fundo);
        w->setPalette(p);
    }
}

void InputTag::EscolheFonteNota()
{
    using Module1::FonteDialogo;
    // FonteDialogo is shared, so it is first loaded with the look on screen; the font dialog then
    // starts from it rather than from another window's choice.
    const QFont f = Texto->font();
    FonteDialogo.Nome = f.family();
    FonteDialogo.Tamanho = Module1::TamanhoInteiro(ui::fontPointSize(f));
    FonteDialogo.Italico = f.italic();
    FonteDialogo.Negrito = f.bold();
    FonteDialogo.Cor = qint32(ui::fromQColor(Texto->palette().color(QPalette::Text)));
    if (Module1::EscolheFonte()) {
        QFont n = ui::chosenFont(FonteDialogo.Nome, FonteDialogo.Tamanho, FonteDialogo.Negrito);
        n.setItalic(FonteDialogo.Italico);
        // The font dialog sets the font and text colour here; the back colour is passed on from
        // Texto, so an earlier choice of it is kept.
        aplicaAparencia(n, ui::toQColor(long(quint32(FonteDialogo.Cor)), palette()),
                        Texto->palette().color(QPalette::Base));
    }
    QCoreApplication::processEvents();
    // Focus goes to guardaTeclas(), whose key presses eventFilter hands to AtalhoComCtrl, instead
    // of staying on the pressed button.
    guardaTeclas()->setFocus(Qt::OtherFocusReason);
}

void InputTag::EscolheCorFundo()
{
    const qint32 antes = qint32(ui::fromQColor(Texto->palette().color(QPalette::Base)));
    Module1::MsgNumero = Module1::EscolheCor(antes);
    // The number is compared with the one before, so a result equal to the present colour leaves
    // the fields untouched.
    if (Module1::MsgNumero != antes)
        aplicaAparencia(Texto->font(), Texto->palette().color(QPalette::Text),
                        ui::toQColor(long(quint32(Module1::MsgNumero)), palette()));
    QCoreApplication::processEvents();
    guardaTeclas()->setFocus(Qt::OtherFocusReason);
}

// Hands the results over through the globals, so it must run before accept(): ok_, set at the end,
// is what stops done() from replacing the note with MarcaCancelaNota.
void InputTag::MontaNota()
{
    using Module1::FonteDialogo;
    PartesNota p;
    p.titulo = TxtGer[1]->text();
    p.separador = TxtGer[2]->text();
    p.quantidade = numeroInicial(TxtGer[3]->text());
    // Undoes the conversion made at opening: a two-line text "a", LF, "b" goes into the note with
    // CR LF between the lines.
    p.texto = Texto->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QString nota;
    // MsgEntrada is replaced just when the parts could be joined; otherwise it keeps the text it
    // had, while the look below is written in both cases.
    if (formatting::MontaNota(p, nota))
        Module1::MsgEntrada = nota;
    const QFont f = Texto->font();
    FonteDialogo.Nome = f.family();
    FonteDialogo.Tamanho = Module1::TamanhoInteiro(ui::fontPointSize(f));
    FonteDialogo.Negrito = f.bold();
    FonteDialogo.Italico = f.italic();
    FonteDialogo.Cor = qint32(ui::fromQColor(Texto->palette().color(QPalette::Text)));
    FonteDialogo.CorFundo = qint32(ui::fromQColor(Texto->palette().color(QPalette::Base)));
    ok_ = true;
}

void InputTag::SSRib_Click(int indice, bool value)
{
    if (!value)
        return;
    switch (indice) {
    case 1:
        // The two choosers mark their button, run their dialog to its end and then release the
        // button, so that it can be pressed again.
        MarcaBotao(1);
        EscolheFonteNota();
        botao(1)->setValue(false);
        break;
    case 2:
        MarcaBotao(2);
        EscolheCorFundo();
        botao(2)->setValue(false);
        break;
    case 3:
        // Pressed from a field (its hot key, Enter), the field has not been left: its check
        // runs first, as leaving it would run it, so that Ok takes only checked values.
        if (QWidget *w = focusWidget(); w == TxtGer[2] || w == TxtGer[3])
            SaiCampo(w);
        MontaNota();
        accept();
        break;
    default:
        reject();
        break;
    }
}

// QDialog's accept() and reject() both end in done(), so one test of ok_ here covers the buttons,
// Esc and the close box.
void InputTag::done(int result)
{
    // Closed by any way but "Ok" (the close box too): nothing is to be written.
    if (!ok_)
        Module1::MsgEntrada = MarcaCancelaNota;
    PadraoDialogo::done(result);
}

// Runs when a field loses the focus, and from Ok for the field still holding it. TextoAoEntrar is
// shared by the fields and holds the text of the one entered last, so it fits just that field. The
// title and the note text pass unchecked.
void InputTag::SaiCampo(QObject *campo)
{
    // An empty separator is refused and the previous one put back, so that MontaNota gets a
    // character there.
    if (campo == TxtGer[2] && TxtGer[2]->text().isEmpty()) {
        ui::Beep(800, 100);
        TxtGer[2]->setText(TextoAoEntrar);
    } else if (campo == TxtGer[3]) {
        // The box is rewritten from the parsed number: "7" becomes "07" and "5x" becomes "05",
        // while "0" and "ab" both read as 0 and bring back the earlier count.
        const int n = numeroInicial(TxtGer[3]->text());
        if (n >= 1 && n <= 99) {
            TxtGer[3]->setText(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        } else {
            // The count takes 1 to 99 (two characters): anything else brings the previous one
            // back.
            ui::Beep(800, 100);
            TxtGer[3]->setText(TextoAoEntrar);
        }
    }
}

bool InputTag::eventFilter(QObject *watched, QEvent *e)
{
    const bool campo = watched == TxtGer[1] || watched == TxtGer[2] || watched == TxtGer[3] || watched == Texto;
    if (campo) {
        // Esc in a field presses Fechar, which rejects the window, and the key is consumed so that
        // it is not handled a second time.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
            botao(4)->setValue(true);
            return true;
        }
        // The text is noted before the user can edit it, which gives SaiCampo its value to
        // restore. Neither focus event is consumed, so the field still does its own focus
        // handling.
        if (e->type() == QEvent::FocusIn) {
            TextoAoEntrar = watched == Texto ? Texto->toPlainText() : static_cast<QLineEdit *>(watched)->text();
        } else if (e->type() == QEvent::FocusOut) {
            SaiCampo(watched);
        }
    } else if (watched == guardaTeclas() && e->type() == QEvent::KeyPress) {
        if (AtalhoComCtrl(*this, *static_cast<QKeyEvent *>(e)))
            return true;
    }
    return PadraoDialogo::eventFilter(watched, e);
}

} // namespace formatting
