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

#include <functional>
#include <string_view>

#include "extended.h"

// Replaces the reporter (the default writes the text to standard error). An
// empty function restores the default.
void SetMathErrorReporter(std::function<void(std::string_view text)> reporter);

Extended Exp(double x);
Extended Log(double x);
Extended Sqrt(double x);
Extended Fabs(double x);
