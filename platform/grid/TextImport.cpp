// The file is read and split whole before the sheet is touched, so the extent is known and
// checked first; then the sheet grows once and the fields are written.
#include "grid/TextImport.h"

#include "base/TextFiles.h"
#include "grid/Spread.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace grid {

namespace {

constexpr qint64 kMaxTextFileSize = 512ll << 20;

// Lines end at CR, LF or CR LF; a last line without an end still counts.
std::vector<QStringView> splitLines(QStringView text) {
    std::vector<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines.push_back(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.mid(start));
    return lines;
}

// The fields of one line: text before each separator, then the rest when it is not empty.
template <class F> void forEachField(QStringView line, const QString &sep, F &&f) {
    QStringView rest = line;
    while (!rest.isEmpty()) {
        const qsizetype p = sep.isEmpty() ? -1 : rest.indexOf(sep);
        if (p < 0) {
            f(rest);
            return;
        }
        f(rest.left(p));
        rest = rest.mid(p + sep.size());
    }
}

} // namespace

QString textImportSeparator(const QString &answer) {
    if (answer == QLatin1String("T")) return QStringLiteral("\t");
    return answer;
}

TextImportResult importDelimitedText(Spread &spread, const QString &path, const QString &separator, int col, int row) {
    TextImportResult r;
    const QFileInfo info(path);
    if (!info.isFile()) {
        r.error = QStringLiteral("O arquivo %1 não existe").arg(path);
        return r;
    }
    if (info.size() > kMaxTextFileSize) {
        r.error = QStringLiteral("O arquivo %1 é grande demais para importar").arg(path);
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(path, f.errorString());
        return r;
    }
    const QByteArray bytes = f.readAll();
    const QString text = base::decodeText(bytes, base::detectEncoding(bytes));
    const std::vector<QStringView> lines = splitLines(text);
    col = std::max(col, 1);
    row = std::max(row, 1);
    // the extent first: the grid's limits refuse the import instead of wrapping past them
    qint64 widest = 0;
    for (QStringView line : lines) {
        qint64 n = 0;
        forEachField(line, separator, [&](QStringView) { ++n; });
        widest = std::max(widest, n);
    }
    const qint64 lastRow = qint64(row) + qint64(lines.size()) - 1, lastCol = qint64(col) + widest - 1;
    if (lastRow > kMaxRowsLimit || lastCol > kMaxColsLimit) {
        r.error = QStringLiteral("O texto não cabe na planilha: %1 linhas e %2 colunas a partir da célula, "
                                 "além do limite de %3 linhas e %4 colunas")
                      .arg(lines.size())
                      .arg(widest)
                      .arg(kMaxRowsLimit)
                      .arg(kMaxColsLimit);
        return r;
    }
    if (!lines.empty() && lastRow > spread.MaxRows()) spread.SetMaxRows(int(lastRow));
    if (widest > 0 && lastCol > spread.MaxCols()) spread.SetMaxCols(int(lastCol));
    Sheet &sheet = spread.sheetForEdit(spread.Sheet());
    int r0 = row;
    for (QStringView line : lines) {
        int c = col;
        forEachField(line, separator, [&](QStringView field) { sheet.setText(c++, r0, field.toString()); });
        ++r0;
    }
    r.ok = true;
    r.lines = int(lines.size());
    r.lastCol = widest > 0 ? int(lastCol) : 0;
    if (!lines.empty()) spread.notifyCellsChanged(spread.Sheet(), col, row, std::max(col, r.lastCol), int(lastRow));
    return r;
}

} // namespace grid
