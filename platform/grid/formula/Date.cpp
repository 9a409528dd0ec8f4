// Category "Data": day numbers (day 0 is 30 December 1899, the system's own count, back to
// 1 January 100), with their parts and the 360-day year.
#include "grid/formula/Shared.h"

#include "base/Dates.h"

#include <cmath>

namespace grid::formula {

namespace {

#define DATE_FUNCTIONS(X) X(date) X(day) X(days360) X(now) X(today) X(weekday) X(year)
#define DECLARE(f) Value f(const Args &a);
DATE_FUNCTIONS(DECLARE)
#undef DECLARE

constexpr FunctionSpec kDateFunctions[] = {
    {"DATE", 3, 3, false, date},   {"DAY", 1, 1, false, day},       {"DAYS360", 2, 3, false, days360},
    {"NOW", 0, 0, false, now},     {"TODAY", 0, 0, false, today},   {"WEEKDAY", 1, 2, false, weekday},
    {"YEAR", 1, 1, false, year},
};

// The date of a day-number argument, or the error.
Err dateArg(const Args &a, int i, QDate &out) {
    double d = 0;
    if (Err e = a.number(i, d); e != Err::None) return e;
    const auto q = base::dateFromDayNumber(d);
    if (!q) return Err::Num;
    out = *q;
    return Err::None;
}
#define FORMULA_DATE(var, i)                                                                                 \
    QDate var;                                                                                               \
    FORMULA_TRY(dateArg(a, i, var))

Value date(const Args &a) {
    FORMULA_NUM(y, 0);
    FORMULA_NUM(m, 1);
    FORMULA_NUM(d, 2);
    const auto s = dateSerial(y, m, d);
    return s ? Value::number(*s) : numError();
}

Value day(const Args &a) {
    FORMULA_DATE(d, 0);
    return Value::number(d.day());
}

Value year(const Args &a) {
    FORMULA_DATE(d, 0);
    return Value::number(d.year());
}

// Sunday 1 to Saturday 7 (type 1), Monday 1 to Sunday 7 (2), Monday 0 to Sunday 6 (3).
Value weekday(const Args &a) {
    FORMULA_DATE(d, 0);
    FORMULA_INT_OR(type, 1, 1);
    const int iso = d.dayOfWeek(); // Monday 1 .. Sunday 7
    switch (int(type)) {
    case 1: return Value::number(iso % 7 + 1);
    case 2: return Value::number(iso);
    case 3: return Value::number(iso - 1);
    default: return numError();
    }
}

// US method (default): a start on the 31st or the last day of February is the 30th, and an end
// on the 31st is the 30th only when the start is then the 30th. European method: every 31st is the 30th.
Value days360(const Args &a) {
    FORMULA_DATE(s, 0);
    FORMULA_DATE(e, 1);
    bool european = false;
    if (a.given(2)) FORMULA_TRY(a.boolean(2, european));
    int d1 = s.day(), d2 = e.day();
    if (european) {
        if (d1 == 31) d1 = 30;
        if (d2 == 31) d2 = 30;
    } else {
        const bool lastFeb1 = s.month() == 2 && d1 == s.daysInMonth();
        const bool lastFeb2 = e.month() == 2 && d2 == e.daysInMonth();
        if (lastFeb1 && lastFeb2) d2 = 30;
        if (d1 == 31 || lastFeb1) d1 = 30;
        if (d2 == 31 && d1 == 30) d2 = 30;
    }
    return Value::number((e.year() - s.year()) * 360.0 + (e.month() - s.month()) * 30.0 + (d2 - d1));
}

Value now(const Args &a) { return Value::number(a.source().now()); }
Value today(const Args &a) { return Value::number(std::floor(a.source().now())); }

} // namespace

std::span<const FunctionSpec> dateFunctions() { return kDateFunctions; }

} // namespace grid::formula
