// The cell type window.
#include "formatting/CellType.h"

#include "formatting/Moldura.h"
#include "shared/PiscaBotao.h"

#include "grid/Spread.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/KeyToolbar.h"
#include "ui/Keys.h"
#include "ui/PictureButton.h"
#include "ui/SelecionaAoEntrar.h"
#include "workspace/Module1.h"
#include "workspace/ServicosTexto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace formatting {

namespace {
// Shows and edits the type settings of the active grid cell in a dialog of five tabs. The
// constructor builds the controls, fills them from an AjustesTipo through mostraAjustes and opens
// the tab of the cell's type; applying gathers them again with ajustes and hands them to
// formatting::AplicaTipo. Clicks, hot letters, F11 and F12 all turn the page through
// SSRibTit_Click, which keeps PaginaAtual. Field checks run from eventFilter: TextoEntrada holds
// the text to restore, emMensagem_ blocks nested checks, and TextoDigitado tells VScroll_Change
// that typed text may be ahead of the bar.
constexpr long CorAbaAtual = 0x000000;     // the page shown: its tab black, the caption white
constexpr long CorTextoBotao = 0x80000012; // system colour: button text
constexpr int Linha = 330;                 // the rows of a page, in twips
// A letter's place, counted from 1, picks its action in TeclaAtalhoTipo: M, N, D, T, E give the
// tabs 1 to 5, the dash fills place 6, and O, A, F give 7 to 9 for the buttons.
const QString LetrasAtalho = QStringLiteral("MNDTE-OAF");

// Three pages share this list, and the settings store the chosen index, so reordering the texts
// changes the meaning of the stored numbers.
QStringList orientacoes()
{
    return {QStringLiteral("Horizontal"), QStringLiteral("Vertical EPD"), QStringLiteral("Abaixo"),
            QStringLiteral("Acima"),      QStringLiteral("Invertido"),    QStringLiteral("Vertical DPE")};
}
} // namespace

CellType::CellType(QWidget *parent) : PadraoDialogo(parent, 24)
{
    setWindowTitle(QStringLiteral("Formatação de Célula"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(ui::twipsToPixels(6525), ui::twipsToPixels(4035));
    setFont(ui::fontPoints(QStringLiteral("Arial"), 8));

    const char *abas[] = {"&Moeda", "&Número", "&Data", "&Texto", "&Estático"};
    for (int i = 0; i < 5; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(abas[i]));
        b->setGeometry(ui::twipsRect(60 + i * 1290, 60, 1245, 420));
        // The handlers capture the index that add returns, which starts at 1 and so equals the
        // page number.
        const int indice = SSRibTit.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, indice](bool v) {
            if (v)
                SSRibTit_Click(indice);
        });
        // Marks the tab under the mouse. The current tab is left out because its black background
        // shows which page is open; piscaAba clears the marks again.
        connect(b, &ui::PictureButton::MouseMove, this, [this, indice] {
            if (indice != PaginaAtual)
                SSRibTit[indice]->setBackColor(ui::CorMarca);
        });
        // Lets eventFilter catch F11 and F12 while a tab has the focus.
        b->installEventFilter(this);
    }

    // Three frames serve five tabs and lie on the same rectangle, all hidden until mostraPagina
    // shows one. They must exist before the constroi methods, which put their controls inside
    // them.
    for (QFrame **f : {&frmNum, &frmData, &frmTexto}) {
        *f = new QFrame(this);
        (*f)->setGeometry(ui::twipsRect(60, 540, 6405, 2805));
        (*f)->setFrameShape(QFrame::StyledPanel);
        (*f)->hide();
    }
    constroiNumero();
    constroiData();
    constroiTexto();

    auto *faixa = new QLabel(this);
    faixa->setGeometry(ui::twipsRect(0, 3405, 6525, 630));
    faixa->setAutoFillBackground(true);
    QPalette cinza = faixa->palette();
    cinza.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    faixa->setPalette(cinza);
    const char *botoes[] = {"&Ok", "&Aplicar", "&Fechar"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(botoes[i]));
        b->setGeometry(ui::twipsRect(435 + i * 2077, 3480, 1500, 480));
        adicionaBotao(b);
    }
    // The frame's keyboard marking is not this window's: F11 and F12 turn the pages, and no
    // key presses the marked button (Esc does not close it either).
    defineTeclasAtalho(QStringLiteral("OAF"));
    for (const QChar letra : QStringLiteral("MNDTE"))
        adicionaFerramentaLetra(letra);
    connect(barraTeclas(), &ui::KeyToolbar::toolClick, this, [this](const QString &tool) {
        // Only tools whose name has four characters and ends in a tab letter are handled here, so
        // a button letter such as O does not reach TeclaAtalhoTipo by this path.
        if (tool.size() == 4 && QStringLiteral("MNDTE").contains(tool.at(3)))
            TeclaAtalhoTipo(tool.at(3).unicode());
    });
    guardaTeclas()->installEventFilter(this);

    // Loading: the active cell's type chooses the page, its settings fill it.
    AjustesTipo a;
    // Column and row are moved to the active cell before LeCelula reads it. With no active grid,
    // the settings keep the defaults of AjustesTipo.
    if (grid::Spread *g = Module1::SpreadAtivo) {
        grid::skipIfRefused([&] { g->SetCol(g->ActiveCol()); });
        grid::skipIfRefused([&] { g->SetRow(g->ActiveRow()); });
        LeCelula(*g, a);
    }
    mostraAjustes(a);
    if (a.pagina == PaginaTexto || a.pagina == PaginaEstatico)
        TextoDigitado = true;
    // The bar runs against the number: a length of 999 puts it at 32767 - 999 = 31768. A length
    // outside 0 to 32767 leaves the bar where it is.
    const int v = int(NumeroDoCampo(TxtGer[3]->text()));
    if (v >= 0 && v <= 32767)
        VScroll->setValue(32767 - v);
    // SSRibTit_Click does nothing but release the tab when asked for the current page, so
    // PaginaAtual must first differ from the page wanted: 2 when opening page 1, otherwise 1.
    PaginaAtual = a.pagina == 1 ? 2 : 1;
    SSRibTit[a.pagina]->setValue(true);
    // If setValue has already turned the page, this call finds indice equal to PaginaAtual and
    // only releases the tab.
    SSRibTit_Click(a.pagina);
    marcaBotao(1);
}

// A label is kept in Label1 only when an index is given; the default of -1 makes one that is not
// reached again by number.
QLabel *CellType::rotuloEm(QWidget *pai, const QString &texto, int x, int y, int largura, int indice)
{
    auto *l = textoClaro(new QLabel(texto, pai));
    l->setGeometry(ui::twipsRect(x, y, largura, 285));
    if (indice >= 0)
        Label1[size_t(indice)] = l;
    return l;
}

// The index is the list's place in Combo1, by which mostraAjustes and ajustes find it. The list
// sits 30 twips above the row's y, beside a label placed at y itself.
QComboBox *CellType::listaEm(QWidget *pai, int indice, const QStringList &itens, int x, int y, int largura)
{
    auto *c = new QComboBox(pai);
    c->addItems(itens);
    c->setEditable(false);
    c->setGeometry(ui::twipsRect(x, y - 30, largura, 300));
    c->installEventFilter(this);
    Combo1[size_t(indice)] = c;
    return c;
}

// Puts the field in TxtGer, where eventFilter looks it up to choose its checks. The same index
// selects the rules in TxtGer_LostFocus and FiltraCaractere, so it cannot be changed in one place
// alone.
QLineEdit *CellType::campoEm(QWidget *pai, int indice, const QString &texto, int maximo, Qt::Alignment alinhamento,
                             int x, int y, int largura)
{
    auto *t = new ui::CampoTexto(texto, pai);
    t->setMaxLength(maximo);
    t->setAlignment(alinhamento);
    t->setGeometry(ui::twipsRect(x, y - 30, largura, 300));
    t->installEventFilter(this);
    TxtGer[size_t(indice)] = t;
    return t;
}

QCheckBox *CellType::caixaEm(QWidget *pai, int indice, const QString &texto, int x, int y, int largura)
{
    auto *c = textoClaro(new QCheckBox(texto, pai));
    c->setGeometry(ui::twipsRect(x, y, largura, 285));
    c->installEventFilter(this);
    Check1[size_t(indice)] = c;
    return c;
}

// Builds the one frame that the currency and number pages share. Controls that belong to a single
// page are made here too, and mostraPagina shows or hides them.
void CellType::constroiNumero()
{
    QFrame *f = frmNum;
    const int xr = 120, xc = 1740, lc = 1500;
    rotuloEm(f, QStringLiteral("Orientação :"), xr, 150, 1560);
    listaEm(f, 5, orientacoes(), xc, 150, lc);
    rotuloEm(f, QStringLiteral("Estilo Negativo :"), xr, 150 + Linha, 1560);
    listaEm(f, 6, {QStringLiteral("Padrão"), QStringLiteral("(R$1.1)"), QStringLiteral("-R$1.1"), QStringLiteral("R$-1.1"),
                   QStringLiteral("R$1.1-"), QStringLiteral("(1.1R$)"), QStringLiteral("-1.1R$"), QStringLiteral("1.1-R$"),
                   QStringLiteral("1.1R$-"), QStringLiteral("-1.1 R$"), QStringLiteral("-R$ 1.1"), QStringLiteral("1.1 R$-"),
                   QStringLiteral("R$ 1.1-"), QStringLiteral("R$ -1.1"), QStringLiteral("1.1- R$"), QStringLiteral("(R$ 1.1)"),
                   QStringLiteral("(1.1 R$)")},
            xc, 150 + Linha, lc);
    // Takes the same place as list 6, the currency styles; mostraPagina leaves just one of the two
    // visible.
    listaEm(f, 4, {QStringLiteral("Padrão"), QStringLiteral("(1.1)"), QStringLiteral("-1.1"), QStringLiteral("- 1.1"),
                   QStringLiteral("1.1-"), QStringLiteral("1.1 -")},
            xc, 150 + Linha, lc);
    rotuloPositivo_ = rotuloEm(f, QStringLiteral("Estilo Positivo :"), xr, 150 + 2 * Linha, 1560);
    listaEm(f, 7, {QStringLiteral("Padrão"), QStringLiteral("R$1.1"), QStringLiteral("1.1R$"), QStringLiteral("R$ 1.1"),
                   QStringLiteral("1.1 R$")},
            xc, 150 + 2 * Linha, lc);
    rotuloEm(f, QStringLiteral("Valor Mínimo :"), xr, 150 + 3 * Linha, 1560);
    campoEm(f, 4, QStringLiteral("-99999999,99"), 17, Qt::AlignRight | Qt::AlignVCenter, xc, 150 + 3 * Linha, lc);
    rotuloEm(f, QStringLiteral("Valor Máximo :"), xr, 150 + 4 * Linha, 1560);
    campoEm(f, 5, QStringLiteral("99999999,99"), 17, Qt::AlignRight | Qt::AlignVCenter, xc, 150 + 4 * Linha, lc);
    rotuloEm(f, QStringLiteral("Casas Decimais :"), xr, 150 + 5 * Linha, 1560);
    QStringList casas;
    // Gives "00" to "06", so the index of the choice is also the number of decimal places.
    for (int i = 0; i <= 6; ++i)
        casas << QStringLiteral("0%1").arg(i);
    listaEm(f, 8, casas, xc, 150 + 5 * Linha, 700);
    rotuloEm(f, QStringLiteral("Separadores :"), xr, 150 + 6 * Linha, 1560);
    // The two one-character fields close together, so that "<= Fixos <=" ends before the
    // right column's check boxes.
    campoEm(f, 10, QStringLiteral("."), 1, Qt::AlignCenter, xc, 150 + 6 * Linha, 300)->setEnabled(false);
    campoEm(f, 7, QStringLiteral(","), 1, Qt::AlignCenter, xc + 330, 150 + 6 * Linha, 300)->setEnabled(false);
    // The label starts at 1740 + 660 = 2400 and is 930 wide, so it ends at 3330, 30 twips before
    // the right column at 3360.
    rotuloEm(f, QStringLiteral("<= Fixos <="), xc + 660, 150 + 6 * Linha, 3330 - (xc + 660), 9);

    Frame2 = new QFrame(f);
    Frame2->setGeometry(ui::twipsRect(3360, 90, 2940, 720));
    Frame2->setFrameShape(QFrame::StyledPanel);
    rotuloEm(Frame2, QStringLiteral("Botão de rotação"), 90, 30, 1800);
    caixaEm(Frame2, 8, QStringLiteral("Habilitar"), 90, 360, 1080);
    rotuloEm(Frame2, QStringLiteral("Incremento :"), 1170, 360, 960, 8)->setEnabled(false);
    campoEm(Frame2, 8, QStringLiteral("1,10"), 6, Qt::AlignCenter, 2130, 360, 600)->setEnabled(false);

    const int xd = 3360;
    caixaEm(f, 7, QStringLiteral("Mostrar Negativo em Vermelho"), xd, 900, 2820)->setChecked(true);
    caixaEm(f, 12, QStringLiteral("Mostrar 0 (zero) inicial"), xd, 900 + Linha, 2820)->setChecked(true);
    caixaEm(f, 13, QStringLiteral("Elipse"), xd, 900 + 2 * Linha, 2820);
    caixaEm(f, 9, QStringLiteral("Mostrar Símbolo Moeda =>"), xd, 900 + 3 * Linha, 2280);
    campoEm(f, 9, QStringLiteral("R$"), 4, Qt::AlignCenter, xd + 2280, 900 + 3 * Linha, 540)->setEnabled(false);
    caixaEm(f, 10, QStringLiteral("Mostrar Separadores de inteiros \".\""), xd, 900 + 4 * Linha, 3000)->setChecked(true);

    // The increment field and its label follow the spin button's box. They were disabled by hand
    // above because the box starts unchecked and toggled fires only on a change.
    connect(Check1[8], &QCheckBox::toggled, this, [this](bool on) {
        TxtGer[8]->setEnabled(on);
        Label1[8]->setEnabled(on);
    });
    connect(Check1[9], &QCheckBox::toggled, TxtGer[9], &QWidget::setEnabled);
    connect(Check1[10], &QCheckBox::toggled, TxtGer[10], &QWidget::setEnabled);
}

// Builds the date page. The separator options use places 1 to 3 of OptionDt and leave place 0
// null.
void CellType::constroiData()
{
    QFrame *f = frmData;
    const int xr = 120, xc = 1560, lc = 1620;
    rotuloEm(f, QStringLiteral("Formato :"), xr, 150, 1400);
    listaEm(f, 0, {QStringLiteral("DD/MM/AAAA"), QStringLiteral("MM/DD/AAAA"), QStringLiteral("AAAA/MM/DD")}, xc, 150, lc);
    rotuloEm(f, QStringLiteral("Orientação :"), xr, 150 + Linha, 1400);
    listaEm(f, 1, orientacoes(), xc, 150 + Linha, lc);
    rotuloEm(f, QStringLiteral("Data Mínima :"), xr, 150 + 2 * Linha, 1400);
    campoEm(f, 0, QStringLiteral("01/01/1900"), 10, Qt::AlignCenter, xc, 150 + 2 * Linha, lc);
    rotuloEm(f, QStringLiteral("Data Máxima :"), xr, 150 + 3 * Linha, 1400);
    campoEm(f, 1, QStringLiteral("31/12/2100"), 10, Qt::AlignCenter, xc, 150 + 3 * Linha, lc);

    const int xd = 3480;
    caixaEm(f, 1, QStringLiteral("Botão de Rotação"), xd, 150, 2820);
    caixaEm(f, 2, QStringLiteral("Elipse"), xd, 150 + Linha, 2820);
    QLabel *sep = rotuloEm(f, QStringLiteral("Separador de DD MM AAAA"), xd, 150 + 2 * Linha + 60, 2820, 2);
    sep->setAlignment(Qt::AlignCenter);
    sep->setAutoFillBackground(true);
    QPalette p = sep->palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::WindowText, Qt::black);
    sep->setPalette(p);
    const char *opcoes[] = {"\"/\" = Barra (Normal)", "\"-\" = Traço (Menos)", "\" \" = Espaço (Branco)"};
    for (int i = 1; i <= 3; ++i) {
        // Radio buttons with the same parent exclude each other. The case options have frmTexto as
        // parent, so the two groups do not disturb one another.
        auto *o = textoClaro(new QRadioButton(QString::fromUtf8(opcoes[i - 1]), f));
        o->setGeometry(ui::twipsRect(xd + 120, 150 + (2 + i) * Linha + 90, 2700, 285));
        OptionDt[size_t(i)] = o;
    }
    OptionDt[1]->setChecked(true);
}

// Builds the page shared by the text and static tabs, including the bar that steps the length in
// field 3.
void CellType::constroiTexto()
{
    QFrame *f = frmTexto;
    const int xr = 120, xc = 1560, lc = 1620;
    rotuloEm(f, QStringLiteral("Formato :"), xr, 150, 1400);
    listaEm(f, 3, {QStringLiteral("Geral"), QStringLiteral("Alpha"), QStringLiteral("Alpha Numérico"), QStringLiteral("Numérico")},
            xc, 150, lc);
    rotuloEm(f, QStringLiteral("Orientação :"), xr, 150 + Linha, 1400);
    listaEm(f, 2, orientacoes(), xc, 150 + Linha, lc);
    rotuloEm(f, QStringLiteral("Tamanho :"), xr, 150 + 2 * Linha, 1400);
    campoEm(f, 3, QStringLiteral("999"), 5, Qt::AlignCenter, xc, 150 + 2 * Linha, 900);
    VScroll = new QScrollBar(Qt::Vertical, f);
    // The bar's value is 32767 minus the length, so the up arrow, which lowers the value, raises
    // the length. The constructor brings bar and field together after loading.
    VScroll->setRange(0, 32767);
    VScroll->setSingleStep(1);
    VScroll->setPageStep(1);
    VScroll->setGeometry(ui::twipsRect(xc + 900, 150 + 2 * Linha - 45, 255, 330));
    VScroll->installEventFilter(this);
    connect(VScroll, &QScrollBar::valueChanged, this, [this] { VScroll_Change(); });

    const int xd = 3480;
    // The options appear in a different order from their numbers: the default comes first but is
    // 1, lower case is 0 and upper case 2. These numbers are what AjustesTipo::caixa holds.
    const struct {
        int indice;
        const char *texto;
    } casos[] = {{1, "Padrão"}, {0, "minúsculas"}, {2, "MAIÚSCULAS"}};
    for (int i = 0; i < 3; ++i) {
        auto *o = textoClaro(new QRadioButton(QString::fromUtf8(casos[i].texto), f));
        o->setGeometry(ui::twipsRect(xd, 150 + i * Linha, 2820, 285));
        o->installEventFilter(this);
        Option1[size_t(casos[i].indice)] = o;
    }
    Option1[1]->setChecked(true);
    caixaEm(f, 4, QStringLiteral("Multiplas Linhas"), xd, 150 + 3 * Linha + 90, 2820);
    caixaEm(f, 5, QStringLiteral("Senha"), xd, 150 + 4 * Linha + 90, 2820);
    caixaEm(f, 3, QStringLiteral("Elipse"), xd, 150 + 5 * Linha + 90, 2820);
    // Several lines and a password exclude each other: each change of one switches the other.
    connect(Check1[4], &QCheckBox::toggled, this, [this] { Check1[5]->setEnabled(!Check1[5]->isEnabled()); });
    // Both handlers flip the other box's state instead of setting it, so they count on both boxes
    // starting enabled and unchecked. Switching one enabled elsewhere would put the pair out of
    // step.
    connect(Check1[5], &QCheckBox::toggled, this, [this] { Check1[4]->setEnabled(!Check1[4]->isEnabled()); });
}

// Pages 1 and 2 give the same frame, and so do 4 and 5. SSRibTit_Click compares the results to
// learn whether a change of tab needs another frame.
QFrame *CellType::quadro(int pagina) const
{
    return pagina <= 2 ? frmNum : pagina == 3 ? frmData : frmTexto;
}

// Fills the controls of all the pages, not just the one to be opened. The separator fields 7 and
// 10 are not touched and keep the texts from constroiNumero. Setting a box fires its toggled
// handler, which also updates the fields that depend on it.
void CellType::mostraAjustes(const AjustesTipo &a)
{
    Combo1[5]->setCurrentIndex(a.orientacao);
    Combo1[6]->setCurrentIndex(a.negativoMoeda);
    Combo1[7]->setCurrentIndex(a.positivoMoeda);
    Combo1[4]->setCurrentIndex(a.negativoNumero);
    TxtGer[4]->setText(a.minimo);
    TxtGer[5]->setText(a.maximo);
    Combo1[8]->setCurrentIndex(a.casas);
    Check1[8]->setChecked(a.giro);
    TxtGer[8]->setText(a.incremento);
    Check1[7]->setChecked(a.negativoVermelho);
    Check1[12]->setChecked(a.zeroInicial);
    Check1[13]->setChecked(a.elipse);
    Check1[9]->setChecked(a.mostraSimbolo);
    TxtGer[9]->setText(a.simbolo);
    Check1[10]->setChecked(a.mostraSeparador);

    Combo1[0]->setCurrentIndex(a.formatoData);
    Combo1[1]->setCurrentIndex(a.orientacaoData);
    TxtGer[0]->setText(a.dataMinima);
    TxtGer[1]->setText(a.dataMaxima);
    Check1[1]->setChecked(a.giroData);
    Check1[2]->setChecked(a.elipseData);
    // Character codes: 45 is the dash and 32 the space; any other value, 47 included, selects the
    // slash.
    OptionDt[a.separadorData == 45 ? 2 : a.separadorData == 32 ? 3 : 1]->setChecked(true);

    Combo1[3]->setCurrentIndex(a.conjunto);
    Combo1[2]->setCurrentIndex(a.orientacaoTexto);
    TxtGer[3]->setText(a.tamanho);
    // A number outside 0 to 2 leaves the default option chosen by constroiTexto.
    if (a.caixa >= 0 && a.caixa <= 2)
        Option1[size_t(a.caixa)]->setChecked(true);
    Check1[4]->setChecked(a.multiplasLinhas);
    Check1[5]->setChecked(a.senha);
    Check1[3]->setChecked(a.elipseTexto);
}

// The reverse of mostraAjustes, so a new setting needs a line in both. It reads the controls of
// hidden pages as well; pagina tells which of them count.
AjustesTipo CellType::ajustes() const
{
    AjustesTipo a;
    a.pagina = PaginaAtual;
    a.orientacao = Combo1[5]->currentIndex();
    a.negativoMoeda = Combo1[6]->currentIndex();
    a.positivoMoeda = Combo1[7]->currentIndex();
    a.negativoNumero = Combo1[4]->currentIndex();
    a.minimo = TxtGer[4]->text();
    a.maximo = TxtGer[5]->text();
    a.casas = Combo1[8]->currentIndex();
    a.separadorDecimal = TxtGer[7]->text();
    a.separadorMilhar = TxtGer[10]->text();
    a.giro = Check1[8]->isChecked();
    a.incremento = TxtGer[8]->text();
    a.negativoVermelho = Check1[7]->isChecked();
    a.zeroInicial = Check1[12]->isChecked();
    a.elipse = Check1[13]->isChecked();
    a.mostraSimbolo = Check1[9]->isChecked();
    a.simbolo = TxtGer[9]->text();
    a.mostraSeparador = Check1[10]->isChecked();

    a.formatoData = Combo1[0]->currentIndex();
    a.orientacaoData = Combo1[1]->currentIndex();
    a.dataMinima = TxtGer[0]->text();
    a.dataMaxima = TxtGer[1]->text();
    a.giroData = Check1[1]->isChecked();
    a.elipseData = Check1[2]->isChecked();
    // The codes must match those read in mostraAjustes: 47 for the slash, 45 for the dash, and 32
    // when neither of the first two options is on.
    a.separadorData = OptionDt[1]->isChecked() ? 47 : OptionDt[2]->isChecked() ? 45 : 32;

    a.conjunto = Combo1[3]->currentIndex();
    a.orientacaoTexto = Combo1[2]->currentIndex();
    a.tamanho = TxtGer[3]->text();
    a.caixa = Option1[0]->isChecked() ? 0 : Option1[1]->isChecked() ? 1 : 2;
    a.multiplasLinhas = Check1[4]->isChecked();
    a.senha = Check1[5]->isChecked();
    a.elipseTexto = Check1[3]->isChecked();
    return a;
}

// Shows the page's frame and, on the shared numeric frame, the controls of that page alone. Hiding
// the previous frame is left to SSRibTit_Click.
void CellType::mostraPagina(int pagina)
{
    quadro(pagina)->show();
    if (pagina <= 2) {
        const bool moeda = pagina == 1;
        Combo1[4]->setVisible(!moeda);
        for (QWidget *w : {static_cast<QWidget *>(Combo1[6]), static_cast<QWidget *>(Combo1[7]),
                           static_cast<QWidget *>(rotuloPositivo_), static_cast<QWidget *>(Check1[9]),
                           static_cast<QWidget *>(TxtGer[9])})
            w->setVisible(moeda);
        // The enabled state is taken again from the boxes each time, so a field cannot be open for
        // typing while its box is off.
        TxtGer[8]->setEnabled(Check1[8]->isChecked());
        Label1[8]->setEnabled(Check1[8]->isChecked());
        if (moeda)
            TxtGer[9]->setEnabled(Check1[9]->isChecked());
    }
}

// Turns to the given page. The old tab and frame are restored while PaginaAtual still names them,
// and only then does it change. Going from 1 to 2 hides nothing, since both use frmNum.
void CellType::SSRibTit_Click(int indice)
{
    if (indice != PaginaAtual) {
        SSRibTit[PaginaAtual]->setBackColor(ui::CorFaceBotao);
        SSRibTit[PaginaAtual]->setForeColor(CorTextoBotao);
        if (quadro(PaginaAtual) != quadro(indice))
            quadro(PaginaAtual)->hide();
        mostraPagina(indice);
        PaginaAtual = indice;
        SSRibTit[indice]->setBackColor(CorAbaAtual);
        SSRibTit[indice]->setForeColor(ui::CorBranca);
    }
    // The tab is released even on the current page, so that it can be pressed again. The handler
    // in the constructor ignores the false value.
    SSRibTit[indice]->setValue(false);
}

// The codes 122 and 123 stand for F11, one page back, and F12, one page on. The pages go round:
// back from 1 gives 5, and on from 5 gives 1.
void CellType::TeclaPagina(int keyCode)
{
    if (keyCode == 122)
        SSRibTit[PaginaAtual == 1 ? 5 : PaginaAtual - 1]->setValue(true);
    else if (keyCode == 123)
        SSRibTit[PaginaAtual == 5 ? 1 : PaginaAtual + 1]->setValue(true);
}

void CellType::piscaAba(int indice)
{
    auto beep = [] {
        if (!Module1::Opcionais[7])
            ui::Beep(Module1::BeepFrequencia[5], Module1::BeepDuracao[5]);
    };
    // Clears the marks that mouse moves left on other tabs, so that only the flashing one stands
    // out.
    for (int i = 1; i <= 5; ++i)
        if (i != PaginaAtual)
            SSRibTit[i]->setBackColor(ui::CorFaceBotao);
    // The colour the tab ends in: black if its page is already open, otherwise the mark colour
    // until the page turns.
    const long fim = indice == PaginaAtual ? CorAbaAtual : ui::CorMarca;
    // A window closed while its tab flashed turns no page.
    if (shared::PiscaBotao(this, SSRibTit[indice], fim, beep))
        SSRibTit[indice]->setValue(true);
}

// Takes a letter in either case. D is at index 2, so k is 3 and the date tab flashes; O gives 7
// and goes on to the frame's TeclaAtalho. An unknown character gives 0 and the dash 6, and neither
// does anything.
void CellType::TeclaAtalhoTipo(int caractere)
{
    const int k = LetrasAtalho.indexOf(QChar(caractere).toUpper()) + 1;
    if (k >= 1 && k <= 5) {
        // In a window not yet shown its tabs count as invisible too, so the second test lets the
        // keys work there.
        if (SSRibTit[k]->isVisible() || !isVisible())
            piscaAba(k);
    } else if (k >= 7) {
        TeclaAtalho(caractere);
    }
}

// Events still waiting are handled before the controls are read, and those raised by the change
// straight after. The formatting:: prefix is needed because the plain name would find this method.
void CellType::AplicaTipo()
{
    QCoreApplication::processEvents();
    formatting::AplicaTipo(ajustes());
    QCoreApplication::processEvents();
}

void CellType::SSRib_Click(int indice, bool value)
{
    // A button being released also comes with false; returning here keeps the setValue(false)
    // below from applying again.
    if (!value)
        return;
    switch (indice) {
    case 1:
        AplicaTipo();
        close();
        break;
    case 2:
        AplicaTipo();
        botao(2)->setValue(false);
        marcaBotao(2);
        activateWindow();
        break;
    case 3:
        close();
        break;
    }
}

// Keeps the text on entry, both to put it back after a refusal and to tell whether the length was
// changed.
void CellType::TxtGer_GotFocus(int indice)
{
    TextoEntrada = TxtGer[size_t(indice)]->text();
}

void CellType::devolveFoco(int indice)
{
    TxtGer[size_t(indice)]->setFocus(Qt::OtherFocusReason);
}

// Checks a field as it is left and writes back its final text. A refused value brings a message,
// the text from entry and the focus back to the field.
void CellType::TxtGer_LostFocus(int indice)
{
    QLineEdit *t = TxtGer[size_t(indice)];
    const QString extra = QStringLiteral("Valor fornecido = ");
    // The message and devolveFoco move the focus, and each FocusOut would start another check;
    // while this is true eventFilter skips them. The old value returns on every way out.
    const QScopedValueRollback<bool> guarda(emMensagem_, true);
    switch (indice) {
    case 0:
    case 1: {
        QString d = t->text();
        if (d.trimmed().isEmpty()) {
            // An emptied limit is no limit on its side (the apply takes the widest the grid has).
            t->setText(QString(10, QLatin1Char(' ')));
            break;
        }
        // CompletaData works on the copy d, so the field still holds the typed text for the
        // message below.
        Module1::CompletaData(d);
        if (d.trimmed().isEmpty()) {
            // A text that makes no date is refused: the field keeps what it held, since blanks
            // would take it as no limit.
            Module1::ExibeMensagem(91, QStringLiteral("Data fornecida = ") + t->text());
            t->setText(TextoEntrada);
            devolveFoco(indice);
        } else {
            t->setText(d);
        }
        break;
    }
    case CampoTamanho: {
        if (t->text() == TextoEntrada)
            break;
        const double v = NumeroDoCampo(t->text());
        if (v >= 0 && v <= 32767) {
            // Cleared before the bar moves, so that VScroll_Change takes the bar as the source.
            // Typing 500 sets it to 32267, and the handler writes 500 back.
            TextoDigitado = false;
            if (VScroll->value() != 32767 - int(v))
                VScroll->setValue(32767 - int(v));
        } else {
            Module1::ExibeMensagem(35, extra + t->text());
            t->setText(TextoEntrada);
            devolveFoco(indice);
        }
        break;
    }
    case CampoMinimo:
    case CampoMaximo:
        // Passing through a number and back gives both limits one uniform form, whatever way they
        // were typed.
        t->setText(TextoNumero(NumeroDoCampo(t->text())));
        break;
    case CampoIncremento: {
        const double v = NumeroDoCampo(t->text());
        t->setText(TextoNumero(v));
        // The text was rewritten just above, so the message shows the number as it was understood.
        // Both ends of the range are accepted.
        if (v < -99.99 || v > 99.99) {
            Module1::ExibeMensagem(36, extra + t->text());
            t->setText(TextoEntrada);
            devolveFoco(indice);
        }
        break;
    }
    default:
        break;
    }
}

// Returns true when the key must not reach the field: either the filter refused it, or a different
// character was inserted in its place.
bool CellType::TxtGer_KeyPress(int indice, QChar c)
{
    const QChar aceito = FiltraCaractere(indice, c);
    if (aceito.isNull())
        return true;
    if (aceito != c) {
        TxtGer[size_t(indice)]->insert(QString(aceito));
        return true;
    }
    return false;
}

void CellType::VScroll_Change()
{
    // The typed length has not reached the bar yet. With 999 loaded and 500 typed, the first step
    // of the bar only moves it to 32267, and the nested change writes 500; real steps start from
    // there.
    if (TextoDigitado) {
        TextoDigitado = false;
        const double v = NumeroDoCampo(TxtGer[3]->text());
        if (v >= 0 && v <= 32767) {
            if (VScroll->value() != 32767 - int(v)) {
                VScroll->setValue(32767 - int(v));
                return;
            }
        } else {
            Module1::ExibeMensagem(35, QStringLiteral("Valor fornecido = ") + TxtGer[3]->text());
            devolveFoco(3);
        }
    }
    TxtGer[3]->setText(QString::number(32767 - VScroll->value()));
}

bool CellType::eventFilter(QObject *watched, QEvent *e)
{
    // Places 2 and 6 of TxtGer are never filled and stay null, which no watched object equals.
    for (int i = 0; i < int(TxtGer.size()); ++i) {
        if (watched != TxtGer[size_t(i)])
            continue;
        switch (e->type()) {
        case QEvent::FocusIn:
            TxtGer_GotFocus(i);
            break;
        case QEvent::FocusOut:
            if (!emMensagem_)
                TxtGer_LostFocus(i);
            break;
        case QEvent::KeyRelease:
            TextoDigitado = true;
            break;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_F11 || k->key() == Qt::Key_F12) {
                TeclaPagina(k->key() == Qt::Key_F11 ? 122 : 123);
                return true;
            }
            // Backspace and combinations with Ctrl or Alt skip the character filter, so editing
            // and shortcuts keep working.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return TxtGer_KeyPress(i, k->text().at(0));
            break;
        }
        default:
            break;
        }
        return PadraoDialogo::eventFilter(watched, e);
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // F11 and F12 turn the pages from every control but the date-separator options; in
        // the key holder no other key of the frame's marking acts, only the hot letters.
        if (k->key() == Qt::Key_F11 || k->key() == Qt::Key_F12) {
            TeclaPagina(k->key() == Qt::Key_F11 ? 122 : 123);
            return true;
        }
        // Every key press in the key holder ends here, letter or not, so the frame's own handling
        // never sees it.
        if (watched == guardaTeclas()) {
            if (!k->text().isEmpty() && k->text().at(0).isLetter())
                TeclaAtalhoTipo(k->text().at(0).toUpper().unicode());
            return true;
        }
    }
    return PadraoDialogo::eventFilter(watched, e);
}

} // namespace formatting
