// Every row of the formula reference table (tests/fixtures/formulas/cases.tsv, values from
// another spreadsheet program; see its README) computed through the grid's own model calls.
#include "grid/Spread.h"
#include "grid/formula/Engine.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>

using namespace grid;
using grid::formula::Err;
using grid::formula::Value;

namespace {

// One table row. A reltol of 0, also what an empty or unreadable tolerance field becomes, asks for
// an exact numeric match.
struct Case {
    QString id, formula, inputs, expected, note;
    double reltol = 0;
};

// Gives an empty vector when the table cannot be opened; the test's first assertion turns that
// into a failure instead of a pass over no rows.
std::vector<Case> readCases() {
    std::vector<Case> out;
    QFile f(testsupport::fixturesDir() + QStringLiteral("/formulas/cases.tsv"));
    if (!f.open(QIODevice::ReadOnly)) return out;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    in.readLine(); // header
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(QLatin1Char('\t'));
        // The split keeps empty fields, so a row without inputs still has its columns in place; a
        // shorter line is skipped.
        if (c.size() < 7) continue;
        // The tolerance (column 5) stands before the note (column 6) in the table but comes last
        // in Case.
        out.push_back({c[0], c[2], c[3], c[4], c[6], c[5].toDouble()});
    }
    return out;
}

// Expects the enclosing quotes to be there, as it drops the first and last character unchecked;
// "a""b" gives a"b.
QString unquote(const QString &t) { return t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")); }

// The table's cell assignments: A1=3 a number, B1="x" a text, A3= nothing, else a formula.
void putInputs(Spread &s, const QString &inputs) {
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    for (const QString &assignment : inputs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first equals sign separates, so A1=B1=2 puts the formula B1=2 into A1.
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        const QString ref = assignment.left(eq), value = assignment.mid(eq + 1);
        int col = 0, i = 0;
        while (i < ref.size() && ref[i].isLetter()) col = col * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
        s.SetCol(col);
        s.SetRow(ref.mid(i).toInt());
        if (value.isEmpty()) continue;
        if (value.startsWith(QLatin1Char('"'))) s.SetText(unquote(value));
        else if (number.match(value).hasMatch()) s.SetValue(value.toDouble());
        else s.SetFormula(value);
    }
}

QString show(const Value &v) {
    switch (v.kind) {
    // 17 significant digits tell any two different doubles apart in a failure message.
    case Value::Kind::Number: return QString::number(v.num, 'g', 17);
    case Value::Kind::Text: return QLatin1Char('"') + v.str + QLatin1Char('"');
    case Value::Kind::Error: return formula::errorToken(v.err);
    case Value::Kind::Empty: return QStringLiteral("(empty)");
    }
    return {};
}

// Where the table notes that the other program's error differs from the usual one, the usual
// one is what this grid gives; either passes.
QString usualError(const QString &note) {
    static const QRegularExpression usual(QStringLiteral("error kind: .*usual (#[A-Z0-9/]+[!?]?|#N/A)"));
    const auto m = usual.match(note);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool passes(const Case &c, const Value &v) {
    const QString &e = c.expected;
    // Any error passes here, so this must come before the general # branch, which compares tokens.
    if (e == QLatin1String("#ERR")) return v.isError();
    if (e.startsWith(QLatin1Char('#'))) {
        if (!v.isError()) return false;
        const QString got = formula::errorToken(v.err);
        return got == e || got == usualError(c.note);
    }
    if (e.startsWith(QLatin1Char('"'))) return v.isText() && v.str == unquote(e);
    if (!v.isNumber()) return false;
    const double x = e.toDouble();
    if (c.reltol == 0) return v.num == x;
    // A relative margin around 0 would be 0, so reltol serves as an absolute one; for x = 200 and
    // 1e-6 the margin below is 0.0002.
    if (x == 0) return std::fabs(v.num) <= c.reltol;
    return std::fabs(v.num - x) <= c.reltol * std::fabs(x);
}

TEST(FormulaCases, EveryRowOfTheReferenceTable) {
    const std::vector<Case> cases = readCases();
    ASSERT_FALSE(cases.empty()) << "the reference table was not found";
    int failed = 0;
    for (const Case &c : cases) {
        // A new grid for each row keeps cells of one case out of the next.
        Spread s;
        s.SetMaxCols(40);
        s.SetMaxRows(200);
        putInputs(s, c.inputs);
        // The formula stands outside every range the cases use.
        s.SetCol(30);
        s.SetRow(150);
        s.SetFormula(c.formula);
        // The arguments are sheet, column, row.
        const Value v = s.formulas().result(1, 30, 150);
        if (!passes(c, v)) {
            ++failed;
            // Does not stop the loop, so one run reports every failing row.
            ADD_FAILURE() << qPrintable(c.id) << ": " << qPrintable(c.formula) << " gave " << qPrintable(show(v))
                          << ", expected " << qPrintable(c.expected);
        }
        EXPECT_EQ(s.Formula(), c.formula) << qPrintable(c.id); // kept as written
    }
    EXPECT_EQ(failed, 0);
}

} // namespace
