// The formula window: the catalogue of the 152 functions in a grid (name in the row header,
// category, example, description), the formula box, and the buttons "Selecionar" (the example
// into the box), "Localizar" (find-only search of the catalogue), "Ok" (the box into the active
// cell, then close) and "Fechar". It reads the active cell's formula from TextoParametro.
#pragma once

#include "shared/PadraoDialogo.h"

#include <QPointer>
#include <memory>

class QLabel;
class QLineEdit;

namespace grid {
class GridView;
class Spread;
}

namespace workspace {
class FormSpread;
}

namespace Module1 {
// Where the active workbook's window and grid wait while the catalogue lends its own; the
// window may be deleted meanwhile.
inline QPointer<workspace::FormSpread> FormAtivoSalvo;
inline QPointer<grid::Spread> SpreadAtivoSalvo;
} // namespace Module1

namespace formatting {

class Formulas : public shared::PadraoDialogo {
    Q_OBJECT
public:
    explicit Formulas(QWidget *parent = nullptr);
    ~Formulas() override;

    void TransfereFormula();
    void ClicaSelecionar();
    void DesviaPlanilhaAtiva();
    void RestauraPlanilhaAtiva();

    grid::Spread &Grade1() const { return *grade_; }
    grid::GridView *catalogo() const { return view_; }
    QLineEdit *TxtFormula() const { return TxtFormula_; }

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Localizar();
    bool tecla(QObject *origem, int code);

    std::unique_ptr<grid::Spread> grade_;
    grid::GridView *view_ = nullptr;
    QLineEdit *TxtFormula_ = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
};

} // namespace formatting
