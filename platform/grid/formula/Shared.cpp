// Shared helpers of the function files.
#include "grid/formula/Shared.h"

#include "base/Dates.h"

#include <boost/math/distributions/normal.hpp>
#include <cmath>

namespace grid::formula {

// Turns a COUNTIF or SUMIF criterion into a relation, a kind and an operand once, so that testing
// a cell does not parse the criterion again. Matching picks its rule by the kind, reduces the
// comparison to an order of -1, 0 or 1 where one exists, and lets the relation judge that order.
// The rest are stateless helpers: the mean feeds the variance, and rounding, character codes and
// day numbers stand alone. Failures are reported through a false, an empty optional or a zero
// code, and the caller turns them into a cell error.
Criterion::Criterion(const Value &c) {
    if (c.isNumber() || c.isEmpty()) {
        num_ = c.num;
        return;
    }
    if (c.isError()) {
        kind_ = Kind::Error;
        err_ = c.err;
        return;
    }
    const QString t = c.str;
    int skip = 0;
    // The two-character operators are tried first: "<=5" also starts with "<", and would otherwise
    // leave "=5" as its operand.
    if (t.startsWith(QLatin1String("<="))) rel_ = Rel::Le, skip = 2;
    else if (t.startsWith(QLatin1String(">="))) rel_ = Rel::Ge, skip = 2;
    else if (t.startsWith(QLatin1String("<>"))) rel_ = Rel::Ne, skip = 2;
    else if (t.startsWith(QLatin1Char('<'))) rel_ = Rel::Lt, skip = 1;
    else if (t.startsWith(QLatin1Char('>'))) rel_ = Rel::Gt, skip = 1;
    else if (t.startsWith(QLatin1Char('='))) rel_ = Rel::Eq, skip = 1;
    plain_ = skip == 0;
    text_ = t.mid(skip);
    if (text_.isEmpty()) {
        kind_ = Kind::Nothing;
    } else if (text_.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
               text_.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        kind_ = Kind::Logical;
        // Only the two accepted words reach this line, so a length of 4 means TRUE.
        num_ = text_.size() == 4 ? 1 : 0; // in the order of logicals
    } else if ((err_ = errorFromToken(text_)) != Err::None) {
        kind_ = Kind::Error;
    } else if (parseNumber(text_, num_)) {
        kind_ = Kind::Number;
    } else {
        kind_ = Kind::Text;
        // Wildcards count for equality alone; with an ordering relation a * or ? stays an ordinary
        // character of the compared text.
        if (rel_ != Rel::Eq && rel_ != Rel::Ne) return;
        bool wild = false;
        for (qsizetype i = 0; i < text_.size(); ++i) {
            const QChar ch = text_[i];
            // The tilde is dropped and the next character kept as a literal. This counts as a
            // wildcard text even without a * or ?, since comparing with text_ would look for the
            // tilde too.
            if (ch == QLatin1Char('~') && i + 1 < text_.size() && QStringView(u"*?~").contains(text_[i + 1])) {
                pattern_.push_back({Piece::Char, text_[++i]});
                wild = true;
            } else if (ch == QLatin1Char('*') || ch == QLatin1Char('?')) {
                pattern_.push_back({ch == QLatin1Char('*') ? Piece::Any : Piece::One, ch});
                wild = true;
            } else {
                pattern_.push_back({Piece::Char, ch.toCaseFolded()});
            }
        }
        // An empty pattern tells like() to compare the whole of text_ directly.
        if (!wild) pattern_.clear();
    }
}

bool Criterion::holds(int order) const {
    switch (rel_) {
    case Rel::Eq: return order == 0;
    case Rel::Ne: return order != 0;
    case Rel::Lt: return order < 0;
    case Rel::Gt: return order > 0;
    case Rel::Le: return order <= 0;
    case Rel::Ge: return order >= 0;
    }
    return false;
}

// The whole text against the wildcard pattern, without case; a * takes as few characters as
// it can, and more when what follows does not fit.
bool Criterion::like(QStringView text) const {
    if (pattern_.empty()) return text.compare(text_, Qt::CaseInsensitive) == 0;
    // star is the place of the last * met, and the pattern's size means none so far; resume is
    // where the text taken up by that * ends.
    std::size_t p = 0, star = pattern_.size();
    qsizetype i = 0, resume = 0;
    while (i < text.size()) {
        if (p < pattern_.size() && pattern_[p].kind == Piece::Any) {
            star = p++;
            resume = i;
        } else if (p < pattern_.size() && (pattern_[p].kind == Piece::One || pattern_[p].ch == text[i].toCaseFolded())) {
            ++p;
            ++i;
        } else if (star < pattern_.size()) {
            // Mismatch after a *: let it take one more character and retry the pattern behind it.
            // With "a*bc" on "abbc", the first b fits but the second is not c, so the * takes the
            // first b and "bc" then fits the end. Going back to the last * is enough.
            p = star + 1;
            i = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern_.size() && pattern_[p].kind == Piece::Any) ++p;
    return p == pattern_.size();
}

bool Criterion::matches(const Value &cell) const {
    const bool equality = rel_ == Rel::Eq || rel_ == Rel::Ne;
    switch (kind_) {
    case Kind::Nothing:
        // plain_ separates "" from "=": both have an empty operand, but the written operator
        // leaves out cells holding an empty text.
        if (rel_ == Rel::Eq) return cell.isEmpty() || (plain_ && cell.isText() && cell.str.isEmpty());
        return rel_ == Rel::Ne && !cell.isEmpty();
    case Kind::Number: {
        double v = cell.num;
        // A text cell is parsed for = and <> alone: the text "5" equals 5 but is not counted by
        // ">4". Cells that give no number satisfy <> and nothing else.
        if (!cell.isNumber() && !(equality && cell.isText() && parseNumber(cell.str, v))) return rel_ == Rel::Ne;
        return holds(v < num_ ? -1 : v > num_ ? 1 : 0);
    }
    case Kind::Logical: {
        if (!cell.isNumber() || (cell.num != kTrue && cell.num != kFalse)) return rel_ == Rel::Ne;
        // Remapped to 1 and 0 as the constructor does. The stored -1 for TRUE would sort before
        // FALSE and turn the ordering relations round.
        const double v = cell.num == kTrue ? 1 : 0;
        return holds(v < num_ ? -1 : v > num_ ? 1 : 0);
    }
    case Kind::Error:
        // Errors have no order, and the 1 used below for "different" would otherwise satisfy > and
        // >=.
        if (!equality) return false;
        return holds(cell.isError() && cell.err == err_ ? 0 : 1);
    case Kind::Text:
        if (!cell.isText()) return rel_ == Rel::Ne;
        if (equality) return holds(like(cell.str) ? 0 : 1);
        return holds(QStringView(cell.str).compare(QStringView(text_), Qt::CaseInsensitive));
    }
    return false;
}

// An empty list gives 0/0, which is NaN, so callers check the size first.
double mean(const std::vector<double> &v) {
    double s = 0;
    for (double x : v) s += x;
    return s / double(v.size());
}

bool variance(const std::vector<double> &v, bool sample, double &out) {
    const std::size_t n = v.size();
    // The sample form divides by n - 1 and needs two numbers, the population form one. On failure
    // out is left as it was.
    if (n < (sample ? 2u : 1u)) return false;
    const double m = mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    // For {1, 3} the squares add up to 2, giving 2 for a sample and 1 for a population.
    out = s / double(sample ? n - 1 : n);
    return true;
}

double normsdist(double z) { return boost::math::cdf(boost::math::normal_distribution<double, MathPolicy>(), z); }
double normsinv(double p) { return boost::math::quantile(boost::math::normal_distribution<double, MathPolicy>(), p); }

double roundDecimal(double x, double digits, RoundMode mode) {
    // The limits keep the power of ten below finite, and the conversion to int in range.
    const int d = int(std::clamp(std::trunc(digits), -308.0, 308.0));
    if (!std::isfinite(x) || x == 0) return x;
    const double scale = std::pow(10.0, std::abs(d));
    // Negative digits round to the left of the point: 1250 with -2 becomes 12.5, then 13, then
    // 1300.
    double y = d >= 0 ? x * scale : x / scale;
    if (!std::isfinite(y) || std::fabs(y) >= 4503599627370496.0) return x; // no fraction left to round
    y = round15(y);
    // Rounding works on the magnitude and puts the sign back after, so halves go away from zero
    // (-2.5 to -3), Down goes towards zero and Up away from it.
    const double a = std::fabs(y);
    double r = mode == RoundMode::Nearest ? std::floor(a + 0.5) : mode == RoundMode::Down ? std::floor(a) : std::ceil(a);
    r = std::copysign(r, y);
    return round15(d >= 0 ? r / scale : r * scale);
}

namespace {
// 0x80..0x9F of Windows-1252; the five unassigned bytes keep their C1 code points.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

int cp1252Code(QChar c) {
    const char16_t u = c.unicode();
    // Outside 0x80..0x9F the byte equals the code point; inside, the table is searched, so the
    // euro sign at index 0 gives 0x80.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return 0;
}

QChar cp1252Char(int code) {
    if (code >= 0x80 && code <= 0x9F) return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code));
}

std::optional<double> dateSerial(double year, double month, double day) {
    year = std::trunc(year);
    month = std::trunc(month);
    day = std::trunc(day);
    if (year >= 0 && year < 100) year += 1900; // two-digit years are of the 1900s
    // Checked before the conversions to int below, which need values in range.
    if (std::fabs(year) > 20000 || std::fabs(month) > 240000 || std::fabs(day) > 1e8) return std::nullopt;
    const double m0 = month - 1;
    const double y = year + std::floor(m0 / 12);
    // Months outside 1..12 carry into the year, floor serving negative ones too: month 14 of 2023
    // is month 2 of 2024, and month 0 is December of the year before.
    const int m = int(m0 - 12 * std::floor(m0 / 12)) + 1;
    const auto first = base::dateFromParts(int(y), m, 1);
    if (!first) return std::nullopt;
    // Days are added to the first of the month, so they may run past its end, and day 0 is the
    // last day of the month before.
    const double serial = double(base::dayNumber(*first)) + day - 1;
    if (serial < base::DataVazia || serial > base::UltimoDiaValido) return std::nullopt;
    return serial;
}

} // namespace grid::formula
