// The formula engine: each line of the input is a formula written into a cell of a small
// two-sheet workbook with values around it (so formulas read each other, in chains and cycles),
// then lines are inserted and deleted under them; each formula also goes through the Excel
// formula text both ways and through BIFF8 tokens.
#include "FuzzSupport.h"

#include "grid/Spread.h"
#include "grid/Types.h"
#include "grid/excel/FormulaText.h"
#include "grid/excel/XlsFormula.h"
#include "grid/formula/Program.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

namespace {

void throughExcel(const QString &formula)
{
    bool ok = false;
    const QString excel = grid::excel::formulaToExcel(formula, &ok);
    if (ok) (void)grid::excel::formulaFromExcel(excel);
    (void)grid::excel::formulaFromExcel(formula);
    (void)grid::excel::shiftExcelFormula(formula, 3, -2);
    QByteArray rgce;
    if (grid::excel::xlsFormulaTokens(formula, rgce)) {
        QString text;
        (void)grid::excel::xlsFormulaText(rgce, text);
        (void)grid::excel::xlsFormulaText(rgce, text, 4, 2);
    }
    // The tokens as bytes, as a damaged file would give them.
    QString text;
    (void)grid::excel::xlsFormulaText(formula.toUtf8(), text, 1, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 4096) return 0; // formulas are typed: longer inputs only slow the search down
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
                                  .split(QLatin1Char('\n'));
    grid::Spread s;
    s.InsertSheets(2, 1);
    s.SetSheet(2);
    s.SetSheetName(QStringLiteral("Dados"));
    for (int sheet = 1; sheet <= 2; ++sheet) {
        s.SetSheet(sheet);
        s.SetMaxCols(12);
        s.SetMaxRows(40);
        for (int r = 1; r <= 6; ++r) {
            s.SetRow(r);
            s.SetCol(1);
            s.SetValue(r * 1.5 - 4);
            s.SetCol(2);
            s.SetText(r % 2 ? QStringLiteral("texto %1").arg(r) : QString::number(r));
        }
    }
    s.SetSheet(1);
    int row = 1;
    for (const QString &line : lines) {
        if (row > 12) break;
        s.SetCol(4);
        s.SetRow(row++);
        try {
            s.SetFormula(line);
        } catch (const grid::Error &) {
            continue; // refused as the property refuses it
        }
        (void)s.Text();
        (void)s.Value();
        throughExcel(line);
        (void)grid::formula::moveReferences(line, -3, 5);
    }
    s.InsertRows(2, 3);
    s.DeleteRows(1, 2);
    s.InsertCols(1, 1);
    s.DeleteCols(5, 1);
    s.SetSheet(2);
    s.DeleteRows(1, 3);
    s.SetSheet(1);
    s.Recalc();
    return 0;
}
