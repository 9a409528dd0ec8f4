// The grid's sheet-print operation: paginates a sheet and paints its pages onto the printer the
// print dialog chose, with the copies, duplex and paper picked there (or as that printer is
// set), under the sheet's job name; with no printer, or when a PDF file is asked for, into a
// PDF file on the paper picked (A4 when none was).
#pragma once

#include "grid/PrintLayout.h"

#include <QDateTime>
#include <QPageSize>
#include <QSizeF>
#include <QString>

class QPrinter;

namespace grid {
class Spread;
}

namespace grid::print {

struct PrintTarget {
    QString printerName; // the printer to use; empty: the system's default printer
    QString pdfPath;     // write this PDF file instead of printing (also the fallback's path)
    QDateTime when;      // the date and time of the header codes; invalid: now
    // The choices of the print dialog; each left unset keeps the printer's own setting.
    int copies = 0;      // 0: unset
    enum class Duplex { Unset, None, LongSide, ShortSide } duplex = Duplex::Unset;
    QPageSize paper;     // invalid: unset. Pages are laid out on the paper they print on.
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
// folder (the home folder when that does not exist), the file named after the job.
QString fallbackPdfPath(const QString &jobName);

// Sets the target's copies, duplex and paper on a printer, leaving what is unset as it is.
void applyTarget(QPrinter &printer, const PrintTarget &target);

// Prints one sheet. A sheet with nothing to print succeeds with 0 pages and writes nothing.
// A PDF goes through the one file-writing path (base::FileReplacement): written beside the
// target, every write, the sync and the close checked, then renamed into place; a folder that
// does not exist fails the print (none is created), and so does a disk that fails it, leaving
// the old file as it was. A printer named but not installed fails the print; only with no
// printer named and none installed does the print go into the fallback PDF.
PrintResult printSheet(const Sheet &sheet, const PrintTarget &target = {});

// The grid's sheet-print method. Flag 0 (print command, converter) and 1 (page setup's print)
// both print the active sheet under its print settings; other flags are refused.
PrintResult PrintSheet(Spread &spread, int flag, const PrintTarget &target = {});

} // namespace grid::print
