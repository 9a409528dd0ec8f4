// What the printing tests share: the editor opened on temporary folders (the main window with
// its workbooks and the printing commands registered), a sheet of a given number of pages, the
// fixed clock of job names, and PDF files read back with poppler's tools.
#pragma once

#include "Editor.h"

#include "grid/Spread.h"
#include "printing/EstadoImpressao.h"
#include "shared/ModalAnswer.h"
#include "workspace/FormSpread.h"

#include <QLocale>
#include <QProcess>
#include <QStringList>

namespace impressao {

// A length as the page setup's labels show it: with the locale's decimal separator.
inline QString cm(const char *texto)
{
    return QString::fromLatin1(texto).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Printers as a print server would report them (none by default: every print goes to a PDF).
struct ImpressorasFixas : shared::Impressoras {
    std::vector<std::pair<QString, shared::ConfiguracaoImpressora>> lista;
    QStringList nomes() const override
    {
        QStringList n;
        for (const auto &p : lista)
            n << p.first;
        return n;
    }
    QString padrao() const override { return lista.empty() ? QString() : lista.front().first; }
    std::optional<shared::ConfiguracaoImpressora> configuracao(const QString &nome) const override
    {
        for (const auto &p : lista)
            if (p.first == nome)
                return p.second;
        return std::nullopt;
    }
};

// The editor with its printing state reset, the printers above, and PDFs proposed in `pdfs`.
struct EditorImpressao : EditorAberto {
    ImpressorasFixas impressoras;
    testsupport::TempDir pdfs;
    EditorImpressao()
    {
        printing::ImpressorasEditor = &impressoras;
        printing::UltimaPastaPdf = pdfs.path();
        printing::ImpressoraAtual.clear();
        printing::ImpressoraEscolhida.clear();
        printing::ImpressoraPrograma.clear();
        printing::ArquivoPdf.clear();
        abre();
    }
    ~EditorImpressao()
    {
        printing::ImpressorasEditor = nullptr;
        printing::UltimaPastaPdf.clear();
        printing::ImpressoraPrograma.clear();
    }
};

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
