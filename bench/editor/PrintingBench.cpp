// The preview window and command 54 on a sheet of 5,000 pages (250,000 rows x 4 columns, a page
// break every 50 rows), each against the grid's own work on the same sheet in the same run:
// opening the preview (the window, its count and its first screen painted) against
// grid::print::paginate, and against paginate plus painting that first page with paintPage;
// the count alone (the preview linked again and counted) against paginate;
// one 5 x 2 screen forward against painting those ten pages with grid::print::paintPage;
// printing to a PDF from command 54 (print dialog answered at once) against PrintSheet alone.
// Every measure runs after one opening of the window, so fonts and styles are loaded already.
// Prints "ratio: NAME VALUE" lines (ours over the grid's, measured in the same run).
#include "support/Collect.h"

#include "grid/PreviewWidget.h"
#include "grid/PrintJob.h"
#include "grid/PrintLayout.h"
#include "grid/PrintPainter.h"
#include "grid/Spread.h"
#include "printing/ComandosImpressao.h"
#include "printing/EstadoImpressao.h"
#include "printing/FpPreview.h"
#include "shared/ImprimirFP.h"
#include "shared/ModalAnswer.h"
#include "ui/PictureButton.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using benchsupport::Collect;

constexpr int kCols = 4, kRowsPerPage = 50, kPages = 5000, kRows = kRowsPerPage * kPages;

grid::Spread *g_spread = nullptr;
QString g_dir;
std::unique_ptr<printing::FpPreview> g_preview; // open in 5 x 2 for the screen and recount measures

struct NoPrinters : shared::Impressoras {
    QStringList nomes() const override { return {}; }
    QString padrao() const override { return {}; }
    std::optional<shared::ConfiguracaoImpressora> configuracao(const QString &) const override { return std::nullopt; }
};

void makeSheet(grid::Spread &s) {
    s.SetMaxCols(kCols);
    s.SetMaxRows(kRows);
    grid::ValueArray values(kRows, std::vector<QVariant>(kCols));
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            values[size_t(r - 1)][size_t(c - 1)] =
                c == 1 ? QVariant(QStringLiteral("Item %1").arg(r)) : QVariant(r * 0.25 + c);
    s.WriteValues(1, 1, values);
    for (int r = kRowsPerPage + 1; r <= kRows; r += kRowsPerPage) s.SetRowPageBreak(r, true);
}

const grid::Sheet &sheet() { return g_spread->sheetAt(g_spread->ActiveSheet()); }

// ---- opening the preview: the count and the first screen painted ----

void Ours_OpenPreview(benchmark::State &state) {
    int pages = 0;
    for (auto _ : state) {
        auto preview = std::make_unique<printing::FpPreview>();
        preview->resize(1100, 800);
        preview->show();
        QApplication::processEvents(); // the window is exposed and paints its first screen
        pages = preview->qtdPaginas();
        state.PauseTiming();
        preview.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (pages != kPages) state.SkipWithError("wrong page count");
    state.counters["pages"] = pages;
}

void Grid_Paginate(benchmark::State &state) {
    int pages = 0;
    for (auto _ : state) pages = grid::print::paginate(sheet()).pageCount();
    state.counters["pages"] = pages;
}

// The count alone: the open preview linked again and counted (what "Aplicar" in the page setup
// does under it), without painting.
void Ours_Recount(benchmark::State &state) {
    for (auto _ : state) {
        g_preview->Liga();
        g_preview->TotalPaginas();
    }
    if (g_preview->qtdPaginas() != kPages) state.SkipWithError("wrong page count");
}

// The page as the 1 x 1 screen of an 1100 x 800 window shows it.
void Grid_PaginateAndPaintFirstPage(benchmark::State &state) {
    QImage image(QSize(540, 720), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const grid::print::Layout L = grid::print::paginate(sheet());
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QRectF r(0, 0, 509, 720);
        grid::print::paintPage(painter, r, sheet(), L, 0, QDateTime::currentDateTime());
    }
}

// ---- one 5 x 2 screen forward ----

void Ours_NextScreen(benchmark::State &state) {
    printing::FpPreview &p = *g_preview;
    for (auto _ : state) {
        if (p.botao(5)->isHidden()) {
            state.PauseTiming();
            p.controle()->SetPageCurrent(1);
            state.ResumeTiming();
        }
        p.PaginaSeguinte();
        p.controle()->viewport()->repaint();
    }
}

// The same ten pages at the places and size the control gives them, painted into an image of
// the control's size.
void Grid_PaintTenPages(benchmark::State &state) {
    grid::GridPreview &c = *g_preview->controle();
    const grid::print::Layout &L = c.layout();
    const QSize vp = c.viewport()->size();
    const double gap = 12;
    const QSizeF paper = L.paper;
    const double cellW = (vp.width() - gap * 6) / 5, cellH = (vp.height() - gap * 3) / 2;
    const double k = std::min(cellW / paper.width(), cellH / paper.height());
    const QSizeF page = paper * k;
    QImage image(vp, QImage::Format_ARGB32_Premultiplied);
    const QDateTime when = QDateTime::currentDateTime();
    int first = 0;
    for (auto _ : state) {
        image.fill(QColor(0x80, 0x80, 0x80));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (int i = 0; i < 10; ++i) {
            const QRectF r(gap + (i % 5) * (page.width() + gap), gap + (i / 5) * (page.height() + gap), page.width(),
                           page.height());
            painter.fillRect(r, Qt::white);
            painter.save();
            painter.setClipRect(r);
            grid::print::paintPage(painter, r, sheet(), L, (first + i) % L.pageCount(), when);
            painter.restore();
        }
        first = (first + 10) % L.pageCount();
    }
}

// ---- printing to PDF ----

void Ours_Print54(benchmark::State &state) {
    int n = 0;
    for (auto _ : state) {
        const QString pdf = g_dir + QStringLiteral("/ours%1.pdf").arg(n++);
        bool seen = false;
        auto t = answerModal<shared::ImprimirFP>(seen, [](shared::ImprimirFP &) { return true; },
                                                 [pdf](shared::ImprimirFP &d) {
                                                     d.arquivoPdf()->setText(pdf);
                                                     d.CmdImprimir_Click();
                                                 });
        printing::Comando54();
        if (!seen || !QFileInfo::exists(pdf)) state.SkipWithError("command 54 did not print");
    }
}

void Grid_PrintSheet(benchmark::State &state) {
    int n = 0;
    for (auto _ : state) {
        grid::print::PrintTarget t;
        t.pdfPath = g_dir + QStringLiteral("/grid%1.pdf").arg(n++);
        const auto r = grid::print::PrintSheet(*g_spread, 0, t);
        if (!r.ok || r.pages != kPages) state.SkipWithError("the grid did not print");
    }
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = dir.path();
    grid::Spread spread;
    makeSheet(spread);
    g_spread = &spread;
    Module1::SpreadAtivo = &spread;
    Module1::NomePasta = QStringLiteral("Principal");
    NoPrinters none;
    printing::ImpressorasEditor = &none;

    {
        printing::FpPreview warm;
        warm.show();
        QApplication::processEvents();
    }
    g_preview = std::make_unique<printing::FpPreview>();
    g_preview->resize(1100, 800);
    g_preview->show();
    g_preview->SSRibColunas_Click(5);
    g_preview->SSRibColunas_Click(7);
    QApplication::processEvents();

    benchmark::RegisterBenchmark("Ours_OpenPreview", Ours_OpenPreview)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("Grid_Paginate", Grid_Paginate)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("Ours_Recount", Ours_Recount)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("Grid_PaginateAndPaintFirstPage", Grid_PaginateAndPaintFirstPage)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("Ours_NextScreen", Ours_NextScreen)->Unit(benchmark::kMillisecond)->Iterations(50);
    benchmark::RegisterBenchmark("Grid_PaintTenPages", Grid_PaintTenPages)->Unit(benchmark::kMillisecond)->Iterations(50);
    benchmark::RegisterBenchmark("Ours_Print54", Ours_Print54)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("Grid_PrintSheet", Grid_PrintSheet)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_preview.reset();
    auto ratio = [&](const char *name, const char *ours, const char *ref) {
        benchsupport::printRatio(reporter.seconds, name, ours, ref);
    };
    ratio("preview_open_vs_paginate", "Ours_OpenPreview/iterations:5", "Grid_Paginate/iterations:5");
    ratio("preview_count_vs_paginate", "Ours_Recount/iterations:5", "Grid_Paginate/iterations:5");
    ratio("preview_open_vs_paginate_and_first_page", "Ours_OpenPreview/iterations:5",
          "Grid_PaginateAndPaintFirstPage/iterations:5");
    ratio("preview_next_screen_vs_paint_ten_pages", "Ours_NextScreen/iterations:50",
          "Grid_PaintTenPages/iterations:50");
    ratio("print54_pdf_vs_printsheet", "Ours_Print54/iterations:1", "Grid_PrintSheet/iterations:1");
    printing::ImpressorasEditor = nullptr;
    return 0;
}
