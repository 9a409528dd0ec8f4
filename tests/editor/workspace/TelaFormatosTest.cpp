// Screenshots of a sheet after each family of formatting commands, all run as the user runs
// them: alignment, font, fill and check boxes with borders through the grid; frozen panes,
// hidden lines and header titles with codes; a picture in a cell and in a column header.
#include "ComandoNaPlanilha.h"

#include "../../shared/ModalAnswer.h"
#include "workspace/WinCommonDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QMdiArea>
#include <QPainter>

namespace {
class TelaFormatos : public ComandoNaPlanilha {
protected:
    void preenche(QColor cor)
    {
        bool visto = false;
        auto t = answerModal<QColorDialog>(visto, [](QColorDialog &) { return true; }, [&](QColorDialog &d) {
            d.setCurrentColor(cor);
            d.accept();
        });
        executa(30);
    }
    QString grava(const QString &nome)
    {
        m->resize(900, 600);
        m->formSpread(1)->showMaximized();
        QApplication::processEvents();
        return testsupport::saveScreenshot(*m->formSpread(1), nome);
    }
};
} // namespace

TEST_F(TelaFormatos, SheetAfterEachFormattingFamily)
{
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 12; ++r)
            escreve(c, r, QStringLiteral("C%1L%2").arg(c).arg(r));
    // Alignment: column 1 right, column 2 centred, column 3 left, rows 2 to 3 at the top.
    seleciona({{1, 1, 1, 12}});
    executa(25);
    seleciona({{2, 1, 2, 12}});
    executa(24);
    g().SetRowHeight(2, 24);
    g().SetRowHeight(3, 24);
    seleciona({{1, 2, 6, 3}});
    executa(26);
    // Font: bold 12-point red in row 5.
    seleciona({{1, 5, 6, 5}});
    g().SetActiveCell(1, 5);
    {
        bool visto = false;
        auto t = answerModal<workspace::DialogoFonte>(visto, [](workspace::DialogoFonte &) { return true; },
                                                      [](workspace::DialogoFonte &d) {
                                                          QFont f = d.fonte();
                                                          f.setBold(true);
                                                          f.setPointSize(12);
                                                          d.defineFonte(f);
                                                          d.cores()->setCurrentIndex(d.cores()->findText("Vermelho"));
                                                          d.accept();
                                                      });
        executa(29);
    }
    // Fill: yellow block and a light blue whole column.
    seleciona({{3, 7, 5, 9}});
    preenche(QColor(255, 255, 0));
    seleciona({{6, -1, 6, -1}});
    preenche(QColor(200, 220, 255));
    // Borders through the grid, check boxes in column 4 rows 11 and 12.
    g().SetSheet(1);
    g().SetBorder(3, 7, 5, 9, grid::BorderAll, 0x000000, 1);
    seleciona({{4, 11, 4, 12}});
    executa(50);
    const QString formatos = grava("editor_planilha_formatos");
    ASSERT_FALSE(formatos.isEmpty());

    // Layout: frozen above row 3 and left of column 2, row 8 and column 5 hidden, titles.
    g().SetActiveCell(2, 3);
    executa(48);
    executa(49);
    seleciona({{1, 8, 1, 8}});
    executa(64);
    seleciona({{5, 1, 5, 1}});
    executa(68);
    g().SetActiveCell(1, 3);
    e.entradas[43] = {"/c2/fb1/fc Período"};
    {
        bool visto = false;
        auto t = answerModal<QColorDialog>(visto, [](QColorDialog &) { return true; }, [](QColorDialog &d) {
            d.setCurrentColor(QColor(0, 0, 160));
            d.accept();
        });
        executa(89, {1});
    }
    g().SetActiveCell(3, 4);
    e.entradas[43] = {"/fi1 Km/h"};
    executa(89, {1});
    e.entradas[42] = {"/r/fb1Total"};
    executa(88, {1});
    g().SetActiveCell(2, 3);
    const QString layout = grava("editor_planilha_layout");
    ASSERT_FALSE(layout.isEmpty());

    // Pictures: one in a cell, one in the header of column 4.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setBrush(Qt::darkGreen);
        p.drawEllipse(2, 2, 36, 16);
    }
    const QString png = e.dados.path() + "/figura.png";
    ASSERT_TRUE(img.save(png, "PNG"));
    g().SetRowHeight(10, 30);
    g().SetActiveCell(3, 10);
    e.arquivos = {png};
    executa(14);
    g().SetActiveCell(4, 10);
    e.arquivos = {png};
    executa(15);
    g().SetRowHeight(grid::kHeader, 30);
    const QString figuras = grava("editor_planilha_figuras");
    ASSERT_FALSE(figuras.isEmpty());
}
