// A workbook window, FormSpread1 (index 1, "Principal") or FormSpread2 (index 2, "Auxiliar"):
// an MDI child holding one multi-sheet grid. It makes its workbook the active one whenever it
// gets the focus, records a typed cell edit as one undo level, passes the grid's cell moves,
// sheet changes and right button to the shared handlers, and applies its closing rule: the
// main workbook stays for as long as the program runs, the auxiliary one may close with an
// offer to save.
#pragma once

#include <QMdiSubWindow>
#include <memory>

namespace grid {
class GridView;
class Spread;
}

namespace workspace {

class FormSpread : public QMdiSubWindow {
    Q_OBJECT
public:
    // The window's load step runs here.
    FormSpread(int indice, QWidget *parent = nullptr);
    ~FormSpread() override;

    int indice() const { return indice_; }
    grid::Spread &Grade1() const { return *spread_; }
    grid::GridView *view() const { return view_; }
    bool primeiraAtivacao() const { return PrimeiraAtivacao; }

    // "Pasta Principal" or "Pasta Auxiliar", then " = " and the file ("" while it has none).
    QString legenda() const;

    // The closing rule without closing: true when the window may close now (a save asked for
    // has been completed, or none was needed).
    bool Form_QueryUnload();

    // Handlers, reached from the window's and the grid's events (and by tests directly).
    void Form_Activate();
    void AtivaPasta();
    void HabilitaPlanilha(int estado);
    void Grade1_EditMode(int col, int row, int mode, bool changeMade);
    void Grade1_LeaveCell(int col, int row, int newCol, int newRow, bool &cancel);
    void Grade1_KeyDown(int &keyCode, int &shift);
    void Grade1_MouseDown(int button);
    void Grade1_MouseUp(int button);
    void Grade1_SheetChanged(int oldSheet, int newSheet);

    // At the end of the program the question was asked already: close without asking again.
    void fechaSemPerguntar();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Unload();
    void Form_Load();
    void fechaComCtrlF4();

    int indice_;
    std::unique_ptr<grid::Spread> spread_;
    grid::GridView *view_ = nullptr;
    bool PrimeiraAtivacao = true;
    bool DesfazerPendente = false;
    // The cell whose edit began (and was not refused) and the undo level it opened: the end of
    // that edit reads that cell and completes that level, whatever the grid addresses by then.
    struct EdicaoAberta {
        bool aberta = false;
        int planilha = 0, col = 0, row = 0;
        qint16 nivel = 0;
    } edicao_;
    bool semPergunta_ = false;
    bool descarregada_ = false;
};

} // namespace workspace

namespace workspace {
// The blank book the workbook windows open with (and the new book copies): the sheets
// "Estrutura" (26 columns, 100 rows) and "Relatório" (1 by 1), each with its print header and
// page-number footer.
void MontaLivroEmBranco(grid::Spread &grade);
} // namespace workspace
