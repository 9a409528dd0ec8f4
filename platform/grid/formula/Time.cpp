// Category "Tempo": the time of day as the fraction of a day number, and MONTH.
#include "grid/formula/Shared.h"

#include "base/Dates.h"

#include <cmath>

namespace grid::formula {

namespace {

#define TIME_FUNCTIONS(X) X(hour) X(minute) X(month) X(second) X(time)
#define DECLARE(f) Value f(const Args &a);
TIME_FUNCTIONS(DECLARE)
#undef DECLARE

constexpr FunctionSpec kTimeFunctions[] = {
    {"HOUR", 1, 1, false, hour},     {"MINUTE", 1, 1, false, minute}, {"MONTH", 1, 1, false, month},
    {"SECOND", 1, 1, false, second}, {"TIME", 3, 3, false, time},
};

// Whole seconds of the day, rounded; a negative day number's time is its fraction's size.
Err secondsOfDay(const Args &a, double &out) {
    double d = 0;
    if (Err e = a.number(0, d); e != Err::None) return e;
    if (!base::dateFromDayNumber(d)) return Err::Num;
    const double frac = std::fabs(d - std::trunc(d));
    out = std::fmod(std::round(frac * 86400), 86400);
    return Err::None;
}

Value hour(const Args &a) {
    double s = 0;
    FORMULA_TRY(secondsOfDay(a, s));
    return Value::number(std::floor(s / 3600));
}

Value minute(const Args &a) {
    double s = 0;
    FORMULA_TRY(secondsOfDay(a, s));
    return Value::number(std::floor(std::fmod(s, 3600) / 60));
}

Value second(const Args &a) {
    double s = 0;
    FORMULA_TRY(secondsOfDay(a, s));
    return Value::number(std::fmod(s, 60));
}

Value month(const Args &a) {
    FORMULA_NUM(d, 0);
    const auto q = base::dateFromDayNumber(d);
    if (!q) return numError();
    return Value::number(q->month());
}

// TIME(h, m, s): the fraction of a day; whole days are dropped, a negative time is #NUM!.
Value time(const Args &a) {
    FORMULA_INT(h, 0);
    FORMULA_INT(m, 1);
    FORMULA_INT(s, 2);
    const double total = h * 3600 + m * 60 + s;
    if (total < 0 || !std::isfinite(total)) return numError();
    return Value::number(std::fmod(total, 86400) / 86400);
}

} // namespace

std::span<const FunctionSpec> timeFunctions() { return kTimeFunctions; }

} // namespace grid::formula
