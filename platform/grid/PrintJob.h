// The grid's sheet-print operation: paginates a sheet and paints its pages onto the printer the
// print dialog chose (its copies, duplex and paper as that printer is set), under the sheet's
// job name; with no printer, or when a PDF file is asked for, into a PDF file.
#pragma once

#include "grid/PrintLayout.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>

namespace grid {
class Spread;
}

namespace grid::print {

struct PrintTarget {
    QString printerName; // the printer to use; empty: the system's default printer
    QString pdfPath;     // write this PDF file instead of printing (also the fallback's path)
    QDateTime when;      // the date and time of the header codes; invalid: now
};

struct PrintResult {
    bool ok = false;
    int pages = 0;          // pages sent
    QString pdfPath;        // the PDF written, when printing went to a file
    QString error;          // why it failed
};

// Portrait paper of a printer in points; A4 when the printer is unknown or there is none.
QSizeF printerPaper(const QString &printerName);

// Where a print goes when there is no printer and no PDF path was given: the user's documents
// folder, the file named after the job.
QString fallbackPdfPath(const QString &jobName);

// Prints one sheet. A sheet with nothing to print succeeds with 0 pages and writes nothing.
// A PDF is written to a temporary file beside the target and renamed into place.
PrintResult printSheet(const Sheet &sheet, const PrintTarget &target = {});

// The grid's sheet-print method. Flag 0 (print command, converter) and 1 (page setup's print)
// both print the active sheet under its print settings; other flags are refused.
PrintResult PrintSheet(Spread &spread, int flag, const PrintTarget &target = {});

} // namespace grid::print
