// The formula box: the text tool "ID_Fórmula" of toolbar 1, which shows the formula of the
// active cell (ExibeCelulaAtiva fills it) and takes a new one for a number or currency cell.
// Entering it keeps the cell's formula in FormulaAnterior; committing it (Enter, or leaving it
// changed) writes the typed formula, without a leading "=", when it passes the edit guard.
#pragma once

class QLineEdit;

namespace workspace {

class MDISistema;

// Connects the box's entering and committing to MDISistema::SSTB_FormulaEntra and _FormulaSai.
void LigaCaixaFormula(MDISistema &janela, QLineEdit &caixa);

} // namespace workspace
