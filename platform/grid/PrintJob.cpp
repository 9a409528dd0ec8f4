// Printing onto a QPrinter, the same pagination and page painter as the preview control uses.
#include "grid/PrintJob.h"
#include "base/Errors.h"
#include "base/FileReplacement.h"
#include "grid/PrintPainter.h"
#include "grid/SaveReasons.h"
#include "grid/Spread.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <optional>

namespace grid::print {

namespace {

QPrinterInfo findPrinter(const QString &name) {
    return name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
}

QSizeF portrait(QSizeF s) { return s.width() > s.height() ? s.transposed() : s; }

// Paints every page of the layout onto a printer or PDF writer whose page is the whole paper
// (no margins of its own) of `paperSize` device pixels.
int paintAll(QPagedPaintDevice &printer, const QSizeF &paperSize, const Sheet &sheet, const Layout &layout,
             const QDateTime &when, QString &error) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("A impressora não pôde ser aberta");
        return 0;
    }
    const QRectF paper(QPointF(0, 0), paperSize);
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

QString jobName(const Sheet &sheet) { return sheet.print.jobName.isEmpty() ? sheet.name : sheet.print.jobName; }

void setUp(QPrinter &printer, const Sheet &sheet, const Layout &layout) {
    printer.setFullPage(true);
    printer.setDocName(jobName(sheet));
    printer.setPageOrientation(layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// The PDF writer's output, into the one file-writing path. The writer looks at no result of its
// writes, so the first failure is kept here and the file is not committed; the bytes are
// gathered into large writes (the writer hands over many small pieces).
class ReplacementDevice : public QIODevice {
public:
    explicit ReplacementDevice(base::FileReplacement &file) : file_(file) { open(QIODevice::WriteOnly); }
    // Writes out what is gathered; the failure, if any write failed.
    const std::optional<base::RuntimeError> &finish() {
        flushGathered();
        return failure_;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override {
        if (failure_) return -1;
        gathered_.append(data, size);
        if (gathered_.size() >= kChunk) flushGathered();
        return failure_ ? -1 : size;
    }

private:
    static constexpr qsizetype kChunk = 1 << 16;
    void flushGathered() {
        if (failure_ || gathered_.isEmpty()) return;
        try {
            file_.write(gathered_);
        } catch (const base::RuntimeError &e) {
            failure_ = e;
        }
        gathered_.clear();
    }
    base::FileReplacement &file_;
    QByteArray gathered_;
    std::optional<base::RuntimeError> failure_;
};

QString notWritten(const QString &path, const base::RuntimeError &e) {
    return QStringLiteral("\"%1\" não pôde ser gravado: %2").arg(path, e.description());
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
    if (const QString folder = folderInTheWay(path, QStringLiteral("arquivo PDF")); !folder.isEmpty()) {
        res.error = folder;
        return res;
    }
    // A folder is never made for a print: a mistyped folder would otherwise appear unasked.
    if (!QFileInfo(fi.absolutePath()).isDir()) {
        res.error = QStringLiteral("A pasta de \"%1\" não existe").arg(path);
        return res;
    }
    // Written beside the target and renamed in only when whole: a failed print never harms the
    // old file, and none is left half written.
    try {
        base::FileReplacement file(fi.absoluteFilePath());
        {
            ReplacementDevice device(file);
            {
                QPdfWriter writer(&device);
                writer.setResolution(kPaperDpi);
                writer.setTitle(jobName(sheet));
                writer.setPageLayout(QPageLayout(
                    paper, layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
                const QSizeF full = writer.pageLayout().fullRectPixels(writer.resolution()).size();
                res.pages = paintAll(writer, full, sheet, layout, when, res.error);
            }
            if (const auto &failure = device.finish(); failure && res.error.isEmpty())
                res.error = notWritten(path, *failure);
        }
        if (!res.error.isEmpty()) return res;
        file.commit();
    } catch (const base::RuntimeError &e) {
        res.error = notWritten(path, e);
        return res;
    }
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
    const QString job = jobName(sheet);
    if (!target.pdfPath.isEmpty()) return toPdf(sheet, target.pdfPath, target, when);
    const QPrinterInfo info = findPrinter(target.printerName);
    if (info.isNull() && !target.printerName.isEmpty()) {
        // A printer named and gone is said: a PDF in its place would leave the user waiting at
        // the printer for pages that never come.
        PrintResult res;
        res.error = QStringLiteral("A impressora \"%1\" não está instalada").arg(target.printerName);
        return res;
    }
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
    res.pages = paintAll(printer, printer.paperRect(QPrinter::DevicePixel).size(), sheet, layout, when, res.error);
    res.ok = res.error.isEmpty();
    return res;
}

PrintResult PrintSheet(Spread &spread, int flag, const PrintTarget &target) {
    if (flag != 0 && flag != 1) throw Error(ErrInvalidValue, QStringLiteral("Valor inválido para PrintSheet"));
    return printSheet(spread.sheetAt(spread.ActiveSheet()), target);
}

} // namespace grid::print
