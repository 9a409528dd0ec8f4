// The strip beside the toolbars, down the main window's left edge: a press on it opens the user toolbar pop-up, and so does the
// mouse merely passing over it when option 1 is set; never while the pop-up is open.
#pragma once

#include <QWidget>

namespace workspace {
class MDISistema;
}

namespace accessories {

class FaixaBarra : public QWidget {
    Q_OBJECT
public:
    explicit FaixaBarra(workspace::MDISistema &janela, QWidget *parent = nullptr);

    void AreaBarraClique();
    void AreaBarraPassagem();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    workspace::MDISistema &janela_;
};

// Puts the strip at the main window's left edge, under the main bar (once).
void InstalaFaixaBarra(workspace::MDISistema &janela);

} // namespace accessories
