// The cell formatting commands over every block of the selection: alignment, fill colour,
// font, locking, check boxes, spans, pictures; locked cells left and reported with message 57;
// whole columns, whole rows and the whole sheet through the grid's line formats.
#include "ComandoNaPlanilha.h"

#include "../../shared/ModalAnswer.h"
#include "workspace/FormatosCelulas.h"
#include "workspace/WinCommonDialog.h"

#include <QColorDialog>
#include <QImage>
#include <QImageReader>
#include <QPainter>

using QL = QList<qint32>;

namespace {
class Formatos : public ComandoNaPlanilha {
protected:
    void trava(int c, int r)
    {
        g().SetSheet(1);
        g().SetCol(c);
        g().SetRow(r);
        g().SetLock(true);
    }
    // Runs command 30 with the colour dialog answering this colour (or cancelled).
    void preenche(QColor cor, bool aceita = true)
    {
        bool visto = false;
        auto t = answerModal<QColorDialog>(visto, [](QColorDialog &) { return true; }, [&](QColorDialog &d) {
            d.setCurrentColor(cor);
            aceita ? d.accept() : d.reject();
        });
        executa(30);
        EXPECT_TRUE(visto);
    }
    QString figura(const QString &nome, const char *formato)
    {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString caminho = e.dados.path() + "/" + nome;
        EXPECT_TRUE(img.save(caminho, formato));
        return caminho;
    }
};
} // namespace

TEST_F(Formatos, AlignmentCommandsSetEachSelectedCellAndSkipLockedOnes)
{
    struct Caso {
        int comando;
        bool horizontal;
        int valor;
    };
    const Caso casos[] = {{23, true, 0}, {24, true, 2}, {25, true, 1}, {26, false, 0}, {27, false, 2}, {28, false, 1}};
    for (const Caso &c : casos) {
        // Start from the other extreme so that every change is seen.
        g().SetCol(-1);
        g().SetRow(-1);
        g().SetTypeHAlign(c.valor == 1 ? 2 : 1);
        g().SetTypeVAlign(c.valor == 1 ? 2 : 1);
        seleciona({{2, 2, 3, 3}, {5, 5, 5, 5}});
        g().SetActiveCell(2, 2);
        executa(c.comando);
        for (auto [col, lin] : {std::pair{2, 2}, {3, 3}, {5, 5}}) {
            const grid::Format &f = formato(col, lin);
            EXPECT_EQ(c.horizontal ? int(f.hAlign) : int(f.vAlign), c.valor) << c.comando;
        }
        EXPECT_NE(c.horizontal ? int(formato(4, 4).hAlign) : int(formato(4, 4).vAlign), c.valor);
        EXPECT_TRUE(e.mensagens.isEmpty()) << c.comando;
        EXPECT_TRUE(alterada());
    }
    // The active cell locked: the others change, message 57 once at the end.
    g().SetCol(-1);
    g().SetRow(-1);
    g().SetTypeHAlign(1);
    trava(2, 2);
    seleciona({{2, 2, 3, 2}});
    g().SetActiveCell(2, 2);
    const int nivelAntes = nivel();
    executa(23);
    EXPECT_EQ(e.mensagens, QL{57});
    EXPECT_EQ(int(formato(2, 2).hAlign), 1);
    EXPECT_EQ(int(formato(3, 2).hAlign), 0);
    EXPECT_EQ(nivel(), nivelAntes + 1) << "one undo level per block";
}

TEST_F(Formatos, FillColourOverBlocksWholeColumnsAndTheWholeSheet)
{
    seleciona({{1, 1, 2, 2}});
    preenche(QColor(0, 0, 255));
    EXPECT_EQ(formato(2, 2).backColor, 0xFF0000u);
    EXPECT_EQ(formato(3, 3).backColor, grid::kColorWindow);
    // Whole columns: a line format (every row, also past MaxRows once the sheet grows), the
    // locked cell inside put back as it was.
    trava(4, 7);
    seleciona({{4, -1, 5, -1}});
    preenche(QColor(0, 255, 0));
    EXPECT_EQ(e.mensagens, QL{57});
    EXPECT_EQ(formato(5, 20).backColor, 0x00FF00u);
    EXPECT_EQ(formato(4, 7).backColor, grid::kColorWindow);
    EXPECT_TRUE(formato(4, 7).lock);
    EXPECT_EQ(folha().colFormats().count(5), 1u);
    g().SetMaxRows(1000);
    EXPECT_EQ(formato(5, 1000).backColor, 0x00FF00u);
    // Whole rows.
    seleciona({{-1, 3, -1, 3}});
    preenche(QColor(255, 0, 0));
    EXPECT_EQ(formato(10, 3).backColor, 0x0000FFu);
    EXPECT_EQ(folha().rowFormats().count(3), 1u);
    // Undo takes the whole rows back.
    executa(18);
    EXPECT_EQ(formato(10, 3).backColor, grid::kColorWindow);
    // Cancelled: nothing.
    Module1::PastaAlterada[1] = false;
    const int n = nivel();
    preenche(QColor(1, 2, 3), false);
    EXPECT_EQ(nivel(), n);
    EXPECT_FALSE(alterada());
}

TEST_F(Formatos, LockAndUnlockChangeLockedCellsTooWithoutMessage)
{
    trava(2, 2);
    seleciona({{1, 1, 3, 3}});
    g().SetActiveCell(2, 2);
    executa(47);
    EXPECT_TRUE(e.mensagens.isEmpty());
    EXPECT_FALSE(formato(2, 2).lock);
    executa(46);
    EXPECT_TRUE(formato(1, 1).lock);
    EXPECT_TRUE(formato(3, 3).lock);
    EXPECT_FALSE(formato(4, 4).lock);
    EXPECT_TRUE(e.mensagens.isEmpty());
}

TEST_F(Formatos, CheckBoxesAndSpans)
{
    seleciona({{1, 1, 2, 1}});
    executa(50);
    EXPECT_EQ(formato(2, 1).cellType, grid::CellTypeCheckBox);
    EXPECT_TRUE(formato(2, 1).checkCenter);
    EXPECT_EQ(formato(2, 1).checkType, 0);
    // Span a 3 x 2 block, then remove it from its one cell.
    seleciona({{2, 3, 4, 4}});
    g().SetActiveCell(2, 3);
    executa(21);
    int ac, al, nc, nl;
    ASSERT_TRUE(g().GetCellSpan(3, 4, ac, al, nc, nl));
    EXPECT_EQ(std::tuple(ac, al, nc, nl), std::tuple(2, 3, 3, 2));
    seleciona({{2, 3, 2, 3}});
    executa(21);
    EXPECT_FALSE(g().GetCellSpan(3, 4, ac, al, nc, nl));
    // The whole sheet of one cell: message 7 asks before every span goes; Não ends the command.
    g().SetMaxCols(1);
    g().SetMaxRows(1);
    seleciona({{-1, -1, -1, -1}});
    g().SetActiveCell(1, 1);
    const int n = nivel();
    executa(21, {7});
    EXPECT_EQ(e.mensagens, QL{7});
    EXPECT_EQ(nivel(), n);
    executa(21, {6});
    EXPECT_EQ(nivel(), n + 1);
}

TEST_F(Formatos, PicturesGoIntoTheCellOrItsHeadersAndUnreadableOnesAreRefused)
{
    EXPECT_EQ(Module1::CodigoFigura("/a.b/figura.jpg"), 3);
    EXPECT_EQ(Module1::CodigoFigura("/a.b/figura"), 0);
    EXPECT_EQ(Module1::CodigoFigura("x.PCX"), 8);
    EXPECT_EQ(Module1::CodigoFigura("x.xyz"), 0);
    const QString png = figura("f.png", "PNG");
    g().SetActiveCell(2, 3);
    struct Caso {
        int comando, col, lin;
    };
    for (const Caso &c : {Caso{14, 2, 3}, Caso{15, 2, grid::kHeader}, Caso{16, grid::kHeader, 3}}) {
        e.arquivos = {png};
        g().SetSheet(1);
        g().SetCol(c.col);
        g().SetRow(c.lin);
        g().SetTypeHAlign(1);
        executa(c.comando);
        g().SetSheet(1);
        g().SetCol(c.col);
        g().SetRow(c.lin);
        EXPECT_EQ(g().CellType(), grid::CellTypePicture) << c.comando;
        EXPECT_EQ(g().TypePictPicture().type, 4) << c.comando;
        EXPECT_EQ(g().TypeHAlign(), 1) << "alignment kept";
    }
    EXPECT_EQ(Module1::ArquivoFigura, png);
    // A file that is no picture, and a cancelled dialog: nothing changes.
    const QString falsa = e.dados.path() + "/falsa.bmp";
    {
        QFile f(falsa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma figura");
    }
    g().SetActiveCell(5, 5);
    const int n = nivel();
    e.arquivos = {falsa};
    executa(14);
    EXPECT_EQ(e.mensagens, QL{81});
    EXPECT_TRUE(e.extras.last().contains("falsa.bmp"));
    EXPECT_EQ(formato(5, 5).cellType, grid::CellTypeEdit);
    EXPECT_EQ(nivel(), n);
    e.arquivos = {""};
    executa(14);
    EXPECT_TRUE(e.mensagens.isEmpty());
    EXPECT_EQ(nivel(), n);
}

// TIF, TGA and WBM decode through Qt's extra image plugins (qt6-image-formats-plugins); PCX
// has no reader and is refused.
TEST_F(Formatos, PicturesQtDecodesHereAreTheOnesTaken)
{
    const QList<QByteArray> lidos = QImageReader::supportedImageFormats();
    for (const char *f : {"tiff", "tga", "wbmp", "png", "jpeg", "gif", "bmp", "ico"})
        EXPECT_TRUE(lidos.contains(f)) << f;
    const QString tif = figura("f.tif", "TIFF");
    g().SetActiveCell(3, 3);
    e.arquivos = {tif};
    executa(14);
    EXPECT_TRUE(e.mensagens.isEmpty());
    EXPECT_EQ(formato(3, 3).cellType, grid::CellTypePicture);
    const QString pcx = e.dados.path() + "/f.pcx";
    {
        QFile f(pcx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x0a\x05\x01\x08", 4) + QByteArray(124, '\0'));
    }
    g().SetActiveCell(4, 4);
    e.arquivos = {pcx};
    executa(14);
    EXPECT_EQ(e.mensagens, QL{81});
    EXPECT_EQ(formato(4, 4).cellType, grid::CellTypeEdit);
}

// Font: the dialog opens on the active cell's font and its choice goes into every selected
// cell but the locked one.
TEST_F(Formatos, FontOfTheActiveCellChosenForEverySelectedCell)
{
    g().SetSheet(1);
    g().SetCol(2);
    g().SetRow(2);
    g().SetFontSize(11);
    g().SetFontItalic(true);
    trava(3, 3);
    seleciona({{2, 2, 3, 3}});
    g().SetActiveCell(2, 2);
    bool visto = false;
    auto t = answerModal<workspace::DialogoFonte>(visto, [](workspace::DialogoFonte &) { return true; },
                                                  [](workspace::DialogoFonte &d) {
                                                      EXPECT_EQ(d.fonte().pointSize(), 11);
                                                      EXPECT_TRUE(d.fonte().italic());
                                                      QFont f = d.fonte();
                                                      f.setBold(true);
                                                      f.setItalic(false);
                                                      f.setPointSize(14);
                                                      d.defineFonte(f);
                                                      d.accept();
                                                  });
    executa(29);
    EXPECT_TRUE(visto);
    EXPECT_EQ(e.mensagens, QL{57});
    for (auto [c, r] : {std::pair{2, 2}, {3, 2}, {2, 3}}) {
        EXPECT_TRUE(formato(c, r).fontBold);
        EXPECT_FALSE(formato(c, r).fontItalic);
        EXPECT_DOUBLE_EQ(formato(c, r).fontSize, 14);
    }
    EXPECT_FALSE(formato(3, 3).fontBold) << "locked";
}
