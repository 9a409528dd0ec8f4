// The preview's paging without its window: which pages a screen of n pages shows, where the
// screen buttons lead, and where a typed page goes.
#pragma once

#include <algorithm>

namespace printing {

// The first page of the group of n pages (1 to n, n + 1 to 2n, ...) that holds page p; 0 when
// there are no pages.
inline int PrimeiraDaTela(int p, int n)
{
    if (p < 1 || n < 1)
        return 0;
    return (p - 1) / n * n + 1;
}

// The last page of a screen that starts at `primeira`: n pages on, but not past the last page.
inline int UltimaDaTela(int primeira, int n, int total)
{
    return primeira < 1 ? 0 : std::min(primeira + n - 1, total);
}

// "Anterior" and "Seguinte" go one screen back or on, never outside the pages.
inline int TelaAnterior(int atual, int n) { return std::max(1, atual - n); }
inline int TelaSeguinte(int atual, int n, int total) { return std::max(1, std::min(total, atual + n)); }

// A typed page as the control takes it: below 1 is the first; one past the last is not asked
// for (the box gets the screen's first page back), and would be the last.
inline int PaginaDigitada(long long v, int total)
{
    return total < 1 ? 0 : int(std::clamp<long long>(v, 1, total));
}

} // namespace printing
