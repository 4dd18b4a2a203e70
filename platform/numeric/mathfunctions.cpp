/*
 * Runs the argument checks of the numeric_detail templates with a callback that sends each error
 * text to one shared, replaceable reporter, then wraps the long double result unrounded.
 */
#include "mathfunctions.h"

#include <iostream>
#include <string>

namespace {

void WriteToStandardError(std::string_view text) { std::cerr << text << '\n'; }

std::function<void(std::string_view)>& Reporter() {
    // Built on the first call, so it is ready even during static initialization.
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

}  // namespace

void SetMathErrorReporter(std::function<void(std::string_view text)> reporter) {
    // An empty function is never stored, so Report can call the reporter without a test.
    Reporter() = reporter ? std::move(reporter) : WriteToStandardError;
}

Extended Exp(double x) {
    return Extended::FromLongDouble(
        numeric_detail::Exp(x, [](const char* kind) { Report("exp", kind); }));
}

// For 0 the reporter gets "log: SING error" before -inf is returned.
Extended Log(double x) {
    return Extended::FromLongDouble(
        numeric_detail::Log(x, [](const char* kind) { Report("log", kind); }));
}

Extended Sqrt(double x) {
    return Extended::FromLongDouble(
        numeric_detail::Sqrt(x, [](const char* kind) { Report("sqrt", kind); }));
}

Extended Fabs(double x) { return Extended(std::fabs(x)); }
