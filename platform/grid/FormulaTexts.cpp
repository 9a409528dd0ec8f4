// The formula texts of a sheet: sorted places per column, characters in blocks.
#include "grid/FormulaTexts.h"

#include <algorithm>

namespace grid {

std::vector<FormulaTexts::Place>::const_iterator FormulaTexts::lowerBound(const std::vector<Place> &c, int row) {
    // Formulas are mostly written down a column: the end is the likeliest place.
    if (c.empty() || c.back().row < row) return c.end();
    return std::lower_bound(c.begin(), c.end(), row, [](const Place &p, int r) { return p.row < r; });
}

const FormulaTexts::Place *FormulaTexts::find(int col, int row) const {
    if (col < 0 || col >= int(cols_.size())) return nullptr;
    const std::vector<Place> &c = cols_[std::size_t(col)];
    const auto it = lowerBound(c, row);
    return it != c.end() && it->row == row ? &*it : nullptr;
}

QStringView FormulaTexts::view(std::uint32_t at) const {
    const Block &b = blocks_[at >> kBlockBits];
    const char16_t *p = b.data() + (at & (kBlockSize - 1));
    const std::size_t n = std::size_t(p[0]) | std::size_t(p[1]) << 16;
    return QStringView(p + 2, qsizetype(n));
}

QStringView FormulaTexts::at(int col, int row) const {
    const Place *p = find(col, row);
    return p ? view(p->at) : QStringView();
}

std::uint32_t FormulaTexts::store(QStringView text) {
    const std::size_t n = std::size_t(text.size()), need = n + 2;
    // A text goes at the end of the last block when it fits there; a longer one than a block
    // holds has a block of its own. Blocks double from a small first one, so that a sheet of a
    // few formulas holds little and one of a million holds them in blocks of megabytes.
    if (blocks_.empty() || blocks_.back().size() + need > std::min(blocks_.back().capacity(), kBlockSize)) {
        const std::size_t room = blocks_.size() >= kDoublings ? kBlockSize : kBlockSize >> (kDoublings - blocks_.size());
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(need, room));
    }
    Block &b = blocks_.back();
    const std::uint32_t at = std::uint32_t((blocks_.size() - 1) << kBlockBits | b.size());
    b.push_back(char16_t(n & 0xFFFF));
    b.push_back(char16_t(n >> 16));
    b.insert(b.end(), reinterpret_cast<const char16_t *>(text.data()), reinterpret_cast<const char16_t *>(text.data()) + n);
    if (need > kBlockSize) blocks_.back().shrink_to_fit(); // nothing more goes there
    used_ += need;
    return at;
}

void FormulaTexts::release(std::uint32_t at) { wasted_ += std::size_t(view(at).size()) + 2; }

void FormulaTexts::set(int col, int row, QStringView text) {
    if (text.isEmpty()) {
        remove(col, row);
        return;
    }
    if (col < 0) return;
    if (col >= int(cols_.size())) cols_.resize(std::size_t(col) + 1);
    std::vector<Place> &c = cols_[std::size_t(col)];
    const auto it = c.begin() + (lowerBound(c, row) - c.cbegin());
    if (it != c.end() && it->row == row) {
        if (view(it->at) == text) return;
        release(it->at);
        it->at = store(text);
        compactIfWasteful();
        return;
    }
    const std::uint32_t at = store(text);
    c.insert(it, Place{row, at});
    ++count_;
}

void FormulaTexts::setRun(int col, const std::vector<std::pair<int, QStringView>> &run) {
    if (run.empty() || col < 0) return;
    if (col >= int(cols_.size())) cols_.resize(std::size_t(col) + 1);
    std::vector<Place> &c = cols_[std::size_t(col)];
    const auto at = lowerBound(c, run.front().first);
    if (at != c.end() && at->row <= run.back().first) { // formulas among the rows: one at a time
        for (const auto &[row, text] : run) set(col, row, text);
        return;
    }
    std::vector<Place> places;
    places.reserve(run.size());
    for (const auto &[row, text] : run)
        if (!text.isEmpty()) places.push_back(Place{row, store(text)});
    c.insert(c.begin() + (at - c.cbegin()), places.begin(), places.end());
    count_ += places.size();
}

void FormulaTexts::remove(int col, int row) {
    if (col < 0 || col >= int(cols_.size())) return;
    std::vector<Place> &c = cols_[std::size_t(col)];
    const auto it = c.begin() + (lowerBound(c, row) - c.cbegin());
    if (it == c.end() || it->row != row) return;
    release(it->at);
    c.erase(it);
    --count_;
    compactIfWasteful();
}

void FormulaTexts::removeRange(int col, int row, int col2, int row2) {
    col = std::max(col, 0);
    col2 = std::min(col2, int(cols_.size()) - 1);
    for (int k = col; k <= col2; ++k) {
        std::vector<Place> &c = cols_[std::size_t(k)];
        const auto lo = c.begin() + (lowerBound(c, row) - c.cbegin());
        const auto hi = std::find_if(lo, c.end(), [&](const Place &p) { return p.row > row2; });
        for (auto it = lo; it != hi; ++it) release(it->at);
        count_ -= std::size_t(hi - lo);
        c.erase(lo, hi);
    }
    compactIfWasteful();
}

void FormulaTexts::shiftLines(bool rows, int from, int count) {
    if (count == 0) return;
    if (!rows) {
        if (from >= int(cols_.size())) return;
        if (count > 0) {
            cols_.insert(cols_.begin() + from, std::size_t(count), {});
        } else {
            const int to = std::min(int(cols_.size()), from - count);
            for (int k = from; k < to; ++k) {
                for (const Place &p : cols_[std::size_t(k)]) release(p.at);
                count_ -= cols_[std::size_t(k)].size();
            }
            cols_.erase(cols_.begin() + from, cols_.begin() + to);
            compactIfWasteful();
        }
        return;
    }
    for (std::vector<Place> &c : cols_) {
        auto lo = c.begin() + (lowerBound(c, from) - c.cbegin());
        if (count < 0) {
            const auto hi = std::find_if(lo, c.end(), [&](const Place &p) { return p.row >= from - count; });
            for (auto it = lo; it != hi; ++it) release(it->at);
            count_ -= std::size_t(hi - lo);
            lo = c.erase(lo, hi);
        }
        for (auto it = lo; it != c.end(); ++it) it->row += count;
    }
    compactIfWasteful();
}

void FormulaTexts::dropBeyond(int maxCols, int maxRows) {
    if (int(cols_.size()) > maxCols + 1) {
        for (std::size_t k = std::size_t(maxCols) + 1; k < cols_.size(); ++k) {
            for (const Place &p : cols_[k]) release(p.at);
            count_ -= cols_[k].size();
        }
        cols_.resize(std::size_t(maxCols) + 1);
    }
    for (std::vector<Place> &c : cols_) {
        const auto lo = c.begin() + (lowerBound(c, maxRows + 1) - c.cbegin());
        for (auto it = lo; it != c.end(); ++it) release(it->at);
        count_ -= std::size_t(c.end() - lo);
        c.erase(lo, c.end());
    }
    compactIfWasteful();
}

// The characters of texts gone are given back once they are most of the blocks.
void FormulaTexts::compactIfWasteful() {
    if (count_ == 0) {
        blocks_.clear();
        used_ = wasted_ = 0;
        return;
    }
    if (wasted_ < 65536 || wasted_ * 2 < used_) return;
    FormulaTexts fresh;
    fresh.cols_.resize(cols_.size());
    for (std::size_t k = 0; k < cols_.size(); ++k) {
        std::vector<Place> &out = fresh.cols_[k];
        out.reserve(cols_[k].size());
        for (const Place &p : cols_[k]) out.push_back(Place{p.row, fresh.store(view(p.at))});
    }
    fresh.count_ = count_;
    *this = std::move(fresh);
}

bool FormulaTexts::operator==(const FormulaTexts &o) const {
    if (count_ != o.count_) return false;
    const std::size_t n = std::max(cols_.size(), o.cols_.size());
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t na = k < cols_.size() ? cols_[k].size() : 0, nb = k < o.cols_.size() ? o.cols_[k].size() : 0;
        if (na != nb) return false;
        for (std::size_t i = 0; i < na; ++i)
            if (cols_[k][i].row != o.cols_[k][i].row || view(cols_[k][i].at) != o.view(o.cols_[k][i].at)) return false;
    }
    return true;
}

} // namespace grid
