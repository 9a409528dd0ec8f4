// Category "String": texts, with CHAR and CODE on Windows-1252.
#include "grid/formula/Shared.h"

#include <cmath>

namespace grid::formula {

namespace {

// Implements the engine's text functions, each turning an Args into a Value, and publishes them
// through one static table. The list macro forward-declares them because the table names them
// before their bodies appear, so a new function goes into the list, the table and the code below.
// Positions and lengths count UTF-16 units, as QString does.
#define STRING_FUNCTIONS(X)                                                                                  \
    X(char_) X(clean) X(code) X(concatenate) X(exact) X(left) X(len) X(lower) X(mid) X(proper) X(rept)       \
    X(right) X(substitute) X(trim) X(upper)
#define DECLARE(f) Value f(const Args &a);
STRING_FUNCTIONS(DECLARE)
#undef DECLARE

constexpr FunctionSpec kStringFunctions[] = {
    {"CHAR", 1, 1, false, char_},         {"CLEAN", 1, 1, false, clean},   {"CODE", 1, 1, false, code},
    {"CONCATENATE", 1, -1, false, concatenate}, {"EXACT", 2, 2, false, exact}, {"LEFT", 1, 2, false, left},
    {"LEN", 1, 1, false, len},            {"LOWER", 1, 1, false, lower},   {"MID", 3, 3, false, mid},
    {"PROPER", 1, 1, false, proper},      {"REPT", 2, 2, false, rept},     {"RIGHT", 1, 2, false, right},
    {"SUBSTITUTE", 3, 4, false, substitute}, {"TRIM", 1, 1, false, trim}, {"UPPER", 1, 1, false, upper},
};

// The longest text a formula builds.
constexpr double kMaxText = 32767;

Value char_(const Args &a) {
    FORMULA_INT(n, 0);
    if (n < 1 || n > 255) return valueError();
    return Value::text(QString(cp1252Char(int(n))));
}

Value clean(const Args &a) {
    FORMULA_TEXT(t, 0);
    QString out;
    out.reserve(t.size());
    // Only units below 32 go, such as tabs and line breaks; 127 and the no-break space stay.
    for (QChar c : t)
        if (c.unicode() >= 32) out += c;
    return Value::text(out);
}

Value code(const Args &a) {
    FORMULA_TEXT(t, 0);
    if (t.isEmpty()) return valueError();
    // Only the first UTF-16 unit counts, and a 0 from cp1252Code is reported as '?', which is 63.
    const int c = cp1252Code(t.front());
    return Value::number(c == 0 ? '?' : c);
}

Value concatenate(const Args &a) {
    QString out;
    for (int i = 0; i < a.size(); ++i) {
        FORMULA_TEXT(t, i);
        out += t;
        if (out.size() > kMaxText) return valueError();
    }
    return Value::text(out);
}

Value exact(const Args &a) {
    FORMULA_TEXT(x, 0);
    FORMULA_TEXT(y, 1);
    // Case matters here, unlike in compare(); a match gives -1, the engine's true.
    return Value::number(logical(x == y));
}

Value left(const Args &a) {
    FORMULA_TEXT(t, 0);
    FORMULA_INT_OR(n, 1, 1);
    if (n < 0) return valueError();
    // The count is clamped while still a double, since converting one too large for qsizetype is
    // undefined: LEFT("abc", 1e30) takes min(1e30, 3) = 3.
    return Value::text(t.left(qsizetype(std::min<double>(n, double(t.size())))));
}

Value right(const Args &a) {
    FORMULA_TEXT(t, 0);
    FORMULA_INT_OR(n, 1, 1);
    if (n < 0) return valueError();
    return Value::text(t.right(qsizetype(std::min<double>(n, double(t.size())))));
}

Value len(const Args &a) {
    FORMULA_TEXT(t, 0);
    return Value::number(double(t.size()));
}

Value lower(const Args &a) {
    FORMULA_TEXT(t, 0);
    return Value::text(t.toLower());
}

Value upper(const Args &a) {
    FORMULA_TEXT(t, 0);
    return Value::text(t.toUpper());
}

Value mid(const Args &a) {
    FORMULA_TEXT(t, 0);
    FORMULA_INT(start, 1);
    FORMULA_INT(n, 2);
    if (start < 1 || n < 0) return valueError();
    if (start > double(t.size())) return Value::text(QString());
    // start counts from 1 and QString from 0: MID("abcdef", 3, 2) becomes t.mid(2, 2), "cd".
    return Value::text(t.mid(qsizetype(start - 1), qsizetype(std::min<double>(n, double(t.size())))));
}

// A letter after anything but a letter begins a word.
Value proper(const Args &a) {
    FORMULA_TEXT(t, 0);
    bool inWord = false;
    for (QChar &c : t) {
        // Apostrophes and digits end a word too: "it's" gives "It'S" and "2nd" gives "2Nd".
        if (c.isLetter()) {
            c = inWord ? c.toLower() : c.toUpper();
            inWord = true;
        } else {
            inWord = false;
        }
    }
    return Value::text(t);
}

Value rept(const Args &a) {
    FORMULA_TEXT(t, 0);
    FORMULA_INT(n, 1);
    // Tested before anything is built: two units 16383 times make 32766 and pass, 16384 times make
    // 32768 and fail.
    if (n < 0 || n * double(t.size()) > kMaxText) return valueError();
    return Value::text(t.repeated(qsizetype(n)));
}

// SUBSTITUTE(text, old, new[, which]): every occurrence, or only the which-th.
Value substitute(const Args &a) {
    FORMULA_TEXT(t, 0);
    FORMULA_TEXT(from, 1);
    FORMULA_TEXT(to, 2);
    double which = 0;
    if (a.given(3)) {
        FORMULA_TRY(a.integer(3, which));
        if (which < 1) return valueError();
    }
    // An empty text would match at pos without moving it forward, and the loop below would not
    // advance.
    if (from.isEmpty()) return Value::text(t);
    QString out;
    qsizetype pos = 0, hit = 0;
    double n = 0;
    while ((hit = t.indexOf(from, pos, Qt::CaseSensitive)) >= 0) {
        ++n;
        out += QStringView(t).mid(pos, hit - pos);
        // which stays 0 when no fourth argument is given, meaning every match. SUBSTITUTE("a-b-c",
        // "-", "+", 2) keeps the first "-", replaces the second, and the tail completes "a-b+c".
        out += (which == 0 || n == which) ? to : from;
        pos = hit + from.size();
        if (out.size() > kMaxText) return valueError();
    }
    out += QStringView(t).mid(pos);
    return Value::text(out);
}

// Blanks at both ends go, and runs of blanks inside become one.
Value trim(const Args &a) {
    FORMULA_TEXT(t, 0);
    QString out;
    bool blank = false;
    for (QChar c : t) {
        if (c == QLatin1Char(' ')) {
            blank = true;
            continue;
        }
        // A blank is written only when another character follows, so trailing ones vanish, and the
        // test on out drops leading ones: " a  b " gives "a b".
        if (blank && !out.isEmpty()) out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return Value::text(out);
}

} // namespace

std::span<const FunctionSpec> stringFunctions() { return kStringFunctions; }

} // namespace grid::formula
