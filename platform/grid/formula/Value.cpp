// Conversions between the value kinds, shared by the operators and the functions.
#include "grid/formula/Value.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace grid::formula {

namespace {
struct TokenName {
    Err err;
    const char *text;
};
constexpr TokenName kTokens[] = {
    {Err::Div0, "#DIV/0!"}, {Err::Value, "#VALUE!"}, {Err::Num, "#NUM!"},
    {Err::Name, "#NAME?"},  {Err::Ref, "#REF!"},     {Err::NA, "#N/A"},    {Err::Null, "#NULL!"},
};
} // namespace

QString errorToken(Err e) {
    for (const TokenName &t : kTokens)
        if (t.err == e) return QLatin1String(t.text);
    return {};
}

Err errorFromToken(QStringView text) {
    if (text.isEmpty() || text.front() != QLatin1Char('#')) return Err::None;
    for (const TokenName &t : kTokens)
        if (text.compare(QLatin1String(t.text), Qt::CaseInsensitive) == 0) return t.err;
    return Err::None;
}

// Numbers go to and from text through <charconv>, never the C library's printf and strtod: those
// follow LC_NUMERIC, which the application takes from the environment (a decimal comma under a
// Brazilian one), and a formula's "1.5" would read as 1.
QString numberText(double v) {
    if (v == 0) return QStringLiteral("0");
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return QString::fromLatin1(buf, res.ptr - buf);
}

bool readNumber(const char *first, const char *last, double &out) {
    // strtod's one leading "+", which from_chars does not take
    if (first != last && *first == '+' && last - first > 1 && first[1] != '+' && first[1] != '-') ++first;
    double v = 0;
    const auto res = std::from_chars(first, last, v);
    if (res.ptr != last) return false;
    if (res.ec == std::errc::result_out_of_range) {
        // below the smallest double it is 0, as strtod reads it; past the largest, no number
        const std::string_view s(first, std::size_t(last - first));
        if (s.find("e-") == std::string_view::npos && s.find("E-") == std::string_view::npos) return false;
        v = 0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    out = v;
    return true;
}

bool parseNumber(QStringView text, double &out) {
    QStringView t = text.trimmed();
    if (t.isEmpty() || t.size() > 64) return false;
    char buf[72];
    int n = 0;
    bool digit = false;
    for (QChar ch : t) {
        const char16_t u = ch.unicode();
        if (u >= '0' && u <= '9') digit = true;
        else if (u != '.' && u != 'e' && u != 'E' && u != '+' && u != '-') return false;
        buf[n++] = char(u);
    }
    buf[n] = 0;
    if (!digit) return false;
    return readNumber(buf, buf + n, out);
}

double round15(double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    std::from_chars(buf, res.ptr, v);
    return v;
}

Err toNumber(const Value &v, double &out) {
    switch (v.kind) {
    case Value::Kind::Empty: out = 0; return Err::None;
    case Value::Kind::Number: out = v.num; return Err::None;
    case Value::Kind::Text: return parseNumber(v.str, out) ? Err::None : Err::Value;
    case Value::Kind::Error: return v.err;
    }
    return Err::Value;
}

Err toText(const Value &v, QString &out) {
    switch (v.kind) {
    case Value::Kind::Empty: out.clear(); return Err::None;
    case Value::Kind::Number: out = numberText(v.num); return Err::None;
    case Value::Kind::Text: out = v.str; return Err::None;
    case Value::Kind::Error: return v.err;
    }
    return Err::Value;
}

Err toBool(const Value &v, bool &out) {
    switch (v.kind) {
    case Value::Kind::Empty: out = false; return Err::None;
    case Value::Kind::Number: out = v.num != 0; return Err::None;
    case Value::Kind::Text: return Err::Value;
    case Value::Kind::Error: return v.err;
    }
    return Err::Value;
}

int compare(const Value &a, const Value &b) {
    const bool at = a.isText() || (a.isEmpty() && b.isText());
    const bool bt = b.isText() || (b.isEmpty() && a.isText());
    if (at != bt) return at ? 1 : -1; // a text is greater than any number
    if (at) {
        const int c = QStringView(a.str).compare(QStringView(b.str), Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    const double x = a.isNumber() ? a.num : 0, y = b.isNumber() ? b.num : 0;
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace grid::formula
