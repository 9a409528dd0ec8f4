// The webcam viewer "WebCam": the camera's live picture in a preview box sized to the camera's
// frame, and a toolbar: camera on and off, the camera's formats, toolbar on and off, a pop-up
// menu and close. Command 84 opens it modeless over the main window, or closes it.
#pragma once

#include "accessories/Camera.h"
#include "ui/DeletionGuard.h"

#include <QDialog>
#include <memory>

class QLabel;
class QMenu;
class QToolBar;

namespace ui {
class KeyToolbar;
}

namespace accessories {

class WebCam : public QDialog {
    Q_OBJECT
public:
    explicit WebCam(QWidget *parent);
    ~WebCam() override;

    void ExecutaFerramenta(int ferramenta);
    void LigaDesliga();
    void AjustaImagem();
    void PosicionaJanela();
    void SSTB_ToolClick(const QString &tool);

    bool ligada() const;
    bool barraVisivel() const;
    QWidget *preview() const { return Picture1; }
    QToolBar *barra() const { return barra_; }
    QMenu *menuPopUp() const { return menu_; }

    // The measured picture, kept for the next opening (0: 320 x 240).
    static QSize &TamanhoImagem();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    // The window's width and height in twips; the toolbar fills the strip right of the picture.
    void Dimensiona(int larguraTwips, int alturaTwips);

    std::unique_ptr<Camera> camera_;
    int larguraTwips_ = 0, alturaTwips_ = 0;
    bool capturaCriada_ = false;  // JanelaCaptura: the last capture window could be made
    bool ligada_ = false;         // WebCamLigada
    bool primeira_ = true;
    bool fechada_ = false;
    ui::DeletionGuard apagamento_{*this};
    qint16 topicoAnterior_ = 0;
    QWidget *Picture1 = nullptr;
    QToolBar *barra_ = nullptr;
    QMenu *menu_ = nullptr;
    ui::KeyToolbar *SSTB = nullptr;
};

// The list of the camera's formats (the driver's format dialog): the chosen row, or -1.
int EscolheFormatoCamera(const QStringList &formatos, QWidget *parent);

} // namespace accessories
