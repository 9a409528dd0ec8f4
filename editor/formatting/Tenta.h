// How the dialogs skip a grid call the grid refuses: the statement is left out and the action
// goes on with the next one, as every procedure of the editor does.
#pragma once

#include "grid/Types.h"

namespace formatting {

template <class F>
void tenta(F &&f)
{
    try {
        f();
    } catch (const grid::Error &) {
    }
}

} // namespace formatting
