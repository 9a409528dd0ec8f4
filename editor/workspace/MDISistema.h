// The editor's main window: the MDI frame holding the two workbook windows, the three toolbars
// ("Barra 1 Menu" with the nine menus, "Barra 2 Ícones A", "Barra 3 Ícones B"), the formula
// box, the right-click pop-up, the status bar and the user toolbar. It sets every process-wide
// default at load, reads the usage configuration, shows workbook 1 at its first activation,
// runs every numbered command through SelecionouMdiOpcao, opens and closes the wait window, and
// ends the program after message 29 with the workbooks' own closing questions.
#pragma once

#include "shared/SobreEditor.h"
#include "workspace/Configuracao.h"
#include "workspace/Module1.h"
#include "workspace/FormSpread.h"
#include "workspace/MsgWaita.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <map>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QToolBar;

namespace shared {
class SobreEditor;
}

namespace workspace {

class FormSpread;
class MsgWaita;

// Where the program finds and keeps its files, and what it was started with.
struct Ambiente {
    QString pastaPrograma;  // beside the executable: what the program ships
    QString pastaDados;     // the user's data folder: what it writes
    QString linhaComando;   // the command line after the program's name, as one text
};

class MDISistema : public QMainWindow {
    Q_OBJECT
public:
    // The load step runs here; the window shows nothing of the workbooks until its first
    // activation.
    explicit MDISistema(const Ambiente &ambiente, QWidget *parent = nullptr);
    ~MDISistema() override;

    // ---- the public operations of the window ----
    void SelecionouMdiOpcao(int opcao);
    void MsgWaitMDI(qint16 codigo);
    void SSTB_ToolClick(const QString &id);
    void MenuDoUsuario();

    // ---- the life cycle, reached from the window's events (and by tests directly) ----
    void MDIForm_Activate();
    void MDIForm_Resize();
    bool MDIForm_QueryUnload();  // true: the program ends

    // ---- what the workbook windows and Module1 use ----
    FormSpread *formSpread(int indice) const { return indice == 1 ? form1_ : indice == 2 ? form2_ : nullptr; }
    FormSpread *abreFormSpread2();
    QMdiArea *areaLivre() const { return mdi_; }
    void arranja(int codigo);  // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 icons
    int arranjoJanelas() const { return ArranjoJanelas; }
    void ferramentasDesfazer(bool habilitadas);
    void mostraBloqueio(bool bloqueado);
    // The tool of command 44 (colunas) or 43 shows its "on" or its "off" picture.
    void mostraMover(bool colunas, bool ligado);
    void mostraCelula(const QString &formula, bool bloqueada);
    void mostraPopUp();
    void TeclaPlanilha(int &keyCode, int &shift, int indice);
    // The formula box entered and its text committed (CaixaFormula.cpp).
    void SSTB_FormulaEntra(const QString &id);
    void SSTB_FormulaSai(const QString &id);
    void aplicaCores();
    MsgWaita *janelaAguarde() const { return Module1::AguardeVisivel ? aguarde_.data() : nullptr; }
    void esquece(FormSpread *janela);
    shared::SobreEditor *janelaSobre() const { return sobre_; }
    QStatusBar *StatusBar1() const { return statusBar(); }

    // ---- the tools, for the commands and the tests ----
    QAction *ferramenta(const QString &id) const;
    QToolBar *barra(int numero) const { return numero >= 1 && numero <= 3 ? barras_[size_t(numero - 1)] : nullptr; }
    QMenu *menu(const QString &id) const;
    QMenu *popUp() const { return popUp_; }
    QLineEdit *caixaFormula() const { return formula_; }
    QLabel *painelStatus(int n) const { return n >= 1 && n <= 5 ? paineis_[size_t(n)] : nullptr; }

    // The toolbars as the configuration keeps them, and placing them from it.
    EstadoBarra estadoBarra(int numero) const;
    void aplicaBarras(const std::array<EstadoBarra, 3> &estados);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void MDIForm_Load(const Ambiente &ambiente);
    void MostraAbertura();
    bool DescarregaForms();
    void montaFerramentas();
    void montaBarras();
    void montaStatus();
    QAction *acao(const QString &id);
    // Brings each floating toolbar onto a screen and off the other bars (and shows the ones
    // the configuration put afloat, once the window itself shows).
    void afastaBarrasSoltas();
    bool executa(int opcao);  // the work of a command; false leaves the focus where it went

    QMdiArea *mdi_ = nullptr;
    std::array<QToolBar *, 3> barras_{};
    std::array<bool, 3> soltas_{};  // afloat and visible by the configuration, not shown yet
    QToolBar *Picture1 = nullptr;  // the user toolbar
    std::map<QString, QAction *> acoes_;
    std::map<QString, QMenu *> menus_;
    QMenu *popUp_ = nullptr;
    QLineEdit *formula_ = nullptr;
    std::array<QLabel *, 6> paineis_{};
    QPointer<FormSpread> form1_;
    QPointer<FormSpread> form2_;
    QPointer<MsgWaita> aguarde_;
    QPointer<shared::SobreEditor> sobre_;

    bool PrimeiraAtivacao = true;
    int ArranjoJanelas = 2;
    bool encerrado_ = false;
};

} // namespace workspace
