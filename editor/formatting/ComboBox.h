// The combo-box list window ("Quadro de Seleção (Combo Box)"): a one-column grid of the active
// cell's items and "Ok", "Aplicar", "Fechar"; each apply writes the list into the cell that is
// active then. ListaCombo reads and writes the cell.
#pragma once

#include "shared/PadraoDialogo.h"

#include <memory>

namespace grid {
class GridView;
class Spread;
}

namespace formatting {

class ComboBox : public shared::PadraoDialogo {
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);
    ~ComboBox() override;

    void AplicaLista();
    grid::Spread &SpreadCombo() const { return *grade_; }
    grid::GridView *vista() const { return view_; }

protected:
    void SSRib_Click(int indice, bool value) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<grid::Spread> grade_;
    grid::GridView *view_ = nullptr;
    bool primeiraAtivacao_ = true;
};

} // namespace formatting
