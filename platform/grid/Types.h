// Shared vocabulary of the grid control: addressing constants, limits, colours, cell-type codes
// and the error a refused value raises.
#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace grid {

// Colours are kept as the original stores them: &H00BBGGRR, or a system colour &H800000nn.
using Color = std::uint32_t;

inline constexpr int kAll = -1;          // every column or every row
inline constexpr int kHeader = -1000;    // the column-header row (as a row) or row-header column (as a column)
inline constexpr int kHeader2 = -999;    // the second column-header row
inline constexpr int kMaxColsLimit = 16384;
inline constexpr int kMaxRowsLimit = 16777215;

// System colours the callers write.
inline constexpr Color kColorButtonFace = 0x8000000F;
inline constexpr Color kColorDefault = 0x8000000B; // "default" for lock and odd/even colours
inline constexpr Color kColorButtonText = 0x80000012;
inline constexpr Color kColorWindow = 0x80000005;
inline constexpr Color kColorWindowText = 0x80000008;
inline constexpr Color kColorGrayText = 0x80000011;

// Cell type codes; the others between 0 and 13 are accepted and kept without settings of their own.
enum CellTypeCode : int {
    CellTypeDate = 0,
    CellTypeEdit = 1,
    CellTypeStaticText = 5,
    CellTypeButton = 7,
    CellTypeComboBox = 8,
    CellTypePicture = 9,
    CellTypeCheckBox = 10,
    CellTypeCurrency = 12,
    CellTypeNumber = 13,
};

// Border sides (combinable bits) and the "all four sides" code.
enum BorderType : int { BorderLeft = 1, BorderRight = 2, BorderTop = 4, BorderBottom = 8, BorderAll = 16 };

// A value the grid refuses: the statement is skipped by the caller and nothing changed.
class Error : public std::runtime_error {
public:
    Error(int number, const QString &text)
        : std::runtime_error(text.toStdString()), number_(number), text_(text) {}
    int number() const { return number_; }
    const QString &text() const { return text_; }

private:
    int number_;
    QString text_;
};

// Runs one grid statement; a value the grid refuses (Error) skips the statement and the caller
// goes on with the next, as the programs' grid code does everywhere. Any other failure passes
// through. Gives whether the statement ran to its end.
template <class F> bool skipIfRefused(F &&statement)
{
    try {
        statement();
        return true;
    } catch (const Error &) {
        return false;
    }
}

// Error numbers the grid raises.
enum ErrorNumber : int {
    ErrInvalidValue = 380,    // value outside the property's range
    ErrInvalidIndex = 381,    // sheet, column or row out of range
    ErrFile = 31036,          // a file that could not be written or read
};

} // namespace grid
