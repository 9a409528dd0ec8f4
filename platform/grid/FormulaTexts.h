// The formula texts of one sheet, kept apart from the cells' other extra data. A computing
// sheet may hold millions of formulas and nothing else but their results, so a formula costs
// its place (8 bytes in its column's sorted run) and its characters in shared blocks, not a
// map node and a string of its own. Texts come back exactly as they were put in.
#pragma once

#include "base/LargeBlocks.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <utility>
#include <vector>

namespace grid {

class FormulaTexts {
public:
    // The text at a place, empty when there is none. A view lives until the next change.
    QStringView at(int col, int row) const;
    QString text(int col, int row) const { return at(col, row).toString(); }
    bool has(int col, int row) const { return find(col, row) != nullptr; }
    // An empty text removes the place's formula.
    void set(int col, int row, QStringView text);
    void remove(int col, int row);
    // The texts of a run of rows of one column, ascending (an empty text is skipped): a run over
    // rows that hold no formula goes in at once, however many the column holds around it.
    void setRun(int col, const std::vector<std::pair<int, QStringView>> &run);
    // Every formula of columns col..col2 (clamped) with rows row..row2.
    void removeRange(int col, int row, int col2, int row2);
    // Lines inserted (count > 0) or deleted (count < 0, their formulas go) at `from`.
    void shiftLines(bool rows, int from, int count);
    // Formulas past the sheet's last column or row go.
    void dropBeyond(int maxCols, int maxRows);
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // f(col, row, text) for every formula, column by column, rows ascending.
    template <class F> void forEach(F &&f) const {
        for (std::size_t c = 0; c < cols_.size(); ++c)
            for (const Place &p : cols_[c]) f(int(c), int(p.row), view(p.at));
    }
    // f(row, text) for the formulas of one column between two rows, ascending.
    template <class F> void forEachInColumn(int col, int rowFrom, int rowTo, F &&f) const {
        if (col < 0 || col >= int(cols_.size())) return;
        const std::vector<Place> &c = cols_[std::size_t(col)];
        for (auto it = lowerBound(c, rowFrom); it != c.end() && it->row <= rowTo; ++it) f(int(it->row), view(it->at));
    }
    bool operator==(const FormulaTexts &o) const;

private:
    struct Place {
        std::int32_t row;
        std::uint32_t at; // block << kBlockBits | offset: the text's length (two units) then its characters
    };
    static constexpr int kBlockBits = 21;
    static constexpr std::size_t kBlockSize = std::size_t(1) << kBlockBits, kDoublings = 5; // the first block: 64 k
    using Block = std::vector<char16_t, base::LargeBlocks<char16_t>>;
    static std::vector<Place>::const_iterator lowerBound(const std::vector<Place> &c, int row);
    const Place *find(int col, int row) const;
    QStringView view(std::uint32_t at) const;
    std::uint32_t store(QStringView text);
    void release(std::uint32_t at);
    void compactIfWasteful();

    std::vector<std::vector<Place>> cols_; // index = column
    std::vector<Block> blocks_;
    std::size_t count_ = 0;
    std::size_t used_ = 0, wasted_ = 0; // characters in the blocks, and those of texts gone
};

} // namespace grid
