// A formula compiled from its text: postfix code evaluated with a value stack (so neither a
// long operator chain nor a deep formula can overflow the call stack), the references it
// makes with their places in the text (for reference shifting), and the compile error if any.
#pragma once

#include "grid/formula/Function.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <vector>

namespace grid::formula {

enum class Op : std::uint8_t {
    Num, Str, Error, Ref, Missing, // operands (Ref covers cells and ranges)
    Neg, Add, Sub, Mul, Div, Pow, Eq, Ne, Lt, Gt, Le, Ge,
    Call,
};

struct Instr {
    Op op;
    std::uint16_t argc = 0; // Call
    std::int32_t index = 0; // into nums, strs, refs or fns; Error: the Err
};

// One reference as written: a cell or a range, each corner's parts absolute or relative.
struct RefToken {
    int start = 0, length = 0; // place in the formula text, sheet prefix included
    int prefixLength = 0;      // the "Sheet!" part at the start, as written
    QString sheetName;         // as written; empty for the formula's own sheet
    int sheet = 0;             // resolved sheet number, 0 for the own sheet, -1 for a missing sheet
    int col = 0, row = 0, col2 = 0, row2 = 0;
    bool absCol = false, absRow = false, absCol2 = false, absRow2 = false;
    bool isRange = false;
};

struct Program {
    std::vector<Instr> code;
    std::vector<double> nums;
    std::vector<QString> strs;
    std::vector<RefToken> refs;
    std::vector<const FunctionSpec *> fns;
    Err error = Err::None;     // set when the text does not compile: the formula's value
    bool unknownName = false;  // names a function outside the catalogue
    bool isVolatile = false;   // RAND, NOW, TODAY
    bool callsSubtotal = false;
    bool ok() const { return error == Err::None; }
};

// Sheet number of a sheet name (any case), 0 when there is none.
using SheetResolver = std::function<int(QStringView name)>;

// Nesting deeper than this (parentheses, calls, unary signs) is refused as malformed.
inline constexpr int kMaxNesting = 128;

Program compile(QStringView text, const SheetResolver &sheets = {});
// The formula's value, evaluated on sheet `ownSheet` against the cells of `source`. A program
// compiled for one cell serves another cell whose text says the same relative to its place:
// (dCol, dRow) is how far that cell stands from the one compiled for, and the relative parts of
// the references move by it.
Value evaluate(const Program &program, int ownSheet, const CellSource &source, int dCol = 0, int dRow = 0);

// The rectangle a reference covers, on `ownSheet` when it names none, its relative parts moved
// by (dCol, dRow); false for a reference to a sheet that does not exist.
bool resolveRange(const RefToken &ref, int ownSheet, RangeRef &out, int dCol = 0, int dRow = 0);

// Reference rewriting, which keeps the rest of the text as the user wrote it.
// Lines inserted (count > 0) or deleted (count < 0) at `at` of sheet `sheet`: references to
// that sheet's lines from `at` on move; a reference into deleted lines becomes #REF! (a range
// loses its deleted part, and is #REF! when nothing remains). `formulaSheet` is the sheet the
// formula stands on; `resolve` finds explicitly named sheets. Returns the text unchanged when
// nothing moved.
QString shiftReferences(const QString &text, int formulaSheet, int sheet, bool rows, int at, int count,
                        const SheetResolver &resolve);
// Lines from..from+count-1 of sheet `sheet` moved so that the first becomes line `to`, the
// lines between closing up: each reference to those lines follows its line, a range's ends
// each follow theirs (so a range grows or shrinks as by the deletion and the insertion that
// the move amounts to, and never loses its cells to #REF!).
QString moveLines(const QString &text, int formulaSheet, int sheet, bool rows, int from, int count, int to,
                  const SheetResolver &resolve);
// The formula moved by (dCol, dRow), as a copied or sorted formula moves: relative parts
// follow, absolute parts stay; a part pushed off the sheet becomes #REF!.
QString moveReferences(const QString &text, int dCol, int dRow);

// "A1", "$B$7", ...
QString referenceText(int col, int row, bool absCol, bool absRow);

// Whether `candidate` is exactly the text `text` (compiled as `p`) becomes moved by (dCol, dRow)
// as a copied formula moves, as a fill-down writes it; then it compiles to `p` with its
// references moved, and `p` is made that (the references' places in `candidate` included), so
// a column of such formulas compiles once.
bool followsByMove(QStringView text, Program &p, int dCol, int dRow, QStringView candidate);

} // namespace grid::formula
