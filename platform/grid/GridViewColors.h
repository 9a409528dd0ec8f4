// Colours as the grid keeps them (&H00BBGGRR, or a system colour &H800000nn) turned into the
// colours the view paints, system colours taken from the current palette.
#pragma once

#include "grid/Types.h"

#include <QColor>

class QPalette;

namespace grid {

QColor toQColor(Color color, const QPalette &palette);

} // namespace grid
