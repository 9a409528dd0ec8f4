// The formula box's two notifications.
#include "workspace/CaixaFormula.h"

#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/Comandos.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QEvent>
#include <QLineEdit>

namespace workspace {

namespace {

// Entering the box is its focus coming in.
class EntradaCaixa : public QObject {
public:
    EntradaCaixa(MDISistema &janela, QObject *dono) : QObject(dono), janela_(janela) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            janela_.SSTB_FormulaEntra(watched->objectName());
        return false;
    }

private:
    MDISistema &janela_;
};

} // namespace

void LigaCaixaFormula(MDISistema &janela, QLineEdit &caixa)
{
    caixa.installEventFilter(new EntradaCaixa(janela, &caixa));
    QObject::connect(&caixa, &QLineEdit::editingFinished, &janela,
                     [&janela, &caixa] { janela.SSTB_FormulaSai(caixa.objectName()); });
}

void MDISistema::SSTB_FormulaEntra(const QString &id)
{
    using namespace Module1;
    if (id != IdFormula || !SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    grid::skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
    grid::skipIfRefused([&] { g.SetCol(g.ActiveCol()); });
    grid::skipIfRefused([&] { g.SetRow(g.ActiveRow()); });
    FormulaAnterior = g.Formula();
}

void MDISistema::SSTB_FormulaSai(const QString &id)
{
    using namespace Module1;
    if (id != IdFormula || !SpreadAtivo || !caixaFormula())
        return;
    grid::Spread &g = *SpreadAtivo;
    QString texto = caixaFormula()->text();
    if (texto.startsWith(QLatin1Char('=')))
        texto.remove(0, 1);
    if (texto != FormulaAnterior && !RecusaDuranteMudanca()) {
        CelulaBloqueada = g.Lock();
        if (EdicaoLiberada(true)) {
            const int tipo = g.CellType();
            if (tipo == grid::CellTypeNumber || tipo == grid::CellTypeCurrency) {
                grid::skipIfRefused([&] { g.SetFormula(texto); });
                PastaAlterada[size_t(PastaAtiva)] = true;
            } else {
                ExibeMensagem(58);
            }
        }
    }
    ExibeCelulaAtiva(0, 0);
    FormulaAnterior = g.Formula();
}

} // namespace workspace
