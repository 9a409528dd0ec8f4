// The function table carries Excel's built-in function numbers for the catalogue's functions and
// for Excel's other common ones; a fixed argument count means Excel stores the call as ptgFunc,
// otherwise as ptgFuncVar.
#include "grid/excel/XlsFormula.h"
#include "grid/excel/ByteReader.h"

#include <QLocale>
#include <QVarLengthArray>
#include <iterator>

namespace grid::excel {

namespace {

// Both directions share this entry: the reader looks it up by number to name a call, the compiler
// by name to number it. For a call stored without its argument count, fixed is the sole source of
// that count, so a wrong value here would make the reader join the wrong operands.
struct Function {
    int index;
    const char *name;
    int fixed; // argument count of a fixed-argument function, -1 for a variable one
};

// The lookups scan from the start and take the first match, so the order is free as long as a
// number or name is not entered twice.
const Function kFunctions[] = {
    {0, "COUNT", -1}, {1, "IF", -1}, {4, "SUM", -1}, {5, "AVERAGE", -1}, {6, "MIN", -1}, {7, "MAX", -1},
    {11, "NPV", -1}, {12, "STDEV", -1}, {15, "SIN", 1}, {16, "COS", 1}, {17, "TAN", 1}, {18, "ATAN", 1},
    {19, "PI", 0}, {20, "SQRT", 1}, {21, "EXP", 1}, {22, "LN", 1}, {23, "LOG10", 1}, {24, "ABS", 1},
    {25, "INT", 1}, {26, "SIGN", 1}, {27, "ROUND", 2}, {30, "REPT", 2}, {31, "MID", 3}, {32, "LEN", 1},
    {34, "TRUE", 0}, {35, "FALSE", 0}, {36, "AND", -1}, {37, "OR", -1}, {38, "NOT", 1}, {39, "MOD", 2},
    {46, "VAR", -1}, {56, "PV", -1}, {57, "FV", -1}, {58, "NPER", -1}, {59, "PMT", -1}, {61, "MIRR", 3},
    {62, "IRR", -1}, {63, "RAND", 0}, {65, "DATE", 3}, {66, "TIME", 3}, {67, "DAY", 1}, {68, "MONTH", 1},
    {69, "YEAR", 1}, {70, "WEEKDAY", -1}, {71, "HOUR", 1}, {72, "MINUTE", 1}, {73, "SECOND", 1}, {74, "NOW", 0},
    {97, "ATAN2", 2}, {98, "ASIN", 1}, {99, "ACOS", 1}, {105, "ISREF", 1}, {109, "LOG", -1}, {111, "CHAR", 1},
    {112, "LOWER", 1}, {113, "UPPER", 1}, {114, "PROPER", 1}, {115, "LEFT", -1}, {116, "RIGHT", -1},
    {117, "EXACT", 2}, {118, "TRIM", 1}, {119, "REPLACE", 4}, {120, "SUBSTITUTE", -1}, {121, "CODE", 1},
    {124, "FIND", -1}, {127, "ISTEXT", 1}, {128, "ISNUMBER", 1}, {129, "ISBLANK", 1}, {142, "SLN", 3},
    {143, "SYD", 4}, {144, "DDB", -1}, {162, "CLEAN", 1}, {167, "IPMT", -1}, {168, "PPMT", -1},
    {169, "COUNTA", -1}, {183, "PRODUCT", -1}, {184, "FACT", 1}, {190, "ISNONTEXT", 1}, {193, "STDEVP", -1},
    {194, "VARP", -1}, {197, "TRUNC", -1}, {212, "ROUNDUP", 2}, {213, "ROUNDDOWN", 2}, {216, "RANK", -1},
    {220, "DAYS360", -1}, {221, "TODAY", 0}, {222, "VDB", -1}, {227, "MEDIAN", -1}, {228, "SUMPRODUCT", -1},
    {229, "SINH", 1}, {230, "COSH", 1}, {231, "TANH", 1}, {232, "ASINH", 1}, {233, "ACOSH", 1},
    {234, "ATANH", 1}, {247, "DB", -1}, {269, "AVEDEV", -1}, {270, "BETADIST", -1}, {271, "GAMMALN", 1},
    {272, "BETAINV", -1}, {273, "BINOMDIST", 4}, {274, "CHIDIST", 2}, {275, "CHIINV", 2}, {276, "COMBIN", 2},
    {277, "CONFIDENCE", 3}, {278, "CRITBINOM", 3}, {279, "EVEN", 1}, {280, "EXPONDIST", 3}, {281, "FDIST", 3},
    {282, "FINV", 3}, {283, "FISHER", 1}, {284, "FISHERINV", 1}, {285, "FLOOR", 2}, {286, "GAMMADIST", 4},
    {287, "GAMMAINV", 3}, {288, "CEILING", 2}, {289, "HYPGEOMDIST", 4}, {290, "LOGNORMDIST", 3},
    {291, "LOGINV", 3}, {292, "NEGBINOMDIST", 3}, {293, "NORMDIST", 4}, {294, "NORMSDIST", 1},
    {295, "NORMINV", 3}, {296, "NORMSINV", 1}, {297, "STANDARDIZE", 3}, {298, "ODD", 1}, {299, "PERMUT", 2},
    {300, "POISSON", 3}, {301, "TDIST", 3}, {302, "WEIBULL", 4}, {318, "DEVSQ", -1}, {321, "SUMSQ", -1},
    {323, "SKEW", -1}, {330, "MODE", -1}, {332, "TINV", 2}, {336, "CONCATENATE", -1}, {337, "POWER", 2},
    {342, "RADIANS", 1}, {343, "DEGREES", 1}, {344, "SUBTOTAL", -1}, {345, "SUMIF", -1}, {346, "COUNTIF", 2},
    {350, "ISPMT", 4},
    // Excel's own functions outside the catalogue: named, so a formula calling them keeps its
    // text while the cell keeps the result the file stored.
    {2, "ISNA", 1}, {3, "ISERROR", 1}, {8, "ROW", -1}, {9, "COLUMN", -1}, {10, "NA", 0}, {13, "DOLLAR", -1},
    {14, "FIXED", -1}, {28, "LOOKUP", -1}, {29, "INDEX", -1}, {33, "VALUE", 1}, {40, "DCOUNT", 3}, {41, "DSUM", 3},
    {42, "DAVERAGE", 3}, {43, "DMIN", 3}, {44, "DMAX", 3}, {45, "DSTDEV", 3}, {47, "DVAR", 3}, {48, "TEXT", 2},
    {49, "LINEST", -1}, {50, "TREND", -1}, {51, "LOGEST", -1}, {52, "GROWTH", -1}, {60, "RATE", -1},
    {64, "MATCH", -1}, {75, "AREAS", 1}, {76, "ROWS", 1}, {77, "COLUMNS", 1}, {78, "OFFSET", -1},
    {82, "SEARCH", -1}, {83, "TRANSPOSE", 1}, {86, "TYPE", 1}, {92, "SERIESSUM", 4}, {100, "CHOOSE", -1},
    {101, "HLOOKUP", -1}, {102, "VLOOKUP", -1}, {125, "CELL", -1}, {126, "ISERR", 1}, {130, "T", 1}, {131, "N", 1},
    {140, "DATEVALUE", 1}, {141, "TIMEVALUE", 1}, {148, "INDIRECT", -1}, {163, "MDETERM", 1}, {164, "MINVERSE", 1},
    {165, "MMULT", 2}, {189, "DPRODUCT", 3}, {195, "DSTDEVP", 3}, {196, "DVARP", 3}, {198, "ISLOGICAL", 1},
    {199, "DCOUNTA", 3}, {204, "USDOLLAR", -1}, {205, "FINDB", -1}, {206, "SEARCHB", -1}, {207, "REPLACEB", 4},
    {208, "LEFTB", -1}, {209, "RIGHTB", -1}, {210, "MIDB", 3}, {211, "LENB", 1}, {214, "ASC", 1}, {215, "DBCS", 1},
    {219, "ADDRESS", -1}, {235, "DGET", 3}, {244, "INFO", 1}, {252, "FREQUENCY", 2}, {261, "ERROR.TYPE", 1},
    {303, "SUMXMY2", 2}, {304, "SUMX2MY2", 2}, {305, "SUMX2PY2", 2}, {306, "CHITEST", 2}, {307, "CORREL", 2},
    {308, "COVAR", 2}, {309, "FORECAST", 3}, {310, "FTEST", 2}, {311, "INTERCEPT", 2}, {312, "PEARSON", 2},
    {313, "RSQ", 2}, {314, "STEYX", 2}, {315, "SLOPE", 2}, {316, "TTEST", 4}, {317, "PROB", -1},
    {319, "GEOMEAN", -1}, {320, "HARMEAN", -1}, {322, "KURT", -1}, {324, "ZTEST", -1}, {325, "LARGE", 2},
    {326, "SMALL", 2}, {327, "QUARTILE", 2}, {328, "PERCENTILE", 2}, {329, "PERCENTRANK", -1},
    {331, "TRIMMEAN", 2}, {347, "COUNTBLANK", 1}, {351, "DATEDIF", 3}, {354, "ROMAN", -1}, {359, "HYPERLINK", -1},
    {361, "AVERAGEA", -1}, {362, "MAXA", -1}, {363, "MINA", -1}, {364, "STDEVPA", -1}, {365, "VARPA", -1},
    {366, "STDEVA", -1}, {367, "VARA", -1},
};

// Null for a number outside the table; the reader then gives up on the whole formula, because it
// can neither name the call nor tell how many operands belong to it.
const Function *byIndex(int index) {
    for (const Function &f : kFunctions)
        if (f.index == index) return &f;
    return nullptr;
}
// Case is ignored, so sum( and SUM( find the same entry; the reader later writes the name as the
// table spells it.
const Function *byName(const QString &name) {
    for (const Function &f : kFunctions)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// BIFF8 has 256 columns and 65536 rows.

// Digits and letters are made from the right, then appended at once.
void appendColName(QString &out, int col) {
    char16_t letters[2]; // a BIFF8 column has two letters at most
    // The write position starts past the end and moves left, so the finished letters run from n to
    // the end of the buffer.
    qsizetype n = std::size(letters);
    // Column letters have no zero digit, hence the c - 1 in both steps. Column 27 starts as c =
    // 28: 27 % 26 gives B, 27 / 26 leaves 1, which gives A, so "AB". Column 255 gives "IV"; a
    // column above 701 would need a third letter and run off the buffer, which appendCellRef rules
    // out by masking to eight bits.
    for (int c = col + 1; c > 0; c = (c - 1) / 26) letters[--n] = char16_t(u'A' + (c - 1) % 26);
    out += QStringView(letters + n, std::end(letters));
}

void appendNumber(QString &out, unsigned v) {
    // Ten digits hold the largest 32-bit value, 4294967295.
    char16_t digits[10];
    qsizetype n = std::size(digits);
    // The body runs before the test so that 0 still yields one digit.
    do {
        digits[--n] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    out += QStringView(digits + n, std::end(digits));
}

// A BIFF8 cell address: row, then the column field, whose bit 14 marks the column relative and
// bit 15 the row (in single and area references alike).
constexpr unsigned kColRelative = 0x4000, kRowRelative = 0x8000;

// Rows and columns count from 0 here and the text counts rows from 1. Row 4 with column field
// 0xC002 reads "C5", with 0x4002 "C$5" and with 0x0002 "$C$5".
void appendCellRef(QString &out, unsigned row, unsigned colField) {
    if (!(colField & kColRelative)) out += QLatin1Char('$');
    appendColName(out, int(colField & 0xFF));
    if (!(colField & kRowRelative)) out += QLatin1Char('$');
    appendNumber(out, row + 1);
}

// Turns a shared formula's reference into a plain one for the cell at baseRow, baseCol. A part
// whose relative bit is set is a signed offset, 16 bits for the row and 8 for the column; a part
// without it is already an absolute position.
void appendSharedRef(QString &out, unsigned row, unsigned colField, int baseRow, int baseCol) {
    const bool rowRel = colField & kRowRelative, colRel = colField & kColRelative;
    // Offsets wrap around the sheet's edge. From row 0 a field of 0xFFFF is -1, which as unsigned
    // modulo 65536 becomes row 65535, shown as 65536. The conversion to unsigned has to come
    // before the remainder, since a negative remainder would not be a row.
    const unsigned r = rowRel ? unsigned(baseRow + std::int16_t(row)) % kXlsRows : row;
    const unsigned c = colRel ? unsigned(baseCol + std::int8_t(colField & 0xFF)) % kXlsCols : (colField & 0xFF);
    // The relative bits are put back on the resolved column so that appendCellRef still knows
    // where the dollar signs go.
    appendCellRef(out, r, c | (colField & (kRowRelative | kColRelative)));
}

// The C locale keeps the decimal point a dot whatever the user's settings, which the compiler's
// number parsing expects too; the shortest form still reads back as the same double.
QString numberText(double v) { return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest); }

// BIFF8's error codes, as cells, formula results and formula constants hold them.
constexpr std::pair<const char *, int> kErrors[] = {{"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F},
    {"#REF!", 0x17}, {"#NAME?", 0x1D}, {"#NUM!", 0x24}, {"#N/A", 0x2A}};

// Null for a code outside the seven, so that callers can tell an unknown code from #NULL!, whose
// code is 0.
const char *errorText(int code) {
    for (const auto &[t, c] : kErrors)
        if (c == code) return t;
    return nullptr;
}

} // namespace

// The operands of the tokens read so far lie side by side in one text, each from its start to
// the next one's; an operator joins the topmost in place.
bool xlsFormulaText(const QByteArray &rgce, QString &text, int baseRow, int baseCol) {
    // The tokens are in postfix order, so one pass with a stack of operand starts is enough.
    // Parentheses appear where the file holds a parenthesis token and around function arguments;
    // none are added for precedence. The result is built in a local string, so text keeps its old
    // value on every failure.
    ByteReader r(rgce);
    QString out;
    out.reserve(rgce.size() * 2 + 8);
    QVarLengthArray<qsizetype, 32> starts;
    // Has to run before an operand's text is appended, as it records the current end of the text
    // as that operand's start.
    const auto push = [&] { starts.push_back(out.size()); };
    // Indexed by the token code itself; the three nulls fill the codes below 0x03, which the range
    // test keeps out.
    static const char *binary[] = {nullptr, nullptr, nullptr, "+", "-", "*", "/", "^", "&",
                                   "<", "<=", "=", ">=", ">", "<>", " ", ",", ":"};
    while (r.remaining() > 0) {
        const int ptg = r.u8();
        if (ptg >= 0x03 && ptg <= 0x11) {
            if (ptg == 0x0F || ptg == 0x10) return false; // intersection, union: no grid form
            if (starts.size() < 2) return false;
            // The operator goes in where the right operand starts, and dropping that start merges
            // the two. For A1+2 the text is "A12" with starts 0 and 2; inserting at 2 gives "A1+2"
            // with start 0 left.
            out.insert(starts.back(), QLatin1String(binary[ptg]));
            starts.pop_back();
            continue;
        }
        switch (ptg) {
        case 0x12: case 0x13: case 0x14: case 0x15:
            // Without an operand on the stack there is no start to insert at, so a stray sign,
            // percent or parenthesis token ends the conversion.
            if (starts.empty()) return false;
            if (ptg == 0x12) out.insert(starts.back(), QLatin1Char('+'));
            else if (ptg == 0x13) out.insert(starts.back(), QLatin1Char('-'));
            else if (ptg == 0x14) out += QLatin1Char('%');
            else {
                out.insert(starts.back(), QLatin1Char('('));
                out += QLatin1Char(')');
            }
            break;
        // A missing argument is an operand with empty text. It still takes a place on the stack,
        // so the call's argument count fits and IF(A1,,2) keeps its two commas.
        case 0x16: push(); break;
        case 0x17: {
            const int cch = r.u8(), flags = r.u8();
            QString s;
            // Bit 0 of the flags tells two-byte characters from one-byte ones; cch counts
            // characters, so the first form takes twice as many bytes.
            if (flags & 1) {
                const QByteArray raw = r.bytes(qsizetype(cch) * 2);
                s = QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), raw.size() / 2);
            } else {
                s = QString::fromLatin1(r.bytes(cch));
            }
            // A quote inside the text is doubled, the form the compiler turns back into one.
            s.replace(QLatin1String("\""), QLatin1String("\"\""));
            push();
            out += QLatin1Char('"');
            out += s;
            out += QLatin1Char('"');
            break;
        }
        // An attribute token adds no operand. Its kind and 16-bit data are read in every case to
        // stay in step with the tokens; kinds other than the two below leave the text as it is.
        case 0x19: {
            const int kind = r.u8();
            const int data = r.u16();
            // The table has one 16-bit entry more than data says: for data = 3, eight bytes are
            // skipped. Left in place, they would be read as tokens.
            if (kind & 0x04) r.skip(qsizetype(data + 1) * 2); // choose: its jump table
            if (kind & 0x10) { // a SUM of one argument
                if (starts.empty()) return false;
                out.insert(starts.back(), QLatin1String("SUM("));
                out += QLatin1Char(')');
            }
            break;
        }
        case 0x1C: {
            const char *e = errorText(r.u8());
            if (!e) return false;
            push();
            out += QLatin1String(e);
            break;
        }
        case 0x1D:
            push();
            out += r.u8() ? QLatin1String("TRUE") : QLatin1String("FALSE");
            break;
        case 0x1E: push(); appendNumber(out, r.u16()); break;
        case 0x1F: push(); out += numberText(r.f64()); break;
        // The three codes are the same token in its reference, value and array class. The class
        // matters to evaluation and not to the text, so they are read alike, here and in the cases
        // below.
        case 0x24: case 0x44: case 0x64: {
            const unsigned row = r.u16(), col = r.u16();
            push();
            appendCellRef(out, row, col);
            break;
        }
        case 0x25: case 0x45: case 0x65: {
            // Both rows are stored before both columns, so the four fields must be read in this
            // order and paired up afterwards.
            const unsigned r1 = r.u16(), r2 = r.u16(), c1 = r.u16(), c2 = r.u16();
            push();
            appendCellRef(out, r1, c1);
            out += QLatin1Char(':');
            appendCellRef(out, r2, c2);
            break;
        }
        // A shared formula's references: relative parts are offsets from the cell holding it.
        case 0x2C: case 0x4C: case 0x6C: {
            // A negative baseRow means there is no cell to count from, and relative offsets cannot
            // be resolved without one.
            if (baseRow < 0) return false;
            const unsigned row = r.u16(), col = r.u16();
            push();
            appendSharedRef(out, row, col, baseRow, baseCol);
            break;
        }
        case 0x2D: case 0x4D: case 0x6D: {
            if (baseRow < 0) return false;
            const unsigned r1 = r.u16(), r2 = r.u16(), c1 = r.u16(), c2 = r.u16();
            push();
            appendSharedRef(out, r1, c1, baseRow, baseCol);
            out += QLatin1Char(':');
            appendSharedRef(out, r2, c2, baseRow, baseCol);
            break;
        }
        case 0x21: case 0x41: case 0x61:
        case 0x22: case 0x42: case 0x62: {
            // The low five bits are 1 for a call with a fixed argument count and 2 for one that
            // stores its count, whatever the token's class.
            const bool var = (ptg & 0x1F) == 0x02;
            int argc = var ? (r.u8() & 0x7F) : 0;
            const int index = r.u16() & 0x7FFF;
            const Function *f = byIndex(index);
            // The fixed form carries no count, so a function the table lists as variable cannot be
            // read from it.
            if (!f || (!var && f->fixed < 0)) return false;
            if (!var) argc = f->fixed;
            // Guards the subtraction below: more arguments than operands would give a negative
            // index.
            if (argc > starts.size()) return false;
            // A call without arguments gets an empty operand of its own, so that the insertions
            // below have a start to work on, as in PI().
            if (argc == 0) {
                push();
            } else { // commas from the last argument back, so that the earlier starts stay put
                const qsizetype first = starts.size() - argc;
                // For IF over A1, 1 and 2 the text is "A112" with starts 0, 2 and 3. A comma at 3
                // gives "A11,2", then one at 2 gives "A1,1,2"; the first argument gets none.
                for (qsizetype i = starts.size() - 1; i > first; --i) out.insert(starts[i], QLatin1Char(','));
                // The arguments shrink to one operand that begins where the first one did.
                starts.resize(first + 1);
            }
            out.insert(starts.back(), QLatin1Char('('));
            // The name is inserted at the same start after the parenthesis, which pushes the
            // parenthesis to the right and leaves the name in front.
            out.insert(starts.back(), QLatin1String(f->name));
            out += QLatin1Char(')');
            break;
        }
        default:
            return false; // names, 3-D and shared references, arrays, tables: kept as values
        }
        // Checked after the token was turned into text, so one cut short by the end of the data is
        // given up here before it can be returned.
        if (!r.ok()) return false;
    }
    // A complete formula leaves exactly one operand. Empty input leaves none, and a missing
    // operator leaves several; both are refused.
    if (!r.ok() || starts.size() != 1) return false;
    text = std::move(out);
    return true;
}

// ---- text to tokens ----

namespace {

// A recursive-descent parser that writes its tokens as it goes: each level compiles its operands
// and then appends the operator, which gives postfix order without a tree. "1+2*3" becomes 1, 2,
// 3, multiply, add. The methods share the position i, and the caller must check ok and that i
// reached the end before using out.
struct Compiler {
    QString s;
    qsizetype i = 0;
    ByteWriter out;
    // Goes false at the first error and is not set back. Parsing may run on a little after that,
    // so the bytes in out mean nothing once it is false.
    bool ok = true;

    void spaces() {
        while (i < s.size() && s[i].isSpace()) ++i;
    }
    // On a mismatch just the leading spaces are consumed, so alternatives can be tried one after
    // another at the same place.
    bool eat(QLatin1String t) {
        spaces();
        if (s.mid(i, t.size()).compare(t, Qt::CaseInsensitive) == 0) {
            i += t.size();
            return true;
        }
        return false;
    }
    // At the end of the text it gives a null character, which equals none of the characters
    // callers compare it with.
    QChar peek() {
        spaces();
        return i < s.size() ? s[i] : QChar();
    }

    // comparison < concatenation < additive < multiplicative < power < unary/percent < primary
    void comparison() {
        concat();
        for (;;) {
            int ptg = 0;
            // The two-character operators are tried first; otherwise "<" would match in "<=" and
            // leave "=" where an operand is expected.
            if (eat(QLatin1String("<="))) ptg = 0x0A;
            else if (eat(QLatin1String(">="))) ptg = 0x0C;
            else if (eat(QLatin1String("<>"))) ptg = 0x0E;
            else if (eat(QLatin1String("<"))) ptg = 0x09;
            else if (eat(QLatin1String(">"))) ptg = 0x0D;
            else if (eat(QLatin1String("="))) ptg = 0x0B;
            else return;
            concat();
            out.u8(unsigned(ptg));
        }
    }
    void concat() {
        additive();
        while (eat(QLatin1String("&"))) {
            additive();
            out.u8(0x08);
        }
    }
    // The loop makes equal operators group from the left: 8-3-2 is written as 8, 3, subtract, 2,
    // subtract, which gives 3. Recursing for the right side would give 7.
    void additive() {
        multiplicative();
        for (;;) {
            if (eat(QLatin1String("+"))) { multiplicative(); out.u8(0x03); }
            else if (eat(QLatin1String("-"))) { multiplicative(); out.u8(0x04); }
            else return;
        }
    }
    void multiplicative() {
        power();
        for (;;) {
            if (eat(QLatin1String("*"))) { power(); out.u8(0x05); }
            else if (eat(QLatin1String("/"))) { power(); out.u8(0x06); }
            else return;
        }
    }
    // Both sides are unary, so a sign binds tighter than the power, as in Excel: -2^2 is 2,
    // negate, 2, power, which is 4. The loop groups from the left, so 2^3^2 is 64.
    void power() {
        unary();
        while (eat(QLatin1String("^"))) {
            unary();
            out.u8(0x07);
        }
    }
    void unary() {
        // The sign's token follows its operand. The recursion allows several signs in a row, and
        // since percent is taken with the primary, -5% is 5, percent, negate.
        if (eat(QLatin1String("-"))) { unary(); out.u8(0x13); return; }
        if (eat(QLatin1String("+"))) { unary(); out.u8(0x12); return; }
        primary();
        while (eat(QLatin1String("%"))) out.u8(0x14);
    }
    // A cell address at i: [$]letters[$]digits; false (nothing consumed) when there is none.
    bool address(unsigned &row, unsigned &colField) {
        // Works on a copy of the position, so that after a failed try the caller can read the same
        // characters as a function name.
        qsizetype j = i;
        const bool colAbs = j < s.size() && s[j] == QLatin1Char('$');
        if (colAbs) ++j;
        int col = 0, letters = 0;
        // Four letters at most keep col small; a fifth letter stands where a digit is needed and
        // fails the test below.
        while (j < s.size() && s[j].isLetter() && s[j].unicode() < 128 && letters < 4) {
            col = col * 26 + (s[j].toUpper().unicode() - u'A' + 1);
            ++j;
            ++letters;
        }
        if (!letters) return false;
        const bool rowAbs = j < s.size() && s[j] == QLatin1Char('$');
        if (rowAbs) ++j;
        qsizetype d = j;
        while (j < s.size() && s[j].isDigit()) ++j;
        // An address must not run on into a longer name or a call: LOG10( has letters and digits
        // like a cell but has to reach the function lookup.
        if (j == d || (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('(')))) return false;
        // A number too long for the type converts to 0, which the range check below refuses.
        const long r = s.mid(d, j - d).toLong();
        if (col < 1 || col > kXlsCols || r < 1 || r > kXlsRows) return false;
        row = unsigned(r - 1);
        // The bits mark relative parts, so a dollar sign leaves its bit clear. B$3 gives row 2 and
        // column field 0x4001.
        colField = unsigned(col - 1) | (rowAbs ? 0 : kRowRelative) | (colAbs ? 0 : kColRelative);
        i = j;
        return true;
    }
    void primary() {
        spaces();
        if (i >= s.size()) { ok = false; return; }
        const QChar c = s[i];
        if (c == QLatin1Char('(')) {
            ++i;
            comparison();
            if (!eat(QLatin1String(")"))) ok = false;
            // The parenthesis token does not change the result, as the order of tokens already
            // fixes it; it keeps the user's parentheses in the text when the formula is read back.
            out.u8(0x15);
            return;
        }
        if (c == QLatin1Char('"')) {
            QString t;
            ++i;
            for (;;) {
                if (i >= s.size()) { ok = false; return; }
                if (s[i] == QLatin1Char('"')) {
                    // Two quotes in a row stand for one inside the text: "a""b" gives a"b. A
                    // single quote ends it.
                    if (i + 1 < s.size() && s[i + 1] == QLatin1Char('"')) { t += QLatin1Char('"'); i += 2; continue; }
                    ++i;
                    break;
                }
                t += s[i++];
            }
            // The length is stored in one byte, so a longer text cannot be held as a constant.
            if (t.size() > 255) { ok = false; return; }
            out.u8(0x17);
            out.u8(unsigned(t.size()));
            // Flag 1 announces two-byte characters, whatever the text holds, which matches the
            // UTF-16 units written next.
            out.u8(1);
            for (QChar ch : t) out.u16(ch.unicode());
            return;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            qsizetype j = i;
            while (j < s.size() && (s[j].isDigit() || s[j] == QLatin1Char('.'))) ++j;
            if (j < s.size() && (s[j] == QLatin1Char('E') || s[j] == QLatin1Char('e'))) {
                qsizetype k = j + 1;
                if (k < s.size() && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'))) ++k;
                // The exponent is taken only when a digit follows. In 2.5E+3 it is, giving 2500;
                // in "1E" the letter stays behind and the formula is refused for its unread rest.
                if (k < s.size() && s[k].isDigit()) {
                    j = k;
                    while (j < s.size() && s[j].isDigit()) ++j;
                }
            }
            bool good = false;
            // The scan accepts several dots, so a run such as 1.2.3 arrives here whole and fails
            // in the conversion.
            const double v = QLocale::c().toDouble(s.mid(i, j - i), &good);
            if (!good) { ok = false; return; }
            i = j;
            // Whole numbers that fit 16 bits take the short token, so 65535 needs three bytes,
            // while 65536 and 0.5 need nine. The range is tested before the cast because
            // converting a double outside unsigned's range is undefined. Negative values do not
            // occur, as unary() handles the sign.
            if (v >= 0 && v <= 65535 && v == double(unsigned(v))) {
                out.u8(0x1E);
                out.u16(unsigned(v));
            } else {
                out.u8(0x1F);
                out.f64(v);
            }
            return;
        }
        if (c == QLatin1Char('#')) {
            for (const auto &[t, code] : kErrors)
                if (eat(QLatin1String(t))) { out.u8(0x1C); out.u8(unsigned(code)); return; }
            ok = false;
            return;
        }
        unsigned row = 0, colField = 0;
        // Addresses are tried before names, as both begin with letters; address() leaves the
        // position alone when it finds none.
        if (address(row, colField)) {
            if (peek() == QLatin1Char(':')) {
                ++i;
                spaces();
                unsigned row2 = 0, col2 = 0;
                if (!address(row2, col2)) { ok = false; return; }
                // An area is written in the reference class, since functions work on its cells,
                // and a lone cell below in the value class. The reader takes either.
                out.u8(0x25);
                out.u16(row);
                out.u16(row2);
                out.u16(colField);
                out.u16(col2);
            } else {
                out.u8(0x44);
                out.u16(row);
                out.u16(colField);
            }
            return;
        }
        // A function call, or TRUE / FALSE.
        qsizetype j = i;
        while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('.') || s[j] == QLatin1Char('_'))) ++j;
        const QString name = s.mid(i, j - i);
        i = j;
        // Without a parenthesis only the two logical constants are known, so a defined name fails
        // here. TRUE() with parentheses goes on to the function table instead.
        if (peek() != QLatin1Char('(')) {
            if (name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) { out.u8(0x1D); out.u8(1); return; }
            if (name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) { out.u8(0x1D); out.u8(0); return; }
            ok = false;
            return;
        }
        ++i;
        const Function *f = byName(name);
        if (!f) { ok = false; return; }
        int argc = 0;
        if (peek() != QLatin1Char(')')) {
            for (;;) {
                // A comma or closing parenthesis where an argument should begin means it was left
                // out. It still counts: IF(A1,,2) has three arguments, and IF(A1,) has two.
                if (peek() == QLatin1Char(',') || peek() == QLatin1Char(')')) out.u8(0x16); // missing argument
                else comparison();
                ++argc;
                if (!ok) return;
                if (eat(QLatin1String(","))) continue;
                break;
            }
        }
        if (!eat(QLatin1String(")")) || argc > 30) { ok = false; return; }
        if (f->fixed >= 0) {
            // The fixed token has no room for a count, so a call with another number of arguments
            // would be read back with the wrong operands; it is refused instead.
            if (argc != f->fixed) { ok = false; return; }
            out.u8(0x41);
            out.u16(unsigned(f->index));
        } else {
            out.u8(0x42);
            out.u8(unsigned(argc));
            out.u16(unsigned(f->index));
        }
    }
};

} // namespace

// Translates a whole formula, with or without its leading equals sign. Text left unread, as in "1
// 2", fails it just like an error inside, and so do more than 1800 bytes of tokens; rgce is not
// touched then.
bool xlsFormulaTokens(const QString &text, QByteArray &rgce) {
    Compiler c;
    c.s = text.startsWith(QLatin1Char('=')) ? text.mid(1) : text;
    c.comparison();
    c.spaces();
    if (!c.ok || c.i != c.s.size() || c.out.data.isEmpty() || c.out.data.size() > 1800) return false;
    rgce = c.out.data;
    return true;
}

// The token has to match in full, with case ignored. No match is -1, since 0 is the code of
// #NULL!.
int xlsErrorCode(QStringView token) {
    for (const auto &[t, code] : kErrors)
        if (token.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return code;
    return -1;
}

// An unknown code gives a null string.
QString xlsErrorText(int code) {
    const char *t = errorText(code);
    return t ? QLatin1String(t) : QString();
}

} // namespace grid::excel
