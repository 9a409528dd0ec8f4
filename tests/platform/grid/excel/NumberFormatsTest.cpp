// Excel format codes read into the grid's cell types, and the grid's settings written as codes
// that read back to the same settings.
#include "grid/DisplayText.h"
#include "grid/excel/NumberFormats.h"

#include <gtest/gtest.h>

using namespace grid;
using namespace grid::excel;

namespace {

// The code is applied to a default Format, so what the code does not set keeps its default and
// does not carry over from another case.
Format read(const QString &code) {
    Format f;
    applyNumberFormat(code, f);
    return f;
}

} // namespace

// The table holds, for each code, the cell type and the settings expected from it. A percentage
// gets two decimals more than its code shows, since the value is kept as a fraction: "0.00%" has
// two and needs four to show 12.34% as 0,1234.
TEST(NumberFormats, ExcelCodesBecomeTheNearestCellType) {
    struct Case {
        const char *code;
        int type;
        int decimals;   // number or currency decimals (-1: not checked)
        bool sep;
        int neg;        // number or currency negative style
        bool red;
        const char *shown; // 1234.5 and -1234.5 as the grid shows them, "|"-separated (null: not checked)
    };
    const Case cases[] = {
        {"General", CellTypeEdit, -1, false, 0, false, nullptr},
        {"@", CellTypeEdit, -1, false, 0, false, nullptr},
        {"0", CellTypeNumber, 0, false, 0, false, "1235|-1235"},
        {"0.00", CellTypeNumber, 2, false, 0, false, "1234,50|-1234,50"},
        {"#,##0.00", CellTypeNumber, 2, true, 0, false, "1.234,50|-1.234,50"},
        {"#,##0.00;(#,##0.00)", CellTypeNumber, 2, true, 1, false, "1.234,50|(1.234,50)"},
        {"#,##0.00;[Red]-#,##0.00", CellTypeNumber, 2, true, 2, true, nullptr},
        {"0.0;0.0-", CellTypeNumber, 1, false, 4, false, "1234,5|1234,5-"},
        {"0%", CellTypeNumber, 2, false, 0, false, nullptr},      // percent as number, value kept
        {"0.00%", CellTypeNumber, 4, false, 0, false, nullptr},
        {"0.00E+00", CellTypeNumber, 2, false, 0, false, nullptr},
        {"\"R$\" #,##0.00", CellTypeCurrency, 2, true, 0, false, "R$ 1.234,50|-R$1.234,50"},
        {"[$R$-416] #,##0.00;[Red]-[$R$-416] #,##0.00", CellTypeCurrency, 2, true, 10, true, nullptr},
        {"\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)", CellTypeCurrency, 2, true, 1, true, "$1.234,50|($1.234,50)"},
        {"#,##0.00\\ [$€-1]", CellTypeCurrency, 2, true, 0, false, "1.234,50 €|-€1.234,50"},
        {"dd/mm/yyyy", CellTypeDate, -1, false, 0, false, nullptr},
        {"h:mm", CellTypeNumber, 6, false, 0, false, nullptr}, // no time type: the value stays a number
        {"# ?/?", CellTypeNumber, 0, false, 0, false, "1235|-1235"}, // a fraction: rounded to a whole number
        {"[Blue]0.00", CellTypeNumber, 2, false, 0, false, "1234,50|-1234,50"}, // a colour but red is dropped
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const Format f = read(QString::fromUtf8(c.code));
        EXPECT_EQ(f.cellType, c.type);
        // A case with -1 checks the type alone; its separator, style and red columns are then not
        // looked at.
        if (c.decimals >= 0) {
            // Numbers and currencies keep their decimals, separator and negative style in separate
            // fields, and the type decides which are read. The red flag is shared by both.
            if (c.type == CellTypeCurrency) {
                EXPECT_EQ(f.currencyDecPlaces, c.decimals);
                EXPECT_EQ(f.currencyShowSep, c.sep);
                EXPECT_EQ(f.currencyNegStyle, c.neg);
            } else {
                EXPECT_EQ(f.numberDecPlaces, c.decimals);
                EXPECT_EQ(f.numberShowSep, c.sep);
                EXPECT_EQ(f.numberNegStyle, c.neg);
            }
            EXPECT_EQ(f.negRed, c.red);
        }
        if (c.shown) {
            // The positive and the negative value are shown together, so one text proves the
            // rounding, the separators and the negative style: 1234.5 without decimals is rounded
            // up to 1235.
            EXPECT_EQ(formatNumber(f, 1234.5) + QLatin1Char('|') + formatNumber(f, -1234.5), QString::fromUtf8(c.shown));
        }
    }
}

// What the grid's kinds cannot show, as the README says it: a percentage shows its fraction, a
// time its day number, a date with its time the date alone; the value stays what the book holds.
TEST(NumberFormats, WhatTheNearestKindLeavesOut) {
    EXPECT_EQ(formatNumber(read(QStringLiteral("0.00%")), 0.125), QStringLiteral("0,1250"));
    // Half past six in the morning is 6.5/24 of a day, 0.2708333..., shown with the six decimals
    // that time codes are given.
    EXPECT_EQ(formatNumber(read(QStringLiteral("h:mm")), 6.5 / 24), QStringLiteral("0,270833"));
    EXPECT_EQ(formatNumber(read(QStringLiteral("[h]:mm:ss")), 1.25), QStringLiteral("1,250000"));
    Sheet s;
    // The whole part 45351 is the day 29/02/2024 and .75 is 18:00. The display must leave out the
    // time while the stored number keeps it.
    s.setNumber(1, 1, 45351.75);
    s.modifyFormat(1, 1, [](Format &f) { applyNumberFormat(QStringLiteral("dd/mm/yyyy hh:mm"), f); });
    EXPECT_EQ(displayText(s, 1, 1), QStringLiteral("29/02/2024"));
    EXPECT_EQ(s.number(1, 1), 45351.75);
}

// The order is 1 for day first, 2 for month first and 3 for year first, and the separators are
// character codes: 47 is "/", 45 is "-" and 32 is a space. The century is on only where the code
// has four year digits. A time after the date changes none of this.
TEST(NumberFormats, DateCodesGiveOrderSeparatorAndCentury) {
    struct Case {
        const char *code;
        int order, sep;
        bool century;
    };
    const Case cases[] = {
        {"dd/mm/yyyy", 1, 47, true}, {"mm-dd-yy", 2, 45, false}, {"yyyy-mm-dd", 3, 45, true},
        {"d mmm yyyy", 1, 32, true}, {"dd/mm/yyyy hh:mm", 1, 47, true}, {"m/d/yy h:mm", 2, 47, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const Format f = read(QString::fromLatin1(c.code));
        EXPECT_EQ(f.cellType, CellTypeDate);
        EXPECT_EQ(f.dateFormat, c.order);
        EXPECT_EQ(f.dateSeparator, c.sep);
        EXPECT_EQ(f.dateCentury, c.century);
    }
    // the built-in short date reads as the day-first date
    EXPECT_EQ(read(builtinNumberFormat(14)).dateFormat, 1);
    // Number 22 is a date with its time, and it still has to become a date cell.
    EXPECT_EQ(read(builtinNumberFormat(22)).cellType, CellTypeDate);
}

// Numbers without a known code give an empty text, and codes without a number give -1, so callers
// have to handle both. Of the two accounting formats, 44 has a currency symbol and becomes
// currency, while 43 has none and becomes a number.
TEST(NumberFormats, BuiltInCodesByNumber) {
    EXPECT_EQ(builtinNumberFormat(0), QStringLiteral("General"));
    EXPECT_EQ(builtinNumberFormat(4), QStringLiteral("#,##0.00"));
    EXPECT_EQ(builtinNumberFormat(49), QStringLiteral("@"));
    EXPECT_TRUE(builtinNumberFormat(30).isEmpty());
    EXPECT_TRUE(builtinNumberFormat(50).isEmpty());
    EXPECT_EQ(builtinNumberFormatId(QStringLiteral("0.00%")), 10);
    EXPECT_EQ(builtinNumberFormatId(QStringLiteral("dd/mm/yyyy")), -1); // our day-first date is not Excel's 14
    EXPECT_EQ(read(builtinNumberFormat(7)).cellType, CellTypeCurrency);
    EXPECT_EQ(read(builtinNumberFormat(44)).cellType, CellTypeCurrency);
    EXPECT_EQ(read(builtinNumberFormat(43)).cellType, CellTypeNumber);
}

// Every setting a code can carry survives grid -> code -> grid, and shows the same.
TEST(NumberFormats, GridSettingsRoundTripThroughCodes) {
    // The list grows to 99 formats: 12 for numbers, 68 for currencies, 18 for dates and one red
    // number.
    std::vector<Format> formats;
    for (int neg = 0; neg <= 5; ++neg)
        for (bool sep : {false, true}) {
            Format f;
            f.cellType = CellTypeNumber;
            f.numberNegStyle = neg;
            f.numberShowSep = sep;
            // Decimals are drawn from the style to vary them without another loop: styles 0 to 5
            // get 0, 1, 2, 3, 0 and 1.
            f.numberDecPlaces = neg % 4;
            f.numberLeadingZero = neg == 3 ? 1 : 0;
            formats.push_back(f);
        }
    for (int neg = 0; neg <= 16; ++neg)
        for (int pos = 1; pos <= 4; ++pos) {
            Format f;
            f.cellType = CellTypeCurrency;
            f.currencyNegStyle = neg;
            f.currencyPosStyle = pos;
            // The separator follows odd styles and the symbol every third one, so the two do not
            // change in step and each pairing of them occurs among the 17 styles.
            f.currencyShowSep = neg % 2;
            f.currencyDecPlaces = pos;
            f.currencySymbol = neg % 3 ? QStringLiteral("R$") : QStringLiteral("€");
            formats.push_back(f);
        }
    for (int order = 1; order <= 3; ++order)
        for (int sep : {47, 45, 32})
            for (bool century : {false, true}) {
                Format f;
                f.cellType = CellTypeDate;
                f.dateFormat = order;
                f.dateSeparator = sep;
                f.dateCentury = century;
                formats.push_back(f);
            }
    // The red flag is tested by itself, since the loops above leave it at its default.
    Format red;
    red.cellType = CellTypeNumber;
    red.numberNegStyle = 1;
    red.negRed = true;
    formats.push_back(red);
    // The code goes into a fresh Format, so a setting that is missing from the code shows up as a
    // default that differs.
    for (const Format &f : formats) {
        const QString code = numberFormatCode(f);
        SCOPED_TRACE(code.toStdString());
        Format back;
        applyNumberFormat(code, back);
        EXPECT_EQ(back.cellType, f.cellType);
        if (f.cellType == CellTypeDate) {
            EXPECT_EQ(back.dateFormat, f.dateFormat);
            EXPECT_EQ(back.dateSeparator, f.dateSeparator);
            EXPECT_EQ(back.dateCentury, f.dateCentury);
            // Day 45000 is 15/03/2023, whose day cannot be taken for a month, so swapped parts
            // would show.
            EXPECT_EQ(formatDate(back, 45000), formatDate(f, 45000));
        } else {
            // What is shown is compared, not the style numbers, so a code may read back as another
            // style as long as it looks the same. The values cover two thousands separators,
            // rounding, the sign and the zero before the decimal point.
            for (double v : {1234567.891, -1234567.891, 0.5, -0.25})
                EXPECT_EQ(formatNumber(back, v), formatNumber(f, v)) << v;
            EXPECT_EQ(back.negRed, f.negRed);
        }
    }
    // A cell left at its defaults is written as General, which says nothing about decimals or
    // separators.
    Format edit;
    EXPECT_EQ(numberFormatCode(edit), QStringLiteral("General"));
}
