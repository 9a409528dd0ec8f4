// The grid-colour window.
#include "formatting/GridsHeaders.h"

#include "formatting/Moldura.h"

#include "grid/Spread.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workspace/Module1.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

namespace formatting {

namespace {
// BackColorStyle of each option, by the option's index.
constexpr int EstiloDaOpcao[5] = {-1, 1, 0, 2, 3};
} // namespace

GridsHeaders::GridsHeaders(QWidget *parent) : PadraoDialogo(parent, 26)
{
    setWindowTitle(QStringLiteral("Grids e Headers - Formatação"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(ui::twipsToPixels(6300), ui::twipsToPixels(3960));
    setFont(ui::fontPoints(QStringLiteral("Arial"), 8));
    using ui::twipsRect;

    auto *cores = textoClaro(new QGroupBox(QStringLiteral("Cores"), this));
    cores->setGeometry(twipsRect(120, 60, 3300, 3060));
    const char *rotulos[8] = {"", " Grids", " Bloqueadas Texto", " Bloqueadas Fundo", " Linhas Ímpares Texto",
                              " Linhas Ímpares Fundo", " Linhas Pares Texto", " Linhas Pares Fundo"};
    // The index i is also the slot in AjustesCores::cores, so button order and that array must
    // change together; slot 0 stays null. Button 3 sits at 270 + 2 * 390 = 1050 twips.
    for (int i = 1; i <= 7; ++i) {
        CmdCor[i] = new ui::PictureButton(cores);
        CmdCor[i]->setGeometry(twipsRect(120, 270 + (i - 1) * 390, 600, 330));
        textoClaro(new QLabel(QString::fromUtf8(rotulos[i]), cores))->setGeometry(twipsRect(780, 285 + (i - 1) * 390, 2460, 285));
        // Releases are ignored, because CmdCor_Click itself releases the button when it ends.
        connect(CmdCor[i], &ui::PictureButton::Click, this, [this, i](bool v) {
            if (v)
                acaoGuardada([this, i] { CmdCor_Click(i); });
        });
    }
    auto *grades = textoClaro(new QGroupBox(QStringLiteral("Grids"), this));
    grades->setGeometry(twipsRect(3540, 60, 2640, 1200));
    const char *linhas[3] = {"Vertical", "Horizontal", "Sólido"};
    for (int i = 0; i < 3; ++i) {
        Check1[i] = textoClaro(new QCheckBox(QString::fromUtf8(linhas[i]), grades));
        Check1[i]->setGeometry(twipsRect(120, 270 + i * 300, 2400, 285));
    }
    auto *fundo = textoClaro(new QGroupBox(QStringLiteral("Cor de Fundo"), this));
    fundo->setGeometry(twipsRect(3540, 1320, 2640, 1800));
    const char *opcoes[5] = {"", "Atrás das linhas de Grid", "Sobre as linhas de Grid", "Sobre as linhas Horizontais",
                             "Sobre as linhas Verticais"};
    // The four radio buttons share the group box as parent, which is what makes Qt keep them
    // exclusive of each other.
    for (int i = 1; i <= 4; ++i) {
        Option1[i] = textoClaro(new QRadioButton(QString::fromUtf8(opcoes[i]), fundo));
        Option1[i]->setGeometry(twipsRect(120, 270 + (i - 1) * 360, 2460, 285));
    }

    const char *botoes[] = {"&Ok", "&Aplicar", "&Fechar"};
    // The order of adding sets the indices SSRib_Click tests: 1 Ok, 2 Aplicar, 3 Fechar.
    for (int i = 0; i < 3; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(botoes[i]));
        b->setGeometry(twipsRect(240 + i * 2040, 3300, 1700, 480));
        adicionaBotao(b);
    }
    defineTeclasAtalho(QStringLiteral("OAF"), true);
    defineBotaoFechar(3);
    guardaTeclas()->installEventFilter(this);

    // Opening: the sheet as it is.
    AjustesCores a;
    // With no active sheet the controls show the AjustesCores defaults: colours 0, both line
    // directions on, solid off, no option chosen.
    if (grid::Spread *g = Module1::SpreadAtivo)
        a = LeCores(*g);
    // The buttons' back colours are the window's store of the chosen colours; ajustes() reads them
    // back from there, so changing one for mere looks would change what is applied.
    for (int i = 1; i <= 7; ++i)
        CmdCor[i]->setBackColor(long(a.cores[size_t(i)]));
    Check1[0]->setChecked(a.vertical);
    Check1[1]->setChecked(a.horizontal);
    Check1[2]->setChecked(a.solido);
    // Style 1 checks option 1, style 0 option 2, styles 2 and 3 options 3 and 4. An unknown style,
    // -1, checks none, as the loop starts after the -1 held in slot 0 of the table.
    for (int i = 1; i <= 4; ++i)
        if (EstiloDaOpcao[i] == a.estiloFundo)
            Option1[i]->setChecked(true);
    marcaBotao(1);
}

// The reverse of the loading in the constructor: it gathers the settings from the controls at the
// moment of the call and changes nothing.
AjustesCores GridsHeaders::ajustes() const
{
    AjustesCores a;
    for (int i = 1; i <= 7; ++i)
        a.cores[size_t(i)] = grid::Color(CmdCor[i]->backColor());
    a.vertical = Check1[0]->isChecked();
    a.horizontal = Check1[1]->isChecked();
    a.solido = Check1[2]->isChecked();
    // The loop ends at the first checked option. With none checked estiloFundo stays -1, and the
    // sheet keeps the style it has.
    for (int i = 1; i <= 4 && a.estiloFundo < 0; ++i)
        if (Option1[i]->isChecked())
            a.estiloFundo = EstiloDaOpcao[i];
    return a;
}

void GridsHeaders::showEvent(QShowEvent *e)
{
    PadraoDialogo::showEvent(e);
    // Just the first showing moves the focus to the grid line colour; a later one leaves it where
    // the user had it.
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        CmdCor[1]->setFocus(Qt::OtherFocusReason);
    }
}

void GridsHeaders::CmdCor_Click(int i)
{
    // MsgNumero is shared by the program and takes the returned number even after a cancel, so
    // DialogoOK decides whether the button takes the colour.
    Module1::MsgNumero = Module1::EscolheCor(qint32(CmdCor[i]->backColor()));
    if (Module1::DialogoOK)
        CmdCor[i]->setBackColor(Module1::MsgNumero);
    // Released after the colour dialog has ended, so that the button can be pressed again; pending
    // events are then handled before this window is brought back to the front.
    CmdCor[i]->setValue(false);
    QCoreApplication::processEvents();
    activateWindow();
}

void GridsHeaders::AplicaCores()
{
    // The namespace picks the free function, which the member of the same name hides. That
    // function asks the edit guard again, so the sheet may refuse although the window opened.
    formatting::AplicaCores(ajustes());
    QCoreApplication::processEvents();
}

void GridsHeaders::SSRib_Click(int indice, bool value)
{
    if (!value)
        return;
    switch (indice) {
    case 1:
        AplicaCores();
        close();
        break;
    case 2:
        // Aplicar keeps the window open, so its button has to be released and the window activated
        // again; the other branches close and need neither.
        AplicaCores();
        botao(2)->setValue(false);
        MarcaBotao(2);
        activateWindow();
        break;
    default:
        close();
        break;
    }
}

bool GridsHeaders::eventFilter(QObject *watched, QEvent *e)
{
    // A key press on guardaTeclas() is offered to AtalhoComCtrl first; one it does not use goes on
    // to PadraoDialogo's own handling.
    if (watched == guardaTeclas() && e->type() == QEvent::KeyPress) {
        if (AtalhoComCtrl(*this, *static_cast<QKeyEvent *>(e)))
            return true;
    }
    return PadraoDialogo::eventFilter(watched, e);
}

} // namespace formatting
