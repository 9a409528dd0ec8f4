// What the printing tests share: the editor opened on temporary folders (the main window with
// its workbooks and the printing commands registered), a sheet of a given number of pages, the
// fixed clock of job names, and PDF files read back with poppler's tools.
#pragma once

#include "Editor.h"

#include "grid/Spread.h"
#include "printing/EstadoImpressao.h"
#include "workspace/FormSpread.h"

#include <QProcess>
#include <QStringList>

namespace impressao {

// The active workbook's grid, its first sheet addressed and active.
inline grid::Spread &grade()
{
    grid::Spread &g = *Module1::SpreadAtivo;
    g.SetActiveSheet(1);
    g.SetSheet(1);
    return g;
}

// Makes the addressed sheet print exactly `paginas` pages on A4: one filled row per page, each
// row after the first starting a new page.
inline void folhaDePaginas(grid::Spread &g, int paginas)
{
    g.SetMaxCols(3);
    g.SetMaxRows(paginas);
    for (int r = 1; r <= paginas; ++r) {
        g.SetCol(1);
        g.SetRow(r);
        g.SetText(QStringLiteral("Linha %1").arg(r));
        if (r > 1)
            g.SetRowPageBreak(r, true);
    }
}

// The clock every job name of a test reads.
struct RelogioFixo {
    explicit RelogioFixo(const QDateTime &quando) { printing::Relogio = [quando] { return quando; }; }
    ~RelogioFixo() { printing::Relogio = nullptr; }
};

// pdfinfo's field (e.g. "Pages", "Title") of a PDF, or "" when poppler cannot read it.
inline QString campoPdf(const QString &pdf, const QString &campo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    for (const QString &linha : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (linha.startsWith(campo + QLatin1Char(':')))
            return linha.mid(campo.size() + 1).trimmed();
    return {};
}

// The text of a PDF's pages (pdftotext), pages separated by form feeds.
inline QString textoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace impressao
