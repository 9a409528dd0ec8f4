// Conversions between the value kinds, shared by the operators and the functions.
#include "grid/formula/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

QString numberText(double v) {
    if (v == 0) return QStringLiteral("0");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return QString::fromLatin1(buf);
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
    char *end = nullptr;
    const double v = std::strtod(buf, &end);
    if (end != buf + n || !std::isfinite(v)) return false;
    out = v;
    return true;
}

double round15(double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr);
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
