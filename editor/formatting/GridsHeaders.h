// The grid-colour window ("Grids e Headers - Formatação"): seven colour buttons (grid lines,
// locked cells, odd and even rows), the grid lines shown and solid, how cell backs meet the
// grid lines, and "Ok", "Aplicar", "Fechar". It reads the sheet at opening; CoresGrade applies.
#pragma once

#include "formatting/CoresGrade.h"
#include "shared/PadraoDialogo.h"

class QCheckBox;
class QRadioButton;

namespace ui {
class PictureButton;
}

namespace formatting {

class GridsHeaders : public shared::PadraoDialogo {
    Q_OBJECT
public:
    explicit GridsHeaders(QWidget *parent = nullptr);

    void CmdCor_Click(int indice);
    void AplicaCores();
    AjustesCores ajustes() const;

    ui::PictureButton *CmdCor[8]{};
    QCheckBox *Check1[3]{};
    QRadioButton *Option1[5]{};

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool primeiraAtivacao_ = true;
};

} // namespace formatting
