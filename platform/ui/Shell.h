// Opening an address with the desktop's own program (browser, mail program).
#pragma once

#include <QString>

namespace ui {

// Opens a web (http, https) or mail (mailto) address; any other kind of address is refused.
// Returns whether the desktop took the address.
bool shellOpen(const QString &address);

} // namespace ui
