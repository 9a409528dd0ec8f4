// The webcam viewer on a fake camera: command 84 twice, on and off, the size taken from the
// frame, the formats, the toolbar, and the messages without a camera or a connection.
#include "Editor.h"
#include "accessories/Abertura.h"
#include "accessories/Auxilio.h"
#include "accessories/Camera.h"
#include "accessories/WebCam.h"
#include "shared/ModalAnswer.h"
#include "support/TestSupport.h"
#include "ui/Colors.h"
#include "workspace/MDISistema.h"
#include "workspace/Comandos.h"
#include "workspace/Module1.h"

#include <QAction>
#include <QColorDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using accessories::WebCam;

namespace {

// What the fake camera did and how it answers.
struct Roteiro {
    bool existe = true;
    int recusas = 0;  // connection tries refused before one answers
    QSize quadro{640, 480};
    QStringList passos;
    int formatoEscolhido = -1;
};

class CameraFalsa : public accessories::Camera {
public:
    explicit CameraFalsa(Roteiro &r) : r_(r) {}
    bool Cria(QWidget *preview, QSize tamanho) override
    {
        r_.passos << QStringLiteral("cria %1x%2").arg(tamanho.width()).arg(tamanho.height());
        if (!r_.existe)
            return false;
        imagem_ = new QLabel(preview);
        imagem_->setGeometry(0, 0, tamanho.width(), tamanho.height());
        imagem_->setPixmap(QPixmap::fromImage(Quadro()));
        imagem_->show();
        return true;
    }
    bool Conecta() override
    {
        r_.passos << QStringLiteral("conecta");
        if (r_.recusas > 0) {
            --r_.recusas;
            return false;
        }
        return true;
    }
    void Desconecta() override { r_.passos << QStringLiteral("desconecta"); }
    void Preview(bool ligado) override { r_.passos << (ligado ? QStringLiteral("preview") : QStringLiteral("sem preview")); }
    QImage Quadro() override
    {
        // A test card: colour bars under a caption.
        QImage img(r_.quadro, QImage::Format_RGB32);
        QPainter p(&img);
        const QColor barras[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
        const int w = img.width() / 7 + 1;
        for (int i = 0; i < 7; ++i)
            p.fillRect(i * w, 0, w, img.height(), barras[i]);
        p.setPen(Qt::black);
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Câmera de teste"));
        return img;
    }
    QStringList Formatos() override { return {QStringLiteral("640 x 480"), QStringLiteral("800 x 600")}; }
    void EscolheFormato(int indice) override
    {
        r_.formatoEscolhido = indice;
        r_.quadro = indice == 1 ? QSize(800, 600) : QSize(640, 480);
    }

private:
    Roteiro &r_;
    QLabel *imagem_ = nullptr;
};

struct Camera {
    Roteiro r;
    Camera()
    {
        WebCam::TamanhoImagem() = QSize();
        accessories::FabricaCamera = [this] { return std::make_unique<CameraFalsa>(r); };
    }
    ~Camera() { accessories::FabricaCamera = nullptr; }
};

// Command 84, then the activation and the camera turned on from the event loop.
WebCam *abreWebCam(workspace::MDISistema &m)
{
    m.SelecionouMdiOpcao(84);
    QApplication::processEvents();
    QApplication::processEvents();
    return accessories::JanelaWebCam();
}

} // namespace

TEST(WebCam, Comando84AbreLigaEFecha)
{
    Camera cam;
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(84);
    // The activation, then the camera turned on from the event loop.
    QApplication::processEvents();
    QApplication::processEvents();
    WebCam *w = accessories::JanelaWebCam();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Module1::WebCamAberta);
    EXPECT_TRUE(w->ligada());
    // Measured at 640 x 480, the preview was made again at that size.
    EXPECT_EQ(w->preview()->size(), QSize(640, 480));
    EXPECT_EQ(cam.r.passos.mid(0, 6), (QStringList{"cria 320x240", "conecta", "preview", "preview", "desconecta", "cria 640x480"}));
    EXPECT_EQ(WebCam::TamanhoImagem(), QSize(640, 480));
    // The window 640 x 15 + 510 by 480 x 15 + 420 twips, the toolbar within it, right of the picture.
    EXPECT_EQ(w->size(), QSize(ui::twipsToPixels(10110), ui::twipsToPixels(7620)));
    EXPECT_TRUE(w->rect().contains(w->barra()->geometry())) << w->barra()->geometry().x() << " "
                                                            << w->barra()->geometry().width();
    EXPECT_EQ(w->barra()->geometry().left(), 640);
    EXPECT_EQ(w->preview()->geometry(), QRect(0, 0, 640, 480));
    for (QAction *a : w->barra()->actions()) {
        QWidget *botao = w->barra()->widgetForAction(a);
        ASSERT_NE(botao, nullptr);
        EXPECT_TRUE(QRect(QPoint(), w->barra()->size()).contains(botao->geometry())) << a->text().toStdString();
    }
    testsupport::saveScreenshot(*w, QStringLiteral("webcam"));
    // Off and on with tool 4.
    w->ExecutaFerramenta(4);
    EXPECT_FALSE(w->ligada());
    w->ExecutaFerramenta(6);  // disconnected: no format list
    EXPECT_EQ(cam.r.formatoEscolhido, -1);
    w->ExecutaFerramenta(4);
    EXPECT_TRUE(w->ligada());
    // The second command 84 closes it, and disconnects.
    cam.r.passos.clear();
    m.SelecionouMdiOpcao(84);
    // The activation, then the camera turned on from the event loop.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(Module1::WebCamAberta);
    EXPECT_EQ(cam.r.passos, QStringList{"desconecta"});
    EXPECT_EQ(accessories::JanelaWebCam(), nullptr);
}

TEST(WebCam, FormatosEBarra)
{
    Camera cam;
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(84);
    // The activation, then the camera turned on from the event loop.
    QApplication::processEvents();
    QApplication::processEvents();
    WebCam *w = accessories::JanelaWebCam();
    ASSERT_NE(w, nullptr);
    bool visto = false;
    auto t = answerModal<QDialog>(visto, [](QDialog &d) { return d.objectName() == "FormatoWebCam"; }, [](QDialog &d) {
        auto *lista = d.findChild<QListWidget *>();
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->count(), 2);
        lista->setCurrentRow(1);
        d.accept();
    });
    w->SSTB_ToolClick(QStringLiteral("ID_06"));
    EXPECT_TRUE(visto);
    EXPECT_EQ(cam.r.formatoEscolhido, 1);
    EXPECT_EQ(w->preview()->size(), QSize(800, 600));
    EXPECT_EQ(w->size(), QSize(ui::twipsToPixels(800 * 15 + 510), ui::twipsToPixels(600 * 15 + 420)));
    // Tool 5 takes the toolbar's 510 twips off the width and gives them back; Ctrl+X in the
    // preview box too.
    const QSize tamanho = w->size();
    w->ExecutaFerramenta(5);
    EXPECT_FALSE(w->barraVisivel());
    EXPECT_EQ(w->size(), QSize(tamanho.width() - ui::twipsToPixels(510), tamanho.height()));
    QKeyEvent ctrlX(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(w->preview(), &ctrlX);
    EXPECT_TRUE(w->barraVisivel());
    EXPECT_EQ(w->size(), tamanho);
    // Esc does not close it; the hot-key ids do nothing.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->preview(), &esc);
    w->SSTB_ToolClick(QStringLiteral("ID_985"));
    EXPECT_TRUE(w->isVisible());
    w->SSTB_ToolClick(QStringLiteral("ID_99"));
    QApplication::processEvents();
    EXPECT_FALSE(Module1::WebCamAberta);
}

TEST(WebCam, SemCameraMensagem65ENadaAberto)
{
    Camera cam;
    cam.r.existe = false;
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(84);
    // The activation, then the camera turned on from the event loop.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(e.mensagens, QList<qint32>{65});
    EXPECT_FALSE(Module1::WebCamAberta);
    EXPECT_TRUE(!accessories::JanelaWebCam() || !accessories::JanelaWebCam()->isVisible());
}

TEST(WebCam, ConexaoRecusadaMensagem64)
{
    Camera cam;
    cam.r.recusas = 7;
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    // Sim: five more tries, the seventh refusal and then a connection; the next time, Não.
    e.respostas = {6};
    m.SelecionouMdiOpcao(84);
    // The activation, then the camera turned on from the event loop.
    QApplication::processEvents();
    QApplication::processEvents();
    WebCam *w = accessories::JanelaWebCam();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(e.mensagens, QList<qint32>{64});
    EXPECT_TRUE(w->ligada());
    EXPECT_EQ(cam.r.passos.count(QStringLiteral("conecta")), 8 + 1);  // and one after measuring
    w->ExecutaFerramenta(4);
    cam.r.recusas = 5;
    e.respostas = {7};
    w->ExecutaFerramenta(4);
    EXPECT_EQ(e.mensagens, (QList<qint32>{64, 64}));
    EXPECT_FALSE(w->ligada());
    EXPECT_TRUE(w->isVisible());  // open, without a picture
    w->close();
}

// Without a camera the first activation shows message 65; while that message waits, its loop
// turns and the user closes the window with its Fechar tool: the window goes, and neither the
// activation nor the camera's start reads anything of it afterwards.
TEST(WebCam, ClosedWhileItsFirstMessageWaits)
{
    Camera cam;
    cam.r.existe = false;
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    const auto responde = Module1::RespostaAutomatica;
    bool fechou = false;
    Module1::RespostaAutomatica = [&](qint32 numero, const QString &extra) -> qint16 {
        WebCam *w = accessories::JanelaWebCam();
        if (numero == 65 && w && !fechou) {
            fechou = true;
            QAction *fechar = w->barra()->findChild<QAction *>(QStringLiteral("ID_99"));
            EXPECT_NE(fechar, nullptr);
            if (QWidget *botao = fechar ? w->barra()->widgetForAction(fechar) : nullptr)
                QTest::mouseClick(botao, Qt::LeftButton);
            QApplication::processEvents();
            QApplication::processEvents();
        }
        return responde(numero, extra);
    };
    m.SelecionouMdiOpcao(84);
    QApplication::processEvents();
    QApplication::processEvents();
    QApplication::processEvents();
    Module1::RespostaAutomatica = responde;
    EXPECT_TRUE(fechou);
    EXPECT_EQ(e.mensagens, QList<qint32>{65});
    EXPECT_FALSE(Module1::WebCamAberta);
    EXPECT_EQ(accessories::JanelaWebCam(), nullptr);
}

// F1 on the picture opens the help modal; the webcam's close tool, clicked while the help is up,
// closes the window, which goes once the help has returned to the key's handler.
TEST(WebCam, ClosedWhileTheHelpOfItsF1IsUpGoesOnceTheHelpReturns)
{
    Camera cam;
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    Module1::PastaPrograma = testsupport::besideTestProgram(QStringLiteral(QORH_PROGRAMA_EDITOR));
    WebCam *w = abreWebCam(m);
    ASSERT_NE(w, nullptr);
    const QPointer<WebCam> viva(w);
    bool visto = false;
    auto t = answerModal<accessories::Auxilio>(visto, [](accessories::Auxilio &) { return true; },
                                               [&](accessories::Auxilio &a) {
        QAction *fechar = w->barra()->findChild<QAction *>(QStringLiteral("ID_99"));
        ASSERT_NE(fechar, nullptr);
        QTest::mouseClick(w->barra()->widgetForAction(fechar), Qt::LeftButton);
        QApplication::processEvents();
        QApplication::processEvents();
        a.close();
    });
    w->preview()->setFocus();
    QTest::keyClick(w->preview(), Qt::Key_F1);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(viva.isNull()) << "not deleted under its own key";
    testsupport::runDeferredDeletes(viva);
    EXPECT_TRUE(viva.isNull());
    EXPECT_FALSE(Module1::WebCamAberta);
}

// The cells' colour chosen while the webcam is the active window: the colour dialog opens over
// it. The webcam closed meanwhile takes the open dialog with it, as cancelled.
TEST(WebCam, ClosedUnderTheColourDialogOverItTakesTheDialogAlong)
{
    Camera cam;
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    WebCam *w = abreWebCam(m);
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), w);
    const QPointer<WebCam> viva(w);
    bool visto = false;
    auto t = answerModal<QColorDialog>(visto, [](QColorDialog &) { return true; }, [&](QColorDialog &d) {
        EXPECT_EQ(d.parentWidget(), w);
        d.setCurrentColor(Qt::red);
        QAction *fechar = w->barra()->findChild<QAction *>(QStringLiteral("ID_99"));
        ASSERT_NE(fechar, nullptr);
        QTest::mouseClick(w->barra()->widgetForAction(fechar), Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    QWidget *ferramenta = m.barra(3)->widgetForAction(m.ferramenta(workspace::IdComando(30)));
    ASSERT_NE(ferramenta, nullptr);
    QTest::mouseClick(ferramenta, Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(viva.isNull());
    EXPECT_FALSE(Module1::DialogoOK);
}
