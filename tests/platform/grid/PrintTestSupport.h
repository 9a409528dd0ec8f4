// Shared by the print and preview tests: sheets filled with addressable texts, and poppler's
// pdfinfo / pdftotext as the outside reader of the PDFs we write.
#pragma once

#include "grid/Spread.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace printtest {

// Cell (c, r) holds "rRcC", so a page's text tells which cells it carries.
inline QString cellName(int col, int row) { return QStringLiteral("r%1c%2").arg(row).arg(col); }

inline void fill(grid::Spread &s, int cols, int rows) {
    s.SetMaxCols(cols);
    s.SetMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            s.SetCol(c);
            s.SetRow(r);
            s.SetText(cellName(c, r));
        }
}

inline QString run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPages(const QString &path) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline QString pdfInfoField(const QString &path, const QString &field) {
    const auto m = QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(field), QRegularExpression::MultilineOption)
                       .match(run(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

inline QString pdfPageText(const QString &path, int page) {
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// Words of a page's text, so "r1c1" does not match inside "r11c1".
inline QStringList pdfPageWords(const QString &path, int page) {
    return pdfPageText(path, page).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace printtest
