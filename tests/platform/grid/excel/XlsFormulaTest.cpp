// BIFF8 formula tokens to and from Excel's formula text.
#include "grid/excel/XlsFormula.h"

#include <gtest/gtest.h>

using namespace grid::excel;

// Every kind of token a formula of the grid is written with reads back as the text it came from.
TEST(XlsFormula, TokensReadBackAsTheirText) {
    for (const char *text : {"A1+1", "$A$1+A$2*$B3-IV65536", "IF(A1,,1)", "-(A1+1)%", "+A1^-2", "SUM(A1:B2,\"a\"\"b\",TRUE)",
                             "PI()*2", "ROUND(-A1^2,1)<>3&\"x\"", "A1>=B1", "IF(A1<=0,#N/A,FALSE)", "CONCATENATE(,,)",
                             "1.5+70000", "\"\""}) {
        QByteArray rgce;
        ASSERT_TRUE(xlsFormulaTokens(QString::fromUtf8(text), rgce)) << text;
        QString back;
        EXPECT_TRUE(xlsFormulaText(rgce, back)) << text;
        EXPECT_EQ(back, QString::fromUtf8(text));
    }
}

// Tokens other writers use: a shared formula's offsets from its cell, and the SUM of one
// argument stored as an attribute.
TEST(XlsFormula, SharedReferencesAndTheOneArgumentSum) {
    struct Case {
        QByteArray rgce;
        int baseRow, baseCol;
        const char *text;
    };
    const Case cases[] = {
        // ptgRefN one row up and one column left, plus 1, read at C6 and at A1 (wrapping round)
        {QByteArray::fromHex("4cffffffc01e010003"), 5, 3, "C5+1"},
        {QByteArray::fromHex("4cffffffc01e010003"), 0, 0, "IV65536+1"},
        // ptgAreaN from the cell's own row to two below, its column absolute
        {QByteArray::fromHex("2d" "0000" "0200" "0180" "0180"), 4, 0, "$B5:$B7"},
        // ptgArea A1:A3, then tAttrSum
        {QByteArray::fromHex("25" "0000" "0200" "00c0" "00c0" "19" "10" "0000"), -1, -1, "SUM(A1:A3)"},
    };
    for (const Case &c : cases) {
        QString text;
        EXPECT_TRUE(xlsFormulaText(c.rgce, text, c.baseRow, c.baseCol)) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    // a shared formula's tokens need the cell they are read for; a token missing its operands
    // reads as nothing
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(xlsFormulaText(QByteArray::fromHex("4cffffffc0"), text));
    EXPECT_FALSE(xlsFormulaText(QByteArray::fromHex("1e010003"), text));
    EXPECT_FALSE(xlsFormulaText(QByteArray::fromHex("1e01001e0100"), text));
    EXPECT_EQ(text, QStringLiteral("kept"));
}
