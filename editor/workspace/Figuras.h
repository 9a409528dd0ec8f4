// The pictures of the editor's tools and windows, drawn rather than shipped: each name of the
// command table's picture column gives a small glyph in the same flat style.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace workspace {

// The picture of a name at a square size in pixels; a transparent square for an unknown name.
QPixmap Figura(const QString &nome, int tamanho);
// The same as an icon for the toolbars and menus (16 and 24 pixels).
QIcon IconeFigura(const QString &nome);
// Whether a name has a drawing.
bool TemFigura(const QString &nome);
// The two pictures of the tools that switch the user's moving of rows (43) or columns (44).
QString FiguraMover(bool colunas, bool ligado);

} // namespace workspace
