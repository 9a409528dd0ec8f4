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
    setFixedWidth(12);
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
    // Three dots down the middle say that the strip can be pressed.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Mid));
    const int x = width() / 2, y = height() / 2;
    for (int d : {-6, 0, 6})
        p.drawEllipse(QPoint(x, y + d), 2, 2);
}

void InstalaFaixaBarra(workspace::MDISistema &janela)
{
    QToolBar *barra = janela.barra(1);
    if (!barra || barra->findChild<FaixaBarra *>())
        return;
    auto *faixa = new FaixaBarra(janela, barra);
    const QList<QAction *> acoes = barra->actions();
    if (acoes.isEmpty())
        barra->addWidget(faixa);
    else
        barra->insertWidget(acoes.first(), faixa);
}

} // namespace accessories
