// The application options window.
#include "accessories/OpcionaisSistema.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workspace/Module1.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace accessories {

// Lets the user edit the option flags in a grid and the five beep tones with scroll bars, storing
// nothing until button 1 is pressed. The constructor loads the flags and tones from Module1 into
// the controls, events then change only the controls, and Grava writes them back and saves the
// configuration. Bars work in tens of Hz or ms, so this function divides by ten and Grava
// multiplies again. A stored 445 becomes 44.5, rounds to 44 and would be saved as 440; 5000 gives
// 500, which a frequency bar limits to 300.
int PosicaoTom(int valor, int minimo, int maximo)
{
    const int dezenas = int(std::nearbyint(valor / 10.0));
    return std::clamp(dezenas, minimo, maximo);
}

namespace {

// Element 0 is a filler so that an index equals its grid row and option number. Entries 2 and 8
// are headings, and Icones must keep the same order.
const char *const Descricoes[16] = {
    nullptr,
    "Barra do Usuário: Acionada ao clikar à esquerda da Barra Principal. Este opcional permite a mesma ação "
    "simplesmente posicionando o mouse nesta área.",
    "Remover \"Beeps\" das Mensagens do Aplicativo",
    "Mensagens Informativas",
    "Mensagens Exclamativas",
    "Mensagens de Questionamentos",
    "Mensagens Críticas (duplo \"beep\")",
    "Seleção por meio de \"Hot-Keys\" (duplo \"beep\")",
    "Outros Opcionais do Aplicativo",
    "Status Inicial do Bloqueio de Edição = Desligado",
    "Reservado 01", "Reservado 02", "Reservado 03", "Reservado 04", "Reservado 05", "Reservado 06",
};
const char *const Icones[16] = {nullptr, "▤", "", "i", "!", "?", "X", "⌨", "", "⊠", "·", "·", "·", "·", "·", "·"};
const char *const Tons[6] = {nullptr, "Informação", "Exclamação", "Questionamento", "Erro", "Hot-Key"};
// Bar positions, not Hz: the first tone starts at 20, which is 200 Hz. Element 0 is unused because
// tones count from 1.
constexpr int FreqInicial[6] = {0, 20, 40, 60, 80, 20};
// Also in tens: 20 stands for 200 ms.
constexpr int DurInicial[6] = {0, 20, 20, 20, 20, 10};

// Rows 2 and 8 are headings and have no check box. AlternaOpcao and Grava later recognise them by
// their cell type.
bool TemCaixa(int linha) { return linha != 2 && linha != 8; }

} // namespace

OpcionaisSistema::OpcionaisSistema(QWidget *parent)
    : PadraoDialogo(parent, 31, Topico::Carga), grade_(std::make_unique<grid::Spread>())
{
    using namespace Module1;
    setWindowTitle(QStringLiteral("Opcionais do Aplicativo"));
    setObjectName(QStringLiteral("OpcionaisSistema"));
    setFixedSize(ui::twipsToPixels(10320), ui::twipsToPixels(7260));

    grid::Spread &g = *grade_;
    g.SetMaxCols(3);
    g.SetMaxRows(15);
    g.SetDisplayRowHeaders(false);
    g.SetColWidth(1, 3.5);
    g.SetColWidth(2, 4);
    g.SetColWidth(3, 83);
    g.SetScrollBars(0);
    const char *cabecalhos[] = {"VF", "Ícone", "Descrição do Opcional"};
    for (int c = 1; c <= 3; ++c) {
        g.SetCol(c);
        g.SetRow(grid::kHeader);
        g.SetText(QString::fromUtf8(cabecalhos[c - 1]));
    }
    for (int r = 1; r <= 15; ++r) {
        // The grid works with a current cell: SetRow and SetCol choose it and the setters that
        // follow apply to it, so the order of these calls matters.
        g.SetRow(r);
        g.SetCol(3);
        g.SetText(QString::fromUtf8(Descricoes[r]));
        // Description and icon are locked; column 1 is not.
        g.SetLock(true);
        g.SetCol(2);
        g.SetTypeHAlign(2);
        g.SetText(QString::fromUtf8(Icones[r]));
        g.SetLock(true);
        g.SetCol(1);
        if (TemCaixa(r)) {
            g.SetCellType(grid::CellTypeCheckBox);
            g.SetTypeCheckCenter(true);
            // Load: the flags as the check boxes.
            g.SetText(Opcionais[size_t(r)] ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            // A heading row gets an empty first cell, and both that cell and the description are
            // made bold.
            g.SetFontBold(true);
            g.SetText(QString());
            g.SetCol(3);
            g.SetFontBold(true);
        }
    }
    // The first description is the long one, so its row is made higher and its text wraps.
    g.SetRowHeight(1, 24);
    g.SetCol(1);
    g.SetRow(1);
    g.SetTypeTextWordWrap(true);
    g.SetCol(3);
    g.SetTypeTextWordWrap(true);
    g.SetActiveCell(1, 1);

    view_ = new grid::GridView(g, this);
    view_->setObjectName(QStringLiteral("Grade1"));
    view_->setGeometry(ui::twipsRect(120, 120, 10080, 4260));
    view_->installEventFilter(this);
    // A double click passes 13 because AlternaOpcao toggles for every key but 8. The toggled row
    // is the active one, so the signal's coordinates are not needed.
    connect(&g, &grid::Spread::DblClick, this, [this](int, int) { AlternaOpcao(13); });
    // The key arrives by reference: writing 0 tells the grid's side that it was used here. With a
    // modifier held, the key is left as it came.
    connect(&g, &grid::Spread::KeyDown, this, [this](int &key, int &shift) {
        if (shift != 0)
            return;
        if (key == 32 || key == 8 || key == 13) {
            AlternaOpcao(key);
            key = 0;
        } else {
            TeclaAtalho(key);
        }
    });

    auto *titulo = new QLabel(QStringLiteral("\"Beeps\""), this);
    titulo->setObjectName(QStringLiteral("Label1"));
    titulo->setGeometry(ui::twipsRect(120, 4500, 3000, 255));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    for (int i = 1; i <= 5; ++i) {
        // Rows are 330 apart, so the fifth tone sits at 4800 + 4 * 330 = 6120.
        const int topo = 4800 + (i - 1) * 330;
        auto *nome = new QLabel(QString::fromUtf8(Tons[i]), this);
        nome->setGeometry(ui::twipsRect(120, topo, 1500, 285));
        auto *p = new QLabel(QStringLiteral("♪"), this);
        p->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        p->setToolTip(QStringLiteral("(clique para testar)"));
        p->setAlignment(Qt::AlignCenter);
        p->setGeometry(ui::twipsRect(1680, topo, 360, 285));
        p->setCursor(Qt::PointingHandCursor);
        p->installEventFilter(this);
        Picture1[size_t(i)] = p;
        // Both helpers capture topo by value and place their control on the current tone's row.
        auto barra = [this, topo](int esquerda, int minimo, int maximo, const QString &nome) {
            auto *b = new QScrollBar(Qt::Horizontal, this);
            b->setObjectName(nome);
            b->setRange(minimo, maximo);
            b->setSingleStep(1);
            b->setPageStep(1);
            b->setGeometry(ui::twipsRect(esquerda, topo + 15, 2700, 255));
            return b;
        };
        auto rotulo = [this, topo](int esquerda, const QString &dica) {
            auto *l = new QLabel(this);
            l->setToolTip(dica);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setAutoFillBackground(true);
            l->setGeometry(ui::twipsRect(esquerda, topo, 720, 285));
            return l;
        };
        // Positions 20 to 300 mean 200 to 3000 Hz; the duration bar's 10 to 50 mean 100 to 500 ms.
        FlatF[size_t(i)] = barra(2160, 20, 300, QStringLiteral("FlatF%1").arg(i));
        LblF[size_t(i)] = rotulo(4920, QStringLiteral("Frequência (Hz)"));
        FlatD[size_t(i)] = barra(5760, 10, 50, QStringLiteral("FlatD%1").arg(i));
        LblD[size_t(i)] = rotulo(8520, QStringLiteral("Duração (ms)"));
        // The tone number is captured by value, since the connection outlives the loop.
        connect(FlatF[size_t(i)], &QScrollBar::valueChanged, this,
                [this, i](int v) { LblF[size_t(i)]->setText(QString::number(v * 10)); });
        connect(FlatD[size_t(i)], &QScrollBar::valueChanged, this,
                [this, i](int v) { LblD[size_t(i)]->setText(QString::number(v * 10)); });
        FlatF[size_t(i)]->setValue(FreqInicial[i]);
        FlatD[size_t(i)]->setValue(DurInicial[i]);
        // Written directly because QScrollBar emits valueChanged only on a real change. The first
        // tone starts at 20, already the bar's minimum, so setValue emits nothing and the label
        // would stay empty.
        LblF[size_t(i)]->setText(QString::number(FreqInicial[i] * 10));
        LblD[size_t(i)]->setText(QString::number(DurInicial[i] * 10));
        realca(i, false);
        // The stored tones, brought into the bars' ranges.
        FlatF[size_t(i)]->setValue(PosicaoTom(BeepFrequencia[size_t(i)], 20, 300));
        // Runs after the initial values, so the stored tone decides the final position; the labels
        // follow through valueChanged when the position differs.
        FlatD[size_t(i)]->setValue(PosicaoTom(BeepDuracao[size_t(i)], 10, 50));
    }

    const char *legendas[] = {"&Ok (gravar)", "&Cancelar"};
    const char *dicas[] = {"Grava os opcionais e os \"beeps\" e fecha a janela.", "Fecha a janela sem gravar."};
    for (int b = 0; b < 2; ++b) {
        auto *botao = new ui::PictureButton(this);
        botao->setCaption(QString::fromUtf8(legendas[b]));
        botao->setToolTip(QString::fromUtf8(dicas[b]));
        botao->setGeometry(ui::twipsRect(6960 + b * 1680, 6540, 1560, 510));
        // The order of adding matters: Ok comes first and is the button 1 that Grava expects,
        // Cancelar is the second.
        adicionaBotao(botao);
    }
    defineTeclasAtalho(QStringLiteral("OC"));
}

OpcionaisSistema::~OpcionaisSistema()
{
    // The view shows the grid held by grade_, and members are destroyed before QObject deletes its
    // children. Without this line the view would outlive its grid.
    delete view_;
}

// Shows a tone's two value labels inverted, white on black, while its test picture is held down,
// and normal again on release.
void OpcionaisSistema::realca(int i, bool sim)
{
    for (QLabel *l : {LblF[size_t(i)], LblD[size_t(i)]}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, sim ? Qt::black : Qt::white);
        p.setColor(QPalette::WindowText, sim ? Qt::white : Qt::black);
        l->setPalette(p);
    }
}

void OpcionaisSistema::AlternaOpcao(int key)
{
    grid::Spread &g = *grade_;
    const int linha = g.ActiveRow();
    // The current cell must be set before CellType is read, as that call describes the current
    // cell. Heading rows and rows outside 1 to 15 are then ignored.
    g.SetCol(1);
    g.SetRow(linha);
    if (linha < 1 || linha > 15 || g.CellType() != grid::CellTypeCheckBox)
        return;
    // Key 8 always clears the box; the others toggle it, with an empty text counted as unchecked.
    if (key == 8)
        g.SetText(QStringLiteral("0"));
    else
        g.SetText(g.Text() == QStringLiteral("0") || g.Text().isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Plays the tone at the bars' present positions, so a change can be heard before it is stored.
// Tones 4 and 5 sound twice, in line with the double beep their descriptions mention.
void OpcionaisSistema::TestaTom(int i)
{
    const int f = FlatF[size_t(i)]->value() * 10, d = FlatD[size_t(i)]->value() * 10;
    ui::Beep(f, d);
    if (i == 4 || i == 5) {
        QCoreApplication::processEvents();
        ui::Beep(f, d);
    }
}

// Stores only for button 1 with value true, yet closes in every case: button 1 ends with Accepted,
// any other index with Rejected.
void OpcionaisSistema::Grava(int indice, bool value)
{
    using namespace Module1;
    if (indice == 1 && value) {
        grid::Spread &g = *grade_;
        // The column is chosen once; the loop only moves the row.
        g.SetCol(1);
        for (int r = 1; r <= 15; ++r) {
            g.SetRow(r);
            // Only the text "1" counts as on. Rows without a check box are skipped, so flags 2 and
            // 8 keep their values.
            if (g.CellType() == grid::CellTypeCheckBox)
                Opcionais[size_t(r)] = g.Text() == QStringLiteral("1");
        }
        for (int i = 1; i <= 5; ++i) {
            // The bars' ranges keep the products within qint16: at most 3000 for the frequency and
            // 500 for the duration.
            BeepFrequencia[size_t(i)] = qint16(FlatF[size_t(i)]->value() * 10);
            BeepDuracao[size_t(i)] = qint16(FlatD[size_t(i)]->value() * 10);
        }
        SalvaConfiguracao();
        botao(1)->setValue(false);
    }
    done(indice == 1 ? Accepted : Rejected);
}

void OpcionaisSistema::SSRib_Click(int indice, bool value)
{
    // Only a press reaches Grava, which would close the window even for a value of false.
    if (value)
        Grava(indice, value);
}

bool OpcionaisSistema::eventFilter(QObject *watched, QEvent *e)
{
    for (int i = 1; i <= 5; ++i) {
        if (watched != Picture1[size_t(i)])
            continue;
        // The labels have no click of their own, so press and release are caught here: the press
        // highlights the values, the release restores them and plays the tone.
        if (e->type() == QEvent::MouseButtonPress) {
            realca(i, true);
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            realca(i, false);
            TestaTom(i);
            // Gives the focus back to the grid so that its keys go on working after a test.
            view_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return PadraoDialogo::eventFilter(watched, e);
}

void OpcionaisSistema::keyPressEvent(QKeyEvent *e)
{
    // Esc does not close this window.
    if (e->key() == Qt::Key_Escape) {
        // Accepted without calling the base class, because QDialog would reject the window on Esc.
        e->accept();
        return;
    }
    PadraoDialogo::keyPressEvent(e);
}

} // namespace accessories
