// Screenshots of the grid window for review: a sheet with two header rows and header spans, a
// header picture, every cell type, spans, borders, odd/even colours, a note, locked colours,
// word wrap and orientation, frozen panes, and the same sheet scrolled.
#include "grid/GridView.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace grid;

namespace {

// Paints a 40 by 16 image in one colour with white letters in its middle and encodes it as PNG
// into a byte array in memory, so the sheet's pictures need no files of their own.
Picture makePicture(QColor color, const QString &letter) {
    QImage img(40, 16, QImage::Format_ARGB32);
    img.fill(color);
    QPainter p(&img);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    p.drawText(img.rect(), Qt::AlignCenter, letter);
    // Painting has to be finished before the image is encoded below; end() also makes the painter
    // let go of the image.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return Picture{bytes, 4};
}

// The sample sheet, filled completely by the constructor. The Spread is written through a cursor:
// at() addresses a cell and the setters after it change that cell, so moving a setter above its
// at() or put() would format the cell addressed before.
struct Sheet1 {
    Spread s;
    void at(int col, int row) {
        s.SetCol(col);
        s.SetRow(row);
    }
    // Leaves the cursor on the written cell; the constructor relies on this to format a cell right
    // after its text, without another at().
    void put(int col, int row, const QString &text) {
        at(col, row);
        s.SetText(text);
    }
    Sheet1() {
        s.SetMaxCols(12);
        s.SetMaxRows(60);
        // The two header rows made here are addressed below as row -1000 (group titles) and row
        // -999 (column titles).
        s.SetColHeaderRows(2);
        s.SetColWidth(1, 16);
        s.SetColWidth(8, 11);
        s.SetColWidth(3, 12);
        s.SetColWidth(4, 9.5);
        s.SetColWidth(9, 12);
        s.SetBackColorStyle(1); // colours behind the grid lines
        // Column -1 with row -1 addresses the whole sheet, so one font serves as the base for the
        // cells filled below.
        at(-1, -1);
        s.SetFontName(QStringLiteral("Arial"));
        s.SetFontSize(9);
        // header row 1: group titles spanning columns, a picture over the row numbers
        put(1, -1000, QStringLiteral("Pessoal"));
        // The last two numbers are columns and rows: this title covers columns 1 and 2, the next
        // ones 3 to 5 and 6 to 9. Column 10 has a column title but no group above it.
        s.AddCellSpan(1, -1000, 2, 1);
        put(3, -1000, QStringLiteral("Valores"));
        s.AddCellSpan(3, -1000, 3, 1);
        at(3, -1000);
        s.SetFontBold(true);
        at(1, -1000);
        s.SetFontBold(true);
        put(6, -1000, QStringLiteral("Controles"));
        s.AddCellSpan(6, -1000, 4, 1);
        at(-1000, -1000);
        s.SetCellType(CellTypePicture);
        s.SetTypePictPicture(makePicture(QColor(0x30, 0x60, 0xA0), QStringLiteral("ITEM")));
        // header row 2: column titles
        const char *titles[] = {"Nome", "Qtd", "Preço", "Data", "Ativo", "Lista", "Ação", "Imagem", "Texto",
                                "Nota"};
        // Columns count from 1 and the array from 0, hence c - 1. The titles are read as UTF-8
        // because some hold accented letters.
        for (int c = 1; c <= 10; ++c) put(c, -999, QString::fromUtf8(titles[c - 1]));

        for (int r = 1; r <= 60; ++r) {
            put(1, r, QStringLiteral("Funcionário %1").arg(r));
            at(2, r);
            s.SetCellType(CellTypeNumber);
            s.SetTypeNumberDecPlaces(0);
            s.SetTypeHAlign(1);
            s.SetValue(r * 3);
            at(3, r);
            s.SetCellType(CellTypeCurrency);
            s.SetTypeCurrencyShowSep(true);
            // Every fifth row gets a negative amount, so that the red set on the next line has
            // something to show: row 4 holds 4938, row 5 holds -62.5.
            s.SetValue(r % 5 == 0 ? -r * 12.5 : r * 1234.5);
            s.SetTypeNegRed(true);
            s.SetTypeHAlign(1);
            at(4, r);
            s.SetCellType(CellTypeDate);
            // A serial day number, one day later on each row.
            s.SetValue(45000 + r);
            at(5, r);
            s.SetCellType(CellTypeCheckBox);
            s.SetTypeCheckCenter(true);
            // Odd rows are ticked and even rows are not, so both looks of the box are in the
            // picture.
            s.SetText(r % 2 ? QStringLiteral("1") : QStringLiteral("0"));
            at(6, r);
            s.SetCellType(CellTypeComboBox);
            s.SetTypeComboBoxCurSel(-1);
            s.SetTypeComboBoxString(QStringLiteral("Mensal"));
            s.SetTypeComboBoxString(QStringLiteral("Anual"));
            s.SetText(r % 3 ? QStringLiteral("Mensal") : QStringLiteral("Anual"));
            at(7, r);
            s.SetCellType(CellTypeButton);
            s.SetTypeButtonText(QStringLiteral("Abrir"));
        }
        at(8, 3);
        s.SetCellType(CellTypePicture);
        s.SetTypePictPicture(makePicture(QColor(0x20, 0x90, 0x40), QStringLiteral("OK")));
        at(8, 3);
        s.SetTypeHAlign(2);
        put(9, 2, QStringLiteral("Um texto longo que quebra em linhas"));
        s.SetTypeTextWordWrap(true);
        // Column 9 is too narrow for the text on one line, so the row is made higher to leave room
        // for the wrapped lines. Row 4 is made higher for its turned text too.
        s.SetRowHeight(2, 36);
        put(9, 4, QStringLiteral("Acima"));
        s.SetTypeTextOrient(3);
        s.SetRowHeight(4, 30);
        put(10, 7, QStringLiteral("Estático"));
        s.SetCellType(CellTypeStaticText);
        s.SetBackColor(0x00D8F0D8);
        put(9, 6, QStringLiteral("Centro"));
        s.SetTypeHAlign(2);
        s.SetFontItalic(true);
        s.SetForeColor(0x00800000);
        // a span of two by two, centred, with a fill
        put(9, 8, QStringLiteral("Célula unida"));
        s.SetTypeHAlign(2);
        s.SetBackColor(0x00CCFFFF);
        s.AddCellSpan(9, 8, 2, 2);
        // borders around a block
        s.SetBorder(2, 11, 4, 11, BorderTop, 0x00000000, 1);
        // The four calls together frame columns 2 to 4, rows 11 to 13. Each names only the outer
        // row or column of its side, so the lines inside the block stay as they were.
        s.SetBorder(2, 13, 4, 13, BorderBottom, 0x00000000, 1);
        s.SetBorder(2, 11, 2, 13, BorderLeft, 0x000000C0, 11);
        s.SetBorder(4, 11, 4, 13, BorderRight, 0x000000C0, 2);
        // a note and a locked cell
        put(10, 3, QStringLiteral("com nota"));
        s.SetCellNote(QStringLiteral("Nota da célula\r\nsegunda linha"));
        put(10, 5, QStringLiteral("bloqueada"));
        s.SetLock(true);
        s.SetLockBackColor(0x00E0E0E0);
        s.SetLockForeColor(0x00606060);
        s.SetOddEvenRowColor(0x00FFFFFF, kColorDefault, 0x00F7EFE8, kColorDefault);
        s.SetRowsFrozen(2);
        s.SetColsFrozen(2);
        // The active cell lies outside the block selected next, so its frame and the selection can
        // be seen apart.
        s.SetActiveCell(2, 5);
        s.AddSelection(3, 6, 4, 8);
    }
};

// Takes three pictures of one view over one model, each step building on the state the step before
// left. The test only proves that the pictures were written; how they look is for a person to
// judge.
TEST(GridViewScreenshot, ClassicSheetAndFrozenScroll) {
    Sheet1 book;
    GridView view(book.s);
    view.resize(980, 560);
    const QString first = testsupport::saveScreenshot(view, QStringLiteral("grid_view_sheet"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_GT(QFileInfo(first).size(), 0);

    // Column 4 and row 30 become the first ones of the scrolled part, right after the two frozen
    // columns and two frozen rows.
    view.scrollTo(4, 30); // the frozen rows and column stay
    const QString scrolled = testsupport::saveScreenshot(view, QStringLiteral("grid_view_frozen_scrolled"));
    ASSERT_FALSE(scrolled.isEmpty());

    // the help page's look: no headers, no lines, a horizontal scroll bar only when needed
    book.s.SetDisplayColHeaders(false);
    book.s.SetDisplayRowHeaders(false);
    book.s.SetGridShowHoriz(false);
    book.s.SetGridShowVert(false);
    book.s.SetScrollBars(1);
    book.s.SetScrollBarsOnlyWhenNeeded(true);
    // A second sheet is added so that there are tabs to draw.
    book.s.InsertSheets(2, 1);
    view.scrollTo(1, 1);
    EXPECT_FALSE(testsupport::saveScreenshot(view, QStringLiteral("grid_view_plain_tabs")).isEmpty());
}

} // namespace
