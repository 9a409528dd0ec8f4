// The face the grid draws a cell's font with, on the screen and on paper. A book may name a face
// this machine lacks (a Mac's "Helvetica Neue", Office's "Calibri" without its metric twin): the
// system's last resort for it has much wider letters, and a date or number that fits its column
// in the book turns into the "#" fill here. Such a face is drawn with the grid's own, Arial (its
// metric twin Liberation Sans), as Windows draws a face it lacks; a face the machine has, or one
// that fontconfig gives a metric twin (Times New Roman as Liberation Serif), stays.
#pragma once

#include <QString>

namespace grid {

QString drawnFamily(const QString &family);

} // namespace grid
