// Formula texts between Excel's syntax and the grid's, both ways.
#include "grid/excel/FormulaText.h"

#include <gtest/gtest.h>

using namespace grid::excel;

// The pairs fix the rewriting rules: & becomes CONCATENATE with its operands gathered in one call,
// a percentage becomes a division by 100 in parentheses, TRUE and FALSE gain parentheses, and the
// _xlfn. prefix is dropped. References and function names come out in upper case.
TEST(FormulaText, ExcelTextsInTheGridsSyntax) {
    const std::pair<const char *, const char *> cases[] = {
        {"=SUM(B2:B3)", "SUM(B2:B3)"},
        {"sum(a1:c1)", "SUM(A1:C1)"},
        {"A1&\" \"&B1", "CONCATENATE(A1,\" \",B1)"},
        {"(A1&B1)=\"ab\"", "(CONCATENATE(A1,B1))=\"ab\""},
        {"A1&B1=\"ab\"", "CONCATENATE(A1,B1)=\"ab\""}, // & binds tighter than =
        {"IF(A1>10,TRUE,FALSE)", "IF(A1>10,TRUE(),FALSE())"},
        {"50%*A1", "(50/100)*A1"},
        {"-2^2", "-2^2"},
        {"$A$1+A$2*$B3", "$A$1+A$2*$B3"},
        {"_xlfn.STDEV.S(A1:A9)", "STDEV.S(A1:A9)"},
        {"'Folha 2'!A1+Segunda!B2:C3", "'Folha 2'!A1+Segunda!B2:C3"},
        {"IF(A1,,1)", "IF(A1,,1)"},
        {"\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"NOW()", "NOW()"},
        {"1.5E+3+.5", "1.5E+3+.5"},
        {"SUM(A:A,1:1)", "SUM(A:A,1:1)"},
        {"IFERROR(1/0,#N/A)", "IFERROR(1/0,#N/A)"},
        {"SUM({1,2,3})", "SUM({1,2,3})"},
        {"#n/a+#ref!", "#N/A+#REF!"}, // errors in their one spelling
        {"Folha!b2*_xlfn.straße(ação)", "Folha!B2*STRASSE(AÇÃO)"}, // upper-cased past ASCII too
    };
    for (const auto &[in, out] : cases) {
        // The flag starts as false, so a call that never sets it fails the check below.
        bool ok = false;
        EXPECT_EQ(formulaFromExcel(QString::fromUtf8(in), &ok), QString::fromUtf8(out)) << in;
        EXPECT_TRUE(ok) << in;
    }
}

// Functions that Excel lacks are spelled out with its own operators and functions, and arguments
// are wrapped in parentheses so that their operators keep their order: INVERSE(A1+1) must give
// 1/(A1+1), not 1/A1+1. For XROOT(A1,3) with -8 in A1, MOD(3,2) is 1, so the result is
// -POWER(8,1/3), or -2; POWER of a negative number with a broken exponent would be an error.
TEST(FormulaText, GridFunctionsWithoutAnExcelNamesake) {
    const std::pair<const char *, const char *> cases[] = {
        {"ADD(A1,A2,3)", "SUM(A1,A2,3)"},
        {"NEG(A1)", "(-(A1))"},
        {"INVERSE(A1+1)", "(1/(A1+1))"},
        {"SQUARE(A1)", "((A1)^2)"},
        {"PMTXL(0.1,12,1000)", "PMT(0.1,12,1000)"},
        {"URL(A1, A2)", "CONCATENATE(A1)"},
        {"XROOT(A1,3)", "IF(AND((A1)<0,MOD((3),2)=1),-POWER(-(A1),1/(3)),POWER((A1),1/(3)))"},
        {"TRUE()+1", "TRUE()+1"},
        {"COUNTIF(A1:A10, \">50\")", "COUNTIF(A1:A10,\">50\")"},
        {"IF(A1>10,1000,2000)", "IF(A1>10,1000,2000)"},
    };
    for (const auto &[in, out] : cases) {
        bool ok = false;
        EXPECT_EQ(formulaToExcel(QString::fromUtf8(in), &ok), QString::fromUtf8(out)) << in;
        EXPECT_TRUE(ok) << in;
    }
}

// The texts cover an open parenthesis, a missing operand, an open string, an unknown character,
// nothing at all, parentheses in the wrong order and an unknown error name. Both directions must
// refuse them.
TEST(FormulaText, TextsThatDoNotParseComeBackUnchanged) {
    for (const char *in : {"SUM(A1", "1+", "\"open", "A1 ? B1", "", ")(", "#BOGUS!"}) {
        // Here the flag starts as true, the opposite of what is expected, so that leaving it
        // untouched shows as a failure. It is set again before the second call for the same
        // reason.
        bool ok = true;
        const QString back = formulaFromExcel(QString::fromUtf8(in), &ok);
        EXPECT_FALSE(ok) << in;
        EXPECT_EQ(back, QString::fromUtf8(in).trimmed()) << in;
        ok = true;
        formulaToExcel(QString::fromUtf8(in), &ok);
        EXPECT_FALSE(ok) << in;
    }
    // a nesting no spreadsheet writes is refused, not followed down the stack
    bool ok = true;
    // The parentheses nest 100,000 deep, and the 5,000 minus signs further down nest without any
    // parenthesis. A parser that calls itself for each level needs its limit on both paths.
    formulaFromExcel(QString(100000, QLatin1Char('(')) + QStringLiteral("1") + QString(100000, QLatin1Char(')')), &ok);
    EXPECT_FALSE(ok);
    formulaFromExcel(QString(5000, QLatin1Char('-')) + QStringLiteral("1"), &ok);
    EXPECT_FALSE(ok);
    // the bounds themselves: 256 levels, 8192 characters
    for (const auto &[parens, taken] : {std::pair{255, true}, {256, false}}) {
        // 255 parentheses are taken and 256 are not, so what stands outside all of them counts as
        // the first of the 256 levels.
        formulaFromExcel(QString(parens, QLatin1Char('(')) + QStringLiteral("1") + QString(parens, QLatin1Char(')')), &ok);
        EXPECT_EQ(ok, taken) << parens;
    }
    for (const auto &[length, taken] : {std::pair{8192, true}, {8193, false}}) {
        // The two quotes are part of the length: 8192 is 8190 times x and the quotes.
        const QString text = QLatin1Char('"') + QString(length - 2, QLatin1Char('x')) + QLatin1Char('"');
        // The " = " in front adds three characters, yet 8192 still passes, so the length is
        // measured after it is taken off. The refused text comes back without it as well.
        EXPECT_EQ(formulaFromExcel(QStringLiteral(" = ") + text, &ok), text) << length;
        EXPECT_EQ(ok, taken) << length;
    }
}

// A part with $ in front stays and the rest moves. One column right and two rows down, a1 becomes
// B3, C$3 becomes D$3 and $D4 becomes $D6, while $B$2 stays. Text in quotes and plain names such
// as NAME1 are not moved, and a reference pushed before column A becomes #REF! without the call
// failing.
TEST(FormulaText, SharedFormulasMoveTheirRelativeReferences) {
    struct Case {
        const char *in;
        int dcol, drow;
        const char *out;
        bool ok;
    };
    const Case cases[] = {
        {"a1+$B$2*C$3-$D4", 1, 2, "B3+$B$2*D$3-$D6", true},
        {"sum('Folha 2'!A1:B2,Segunda!$C1)%", 2, 0, "sum('Folha 2'!C1:D2,Segunda!$C1)%", true}, // function names as written
        {"SUM(A:A,1:1,name1)&\"a\"\"b\"", 1, 1, "SUM(B:B,2:2,NAME1)&\"a\"\"b\"", true},
        {"A1+B2", -1, 0, "#REF!+A2", true}, // off the sheet
        {"IF(A1,,TRUE)", 0, 0, "IF(A1,,TRUE)", true},
        {"SUM(A1", 1, 1, "SUM(A1", false},
    };
    for (const Case &c : cases) {
        // The flag starts as the opposite of the expected answer, so each case proves that the
        // call sets it.
        bool ok = !c.ok;
        EXPECT_EQ(shiftExcelFormula(QString::fromUtf8(c.in), c.dcol, c.drow, &ok), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(ok, c.ok) << c.in;
    }
}
