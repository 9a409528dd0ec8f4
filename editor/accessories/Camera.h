// The webcam viewer's capture layer: the steps of a capture window (made over the preview box,
// connect, preview on and off, grab a frame, the camera's formats) behind a small interface, so
// that the viewer runs on the system's camera in the program and on a fake one in tests.
#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace accessories {

class Camera {
public:
    virtual ~Camera() = default;
    // Makes the capture window, `tamanho` pixels, as a child of the preview box at (0, 0);
    // false when there is no camera to show.
    virtual bool Cria(QWidget *preview, QSize tamanho) = 0;
    // One try to connect the first camera; true when it answered.
    virtual bool Conecta() = 0;
    virtual void Desconecta() = 0;
    virtual void Preview(bool ligado) = 0;
    // The last frame (a null image when there is none yet).
    virtual QImage Quadro() = 0;
    // The camera's video formats, as the user reads them, and the choice of one.
    virtual QStringList Formatos() = 0;
    virtual void EscolheFormato(int indice) = 0;
};

// The camera of the program (Qt Multimedia's first video input).
std::unique_ptr<Camera> CameraDoSistema();
// What the viewer uses; empty means CameraDoSistema. Tests put a fake one here.
inline std::function<std::unique_ptr<Camera>()> FabricaCamera;

} // namespace accessories
