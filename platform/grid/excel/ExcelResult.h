// What an Excel read or write tells its caller: whether it worked and, when not, why, in words
// the editor can show as the second line of its "cannot read" message (4) or of its own.
#pragma once

#include <QString>
#include <QStringList>

namespace grid::excel {

struct ExcelResult {
    bool ok = false;
    QString error;              // why it failed; empty when ok
    bool wrongPassword = false; // the file is encrypted and the password did not open it
    QStringList notes;          // what a write had to change (sheet names made valid), one line each
    static ExcelResult failure(const QString &why) { return {false, why, false, {}}; }
};

} // namespace grid::excel
