// The converter's main window: the two step buttons with the chosen paths, the step headings,
// the nine command buttons, the event worksheet and the code relation sheet over the same place,
// and the progress panel of the conversion run. The work itself is headless (Conversao.h,
// Tabelas.h, Module1.h); the window connects its message box, error box and progress panel.
#pragma once

#include "ui/ControlArray.h"
#include "workflow/Conversao.h"
#include "workflow/ComandosPlanilha.h"
#include "workflow/EdicaoPlanilha.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;

namespace grid {
class GridView;
}
namespace ui {
class PictureButton;
}

namespace workflow {

class Principal : public QWidget {
    Q_OBJECT
public:
    explicit Principal(QWidget *parent = nullptr);
    ~Principal() override;

    // The one instance, which the converters' window services reach (nullptr without a window).
    static Principal *instancia();

    ui::PictureButton *ssRibPro(int indice) const { return SSRibPro[indice]; }
    ui::PictureButton *ssRibSel(int indice) const { return SSRibSel[indice]; }
    QLabel *lblDir(int indice) const { return LblDir[indice]; }
    QLabel *lblInfo(int indice) const { return LblInfo[indice]; }
    QLabel *label1(int indice) const { return Label1[indice]; }
    QCheckBox *check1(int indice) const { return Check1[indice]; }
    QFrame *frameInfo() const { return FrameInfo; }
    grid::GridView *grade1() const { return Grade1; }
    grid::GridView *grade2() const { return Grade2; }
    Etapas &etapaFeita() { return EtapaFeita; }
    int botaoMarcadoPro() const { return BotaoMarcadoPro; }
    int botaoMarcadoSel() const { return BotaoMarcadoSel; }
    bool primeiraAtivacao() const { return PrimeiraAtivacao; }

    // What the window shows modal, replaceable by tests: the about window, the file-location
    // window (returns when it has closed, answer in MsgOpcao), the error box.
    std::function<void()> mostraSobre;
    std::function<void()> mostraSelDriver;
    // The print dialog and the save dialog of the sheet commands.
    MostraDialogoImpressao mostraImpressao;
    DialogoSalvar dialogoSalvar;

    void SSRibPro_Click(int indice, bool value);
    void SSRibSel_Click(int indice, bool value);
    void SSRibPro_MouseMove(int indice);
    void SSRibSel_MouseMove(int indice);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void ligaConversao();
    void painel(FasePainel fase);
    bool convertendo() const;
    void recusa(ui::PictureButton *botao);
    void comandoPlanilha(int indice);

    ui::ControlArray<ui::PictureButton> SSRibSel{1};
    ui::ControlArray<QLabel> LblDir{1};
    ui::ControlArray<ui::PictureButton> SSRibPro{0};
    ui::ControlArray<QLabel> Label1{11};
    QLabel *Label3 = nullptr;
    ui::ControlArray<QCheckBox> Check1{1};
    grid::GridView *Grade1 = nullptr;
    grid::GridView *Grade2 = nullptr;
    QFrame *FrameInfo = nullptr;
    ui::ControlArray<QLabel> PicInfo{1};
    ui::ControlArray<QLabel> LblInfo{1};

    Etapas EtapaFeita{};
    int BotaoMarcadoPro = 0;
    int BotaoMarcadoSel = 1;
    bool PrimeiraAtivacao = true;
    bool encerrado_ = false;
    bool fecharAposConversao_ = false;
    // The printer the converter prints on ("" the system's default) and, with no printer, the
    // PDF the print writes: kept for the window's life.
    QString impressoraPrograma_;
    QString arquivoPdf_;
    std::unique_ptr<EdicaoPlanilha> edicao_;
};

} // namespace workflow
