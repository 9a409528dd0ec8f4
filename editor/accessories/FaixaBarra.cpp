// The strip that opens the user toolbar pop-up.
#include "accessories/FaixaBarra.h"

#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QAction>
#include <QPainter>
#include <QToolBar>

namespace accessories {

FaixaBarra::FaixaBarra(workspace::MDISistema &janela, QWidget *parent) : QWidget(parent), janela_(janela)
{
    setObjectName(QStringLiteral("AreaBarra"));
    setFixedWidth(10);
    setMinimumHeight(20);
    setMouseTracking(true);
    setToolTip(QStringLiteral("Barra do Usuário"));
    setCursor(Qt::PointingHandCursor);
}

void FaixaBarra::AreaBarraClique()
{
    if (!Module1::MenuUsoAberto)
        janela_.MenuDoUsuario();
}

void FaixaBarra::AreaBarraPassagem()
{
    if (Module1::Opcionais[1] && !Module1::MenuUsoAberto)
        janela_.MenuDoUsuario();
}

void FaixaBarra::mousePressEvent(QMouseEvent *) { AreaBarraClique(); }
void FaixaBarra::mouseMoveEvent(QMouseEvent *) { AreaBarraPassagem(); }

void FaixaBarra::paintEvent(QPaintEvent *)
{
    // Three dots near the top, under the main bar, say that the strip can be pressed.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Mid));
    const int x = width() / 2;
    for (int y : {10, 16, 22})
        p.drawEllipse(QPoint(x, y), 2, 2);
}

void InstalaFaixaBarra(workspace::MDISistema &janela)
{
    if (janela.findChild<FaixaBarra *>())
        return;
    // A bar of its own at the left edge, under the main bar: the tool bars keep all their width.
    auto *suporte = new QToolBar(QStringLiteral("Área da Barra do Usuário"), &janela);
    suporte->setObjectName(QStringLiteral("AreaBarraUsuario"));
    suporte->setMovable(false);
    suporte->setFloatable(false);
    suporte->setContentsMargins(0, 0, 0, 0);
    suporte->toggleViewAction()->setVisible(false);
    auto *faixa = new FaixaBarra(janela, suporte);
    faixa->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    suporte->addWidget(faixa);
    janela.addToolBar(Qt::LeftToolBarArea, suporte);
}

} // namespace accessories
