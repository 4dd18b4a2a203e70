/*
 * Computes exp, log, square root and absolute value of a double in extended precision. Overflow
 * and domain errors do not throw here: a line of text goes to one shared, replaceable reporter,
 * and the caller receives an infinity or NaN.
 */
#include "mathfunctions.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <string>

namespace {

void WriteToStandardError(std::string_view text) { std::cerr << text << '\n'; }

// Built on first use, so a report made during another file's static initialisation still finds a
// working reporter.
std::function<void(std::string_view)>& Reporter() {
    static std::function<void(std::string_view)> reporter = WriteToStandardError;
    return reporter;
}

void Report(const char* function, const char* kind) {
    std::string text = function;
    text += ": ";
    text += kind;
    text += " error";
    Reporter()(text);
}

constexpr double ExpUpperLimit = 709.7822265625;
constexpr double ExpLowerLimit = -708.39599609375;
constexpr long double Infinity = std::numeric_limits<long double>::infinity();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

}  // namespace

void SetMathErrorReporter(std::function<void(std::string_view text)> reporter) {
    // An empty function restores standard error, so Report never calls an empty std::function.
    Reporter() = reporter ? std::move(reporter) : WriteToStandardError;
}

Extended Exp(double x) {
    if (std::isnan(x)) return Extended(x);
    // Extended could hold larger results, but the limit follows the double range: Exp(710) reports
    // and gives infinity.
    if (x >= ExpUpperLimit) {
        Report("exp", "OVERFLOW");
        return Extended::FromLongDouble(Infinity);
    }
    // Underflow is silent, and minus infinity also ends here.
    if (x <= ExpLowerLimit) return Extended(0.0);
    return Extended::FromLongDouble(std::exp(static_cast<long double>(x)));
}

Extended Log(double x) {
    if (std::isnan(x)) return Extended(x);
    if (x == 0) {
        Report("log", "SING");
        return Extended::FromLongDouble(-Infinity);
    }
    if (x < 0) {
        Report("log", "DOMAIN");
        return Extended::FromLongDouble(NaN);
    }
    if (std::isinf(x)) {
        Report("log", "OVERFLOW");
        return Extended::FromLongDouble(Infinity);
    }
    return Extended::FromLongDouble(std::log(static_cast<long double>(x)));
}

Extended Sqrt(double x) {
    // False for NaN and -0.0, which std::sqrt returns unchanged and unreported.
    if (x < 0) {
        Report("sqrt", "DOMAIN");
        return Extended::FromLongDouble(NaN);
    }
    return Extended::FromLongDouble(std::sqrt(static_cast<long double>(x)));
}

Extended Fabs(double x) { return Extended(std::fabs(x)); }
