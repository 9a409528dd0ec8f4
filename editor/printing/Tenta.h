// How the print windows and commands call the grid: a call it refuses is skipped, and the work
// goes on with the next statement, as everywhere in the editor's commands.
#pragma once

#include "grid/Types.h"

namespace printing {

template <class F>
void tenta(F &&f)
{
    try {
        f();
    } catch (const grid::Error &) {
    }
}

} // namespace printing
