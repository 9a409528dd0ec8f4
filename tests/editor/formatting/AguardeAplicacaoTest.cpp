// The wait window of the cell type and borders applies, run from their windows: not up to the
// page's limit of cells, up just above it, and its Cancel stopping the apply with the cells done
// kept and recorded as one undo level.
#include "editor/workspace/Editor.h"

#include "formatting/Bordas.h"
#include "formatting/CellType.h"
#include "grid/Spread.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"
#include "workspace/MsgWaita.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace formatting;

namespace {

// What a window's apply gave a cell.
bool moeda(grid::Spread &g, int c, int r)
{
    g.SetCol(c);
    g.SetRow(r);
    return g.CellType() == grid::CellTypeCurrency;
}

bool comBorda(grid::Spread &g, int c, int r)
{
    grid::Color cor = 0;
    int estilo = 0;
    return g.GetBorder(c, r, 0, cor, estilo) && estilo != 0;
}

// Opens the window on the sheet and presses its Aplicar.
void aplicaTipo(workspace::MDISistema &m)
{
    m.SelecionouMdiOpcao(41);
    QApplication::processEvents();
    CellType *c = m.findChild<CellType *>();
    ASSERT_NE(c, nullptr);
    c->aba(1)->setValue(true); // currency: 1,000 cells without the wait window
    c->botao(2)->setValue(true);
}

void aplicaBordas(workspace::MDISistema &m)
{
    m.SelecionouMdiOpcao(32);
    QApplication::processEvents();
    Bordas *b = m.findChild<Bordas *>();
    ASSERT_NE(b, nullptr);
    b->estilo(2)->setValue(true);
    b->modo(0)->setValue(true); // every cell: 2,000 cells without the wait window
    b->botao(2)->setValue(true);
}

} // namespace

TEST(AguardeAplicacao, TheWaitWindowComesAboveThePagesLimitAndItsCancelStopsTheApply)
{
    struct Caso {
        const char *nome;
        std::function<void(workspace::MDISistema &)> aplica;
        std::function<bool(grid::Spread &, int, int)> mudou;
        int ate[2], acima[2]; // a block of the limit's cells, and one of a cell more
    } casos[] = {
        {"cell type", aplicaTipo, moeda, {10, 100}, {11, 91}},
        {"borders", aplicaBordas, comBorda, {20, 100}, {23, 87}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        for (int vez = 0; vez < 3; ++vez) {
            const bool acima = vez > 0, cancela = vez == 2;
            SCOPED_TRACE(vez);
            EditorAberto e;
            workspace::MDISistema &m = e.abre();
            grid::Spread &g = m.formSpread(1)->Grade1();
            const int *fim = acima ? k.acima : k.ate;
            g.SetSelection(1, 1, fim[0], fim[1]);
            // Watches for the wait window while the apply lets events run, and presses its
            // Cancel (message 17 answered Sim) when asked to.
            bool visto = false;
            QTimer vigia;
            vigia.setInterval(0);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                workspace::MsgWaita *w = m.janelaAguarde();
                if (!w || !w->isVisible() || visto)
                    return;
                visto = true;
                if (cancela) {
                    e.respostas.push_front(6);
                    w->botaoCancelar()->setValue(true);
                }
            });
            vigia.start();
            k.aplica(m);
            vigia.stop();
            EXPECT_EQ(visto, acima);
            EXPECT_FALSE(Module1::AguardeVisivel);
            EXPECT_EQ(Module1::AguardeCancelado, cancela);
            EXPECT_TRUE(k.mudou(g, 1, 1));
            EXPECT_EQ(k.mudou(g, fim[0], fim[1]), !cancela);
            EXPECT_EQ(Module1::DesfazerNivel[1], 1);
            if (cancela) {
                EXPECT_FALSE(k.mudou(g, 1, 2)) << "the apply stopped at its first cell";
                EXPECT_EQ(e.mensagens, QList<qint32>{17});
                m.SelecionouMdiOpcao(18);
                EXPECT_FALSE(k.mudou(g, 1, 1)) << "undo takes back what was done";
            } else {
                EXPECT_TRUE(e.mensagens.isEmpty());
            }
        }
    }
}
