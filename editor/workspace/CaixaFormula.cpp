// The formula box's two notifications.
#include "workspace/CaixaFormula.h"

#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/Comandos.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

namespace workspace {

namespace {

// Entering the box is its focus coming in, leaving it the focus going, but for a menu's.
// A menu that opens takes the keyboard while it is up, yet the box's edit goes on (the focus
// comes back to it when the menu closes): ending it there would show its messages from inside
// the menu's opening, and a message that closes the menu as it opens leaves the menu's loop
// waiting for a close that already came.
class EntradaCaixa : public QObject {
public:
    EntradaCaixa(MDISistema &janela, QObject *dono) : QObject(dono), janela_(janela) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
            return false;
        if (event->type() == QEvent::FocusIn) {
            janela_.SSTB_FormulaEntra(watched->objectName());
        } else {
            // Qt is still handing the focus on: a refusal's message waits until it has.
            Module1::AvisosAdiados adiados;
            janela_.SSTB_FormulaSai(watched->objectName());
        }
        return false;
    }

private:
    MDISistema &janela_;
};

} // namespace

void LigaCaixaFormula(MDISistema &janela, QLineEdit &caixa)
{
    caixa.installEventFilter(new EntradaCaixa(janela, &caixa));
    // Not editingFinished: that comes once a change, so the one a menu's opening gave would be
    // the change's last.
    QObject::connect(&caixa, &QLineEdit::returnPressed, &janela,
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
    // The message of an end (Enter) takes the focus from the box as it opens: that is the same
    // end, not a second one.
    static bool terminando = false;
    if (id != IdFormula || !SpreadAtivo || !caixaFormula() || terminando)
        return;
    const QScopedValueRollback emCurso(terminando, true);
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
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
    if (!SegueAtiva(grade))
        return;
    ExibeCelulaAtiva(0, 0);
    FormulaAnterior = g.Formula();
}

} // namespace workspace
