// The system's camera through Qt Multimedia: a video widget over the preview box shows the
// live picture; its sink gives the last frame.
#include "accessories/Camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace accessories {

namespace {

class CameraQt : public Camera {
public:
    bool Cria(QWidget *preview, QSize tamanho) override
    {
        const QCameraDevice dispositivo = QMediaDevices::defaultVideoInput();
        if (dispositivo.isNull() || !preview)
            return false;
        if (!camera_) {
            camera_ = std::make_unique<QCamera>(dispositivo);
            sessao_.setCamera(camera_.get());
        }
        // Each new capture window replaces the earlier one over the preview box.
        delete video_.data();
        video_ = new QVideoWidget(preview);
        video_->setGeometry(0, 0, tamanho.width(), tamanho.height());
        video_->show();
        return true;
    }
    bool Conecta() override
    {
        if (!camera_)
            return false;
        camera_->start();
        // The camera starts in the background: wait a little for it to answer.
        QElapsedTimer t;
        t.start();
        while (!camera_->isActive() && camera_->error() == QCamera::NoError && t.elapsed() < 1500) {
            QEventLoop espera;
            QTimer::singleShot(20, &espera, &QEventLoop::quit);
            espera.exec();
        }
        return camera_->isActive();
    }
    void Desconecta() override
    {
        if (camera_)
            camera_->stop();
        sessao_.setVideoOutput(nullptr);
    }
    void Preview(bool ligado) override { sessao_.setVideoOutput(ligado && video_ ? video_ : nullptr); }
    QImage Quadro() override
    {
        if (!video_ || !video_->videoSink())
            return {};
        return video_->videoSink()->videoFrame().toImage();
    }
    QStringList Formatos() override
    {
        QStringList lista;
        if (!camera_)
            return lista;
        formatos_ = camera_->cameraDevice().videoFormats();
        for (const QCameraFormat &f : formatos_)
            lista << QStringLiteral("%1 x %2, %3 quadros/s, %4")
                         .arg(f.resolution().width())
                         .arg(f.resolution().height())
                         .arg(f.maxFrameRate(), 0, 'f', 0)
                         .arg(QVideoFrameFormat::pixelFormatToString(f.pixelFormat()));
        return lista;
    }
    void EscolheFormato(int indice) override
    {
        if (camera_ && indice >= 0 && indice < formatos_.size())
            camera_->setCameraFormat(formatos_.at(indice));
    }

private:
    QMediaCaptureSession sessao_;
    std::unique_ptr<QCamera> camera_;
    QPointer<QVideoWidget> video_;  // owned by the preview box
    QList<QCameraFormat> formatos_;
};

} // namespace

std::unique_ptr<Camera> CameraDoSistema()
{
    return std::make_unique<CameraQt>();
}

} // namespace accessories
