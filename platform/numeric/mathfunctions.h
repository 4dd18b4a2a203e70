#pragma once
// The maths functions of the program's runtime. Each takes a double and gives
// an extended result. exp, log and sqrt check their argument; a bad argument
// is reported to the math-error reporter as "<function>: <kind> error" and the
// calculation goes on with the value returned:
//   exp   x >= 709.7822265625             "exp: OVERFLOW error"   -> +inf
//         x <= -708.39599609375           (silent)                -> 0
//   log   x == 0                          "log: SING error"       -> -inf
//         x < 0                           "log: DOMAIN error"     -> NaN
//         x == +inf                       "log: OVERFLOW error"   -> +inf
//   sqrt  x < 0                           "sqrt: DOMAIN error"    -> NaN
// A NaN argument is passed through silently. fabs reports nothing.

#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

#include "extended.h"

// Replaces the reporter (the default writes the text to standard error). An
// empty function restores the default.
void SetMathErrorReporter(std::function<void(std::string_view text)> reporter);

Extended Exp(double x);
Extended Log(double x);
Extended Sqrt(double x);
Extended Fabs(double x);

// The same three functions with the report left to the caller: each returns
// what the function above returns and calls report(kind) where that function
// reports "<function>: <kind> error". An evaluation in plain long double uses
// them to note, without showing anything, that it must be made again through
// the reporting functions.
namespace numeric_detail {
constexpr double ExpUpperLimit = 709.7822265625;
constexpr double ExpLowerLimit = -708.39599609375;

template <class Report>
long double Exp(double x, Report report) {
    if (std::isnan(x)) return x;
    if (x >= ExpUpperLimit) [[unlikely]] {
        report("OVERFLOW");
        return std::numeric_limits<long double>::infinity();
    }
    if (x <= ExpLowerLimit) return 0;
    return std::exp(static_cast<long double>(x));
}

template <class Report>
long double Log(double x, Report report) {
    if (std::isnan(x)) return x;
    if (!(x > 0) || std::isinf(x)) [[unlikely]] {
        if (x == 0) {
            report("SING");
            return -std::numeric_limits<long double>::infinity();
        }
        if (x < 0) {
            report("DOMAIN");
            return std::numeric_limits<long double>::quiet_NaN();
        }
        report("OVERFLOW");
        return std::numeric_limits<long double>::infinity();
    }
    return std::log(static_cast<long double>(x));
}

template <class Report>
long double Sqrt(double x, Report report) {
    if (x < 0) [[unlikely]] {
        report("DOMAIN");
        return std::numeric_limits<long double>::quiet_NaN();
    }
    return std::sqrt(static_cast<long double>(x));
}
}  // namespace numeric_detail
