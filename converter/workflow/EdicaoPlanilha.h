// The editing rules of the worksheet's payroll-code column (Principal.Grade1_EditMode): before
// step 3 an edit is copied into the template so that it survives the reset; after step 3 a code
// may only be typed into an empty cell, and it moves the user row carrying that payroll event
// into the edited row once the user confirms. Headless: the main window connects the grid's
// edit-mode event here and hands in its step flag, check box and message box.
#pragma once

#include "workflow/Mensageiro.h"
#include "grid/Spread.h"

#include <QString>
#include <functional>

namespace workflow {

class EdicaoPlanilha {
public:
    struct Ligacoes {
        std::function<bool()> etapa3Feita;          // EtapaFeita(3)
        std::function<bool()> substituiDescricoes;  // Check1(1): column 1 moves with the row
        Mensageiro mensagem;
    };

    EdicaoPlanilha(grid::Spread &grade1, grid::Spread &grade3, Ligacoes ligacoes);

    // The grid's edit-mode event: mode 1 when editing starts, 0 when it ends.
    void Grade1_EditMode(int col, int row, int mode, bool changeMade);

    // The column-2 text of the edited cell when editing began.
    const QString &CodigoAnterior() const { return codigoAnterior_; }

private:
    void restaura(int row);

    grid::Spread &grade1_;
    grid::Spread &grade3_;
    Ligacoes ligacoes_;
    QString codigoAnterior_;
};

} // namespace workflow
