// Printing onto a QPrinter, the same pagination and page painter as the preview control uses.
#include "grid/PrintJob.h"
#include "grid/PrintPainter.h"
#include "grid/Spread.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>

namespace grid::print {

namespace {

QPrinterInfo findPrinter(const QString &name) {
    return name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
}

QSizeF portrait(QSizeF s) { return s.width() > s.height() ? s.transposed() : s; }

// Paints every page of the layout onto an open printer.
int paintAll(QPrinter &printer, const Sheet &sheet, const Layout &layout, const QDateTime &when, QString &error) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("A impressora não pôde ser aberta");
        return 0;
    }
    const QRectF paper(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
    for (int i = 0; i < layout.pageCount(); ++i) {
        if (i > 0 && !printer.newPage()) {
            error = QStringLiteral("A impressão foi interrompida");
            painter.end();
            return i;
        }
        paintPage(painter, paper, sheet, layout, i, when);
    }
    if (!painter.end()) error = QStringLiteral("A impressão não pôde ser concluída");
    return layout.pageCount();
}

void setUp(QPrinter &printer, const Sheet &sheet, const Layout &layout) {
    printer.setFullPage(true);
    printer.setDocName(sheet.print.jobName.isEmpty() ? sheet.name : sheet.print.jobName);
    printer.setPageOrientation(layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

PrintResult toPdf(const Sheet &sheet, const QString &path, const PrintTarget &target, const QDateTime &when) {
    PrintResult res;
    const QPageSize paper = target.paper.isValid() ? target.paper : QPageSize(QPageSize::A4);
    PaginateOptions opt;
    opt.paperPortrait = portrait(paper.size(QPageSize::Point));
    const Layout layout = paginate(sheet, opt);
    if (layout.pageCount() == 0) {
        res.ok = true;
        return res;
    }
    const QFileInfo fi(path);
    // A folder is never made for a print: a mistyped folder would otherwise appear unasked.
    if (!QFileInfo(fi.absolutePath()).isDir()) {
        res.error = QStringLiteral("A pasta de \"%1\" não existe").arg(path);
        return res;
    }
    QTemporaryFile tmp(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open()) {
        res.error = QStringLiteral("\"%1\" não pôde ser gravado").arg(path);
        return res;
    }
    tmp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    tmp.close();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(tmp.fileName());
        applyTarget(printer, target);
        printer.setPageSize(paper);
        setUp(printer, sheet, layout);
        res.pages = paintAll(printer, sheet, layout, when, res.error);
    }
    if (!res.error.isEmpty()) return res;
    // rename() replaces the old file in one step, so a failed print never harms it.
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(fi.absoluteFilePath()).constData()) != 0) {
        res.error = QStringLiteral("\"%1\" não pôde ser gravado").arg(path);
        return res;
    }
    tmp.setAutoRemove(false);
    res.ok = true;
    res.pdfPath = fi.absoluteFilePath();
    return res;
}

} // namespace

void applyTarget(QPrinter &printer, const PrintTarget &target) {
    if (target.copies > 0) printer.setCopyCount(target.copies);
    switch (target.duplex) {
    case PrintTarget::Duplex::Unset: break;
    case PrintTarget::Duplex::None: printer.setDuplex(QPrinter::DuplexNone); break;
    case PrintTarget::Duplex::LongSide: printer.setDuplex(QPrinter::DuplexLongSide); break;
    case PrintTarget::Duplex::ShortSide: printer.setDuplex(QPrinter::DuplexShortSide); break;
    }
    if (target.paper.isValid()) printer.setPageSize(target.paper);
}

QSizeF printerPaper(const QString &printerName) {
    const QPrinterInfo info = findPrinter(printerName);
    if (!info.isNull()) {
        const QPageSize ps = info.defaultPageSize();
        if (ps.isValid()) return portrait(ps.sizePoints().toSizeF());
    }
    return {kA4WidthPoints, kA4HeightPoints};
}

QString fallbackPdfPath(const QString &jobName) {
    QString name = jobName.isEmpty() ? QStringLiteral("Planilha") : jobName;
    for (QChar &ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 32) ch = QLatin1Char('_');
    // The documents folder when it exists, else the home folder: an existing folder either way.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QDir::homePath();
    return QDir(dir).filePath(name + QStringLiteral(".pdf"));
}

PrintResult printSheet(const Sheet &sheet, const PrintTarget &target) {
    const QDateTime when = target.when.isValid() ? target.when : QDateTime::currentDateTime();
    const QString job = sheet.print.jobName.isEmpty() ? sheet.name : sheet.print.jobName;
    if (!target.pdfPath.isEmpty()) return toPdf(sheet, target.pdfPath, target, when);
    const QPrinterInfo info = findPrinter(target.printerName);
    if (info.isNull()) return toPdf(sheet, fallbackPdfPath(job), target, when);

    PrintResult res;
    QPrinter printer(info, QPrinter::HighResolution);
    applyTarget(printer, target);
    PaginateOptions opt; // the layout's paper is the one the printer now prints on
    opt.paperPortrait = portrait(printer.pageLayout().pageSize().sizePoints().toSizeF());
    const Layout layout = paginate(sheet, opt);
    if (layout.pageCount() == 0) {
        res.ok = true;
        return res;
    }
    setUp(printer, sheet, layout);
    res.pages = paintAll(printer, sheet, layout, when, res.error);
    res.ok = res.error.isEmpty();
    return res;
}

PrintResult PrintSheet(Spread &spread, int flag, const PrintTarget &target) {
    if (flag != 0 && flag != 1) throw Error(ErrInvalidValue, QStringLiteral("Valor inválido para PrintSheet"));
    return printSheet(spread.sheetAt(spread.ActiveSheet()), target);
}

} // namespace grid::print
