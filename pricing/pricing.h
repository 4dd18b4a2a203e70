#pragma once
// The pricing model: European calls and puts on an index with a continuous
// dividend yield (Merton's form of Black-Scholes) or on futures (Black 1976),
// resting on the cumulative standard normal distribution of Abramowitz and
// Stegun 26.2.17. Pure functions of plain numbers, in checked extended
// arithmetic: failures raise EZeroDivide, EInvalidOp or EOverflow, and the
// maths functions report their argument errors (see mathfunctions.h).
//
// A price is evaluated first in plain long double and again in checked
// arithmetic only where the plain evaluation may have gone wrong, with the
// same result, reports and errors (see UncheckedOrChecked in extended.h and
// pricing/paths.h); after such a second evaluation the hardware's invalid,
// divide-by-zero and overflow flags are clear.

// Model codes.
constexpr int IndexModel = 2;
constexpr int FuturesModel = 3;

// N(x), between 0 and 1 inclusive.
double CumulativeNormal(double x);

// The seven pricing inputs, in this order: model code, strike K, underlying
// price S (index or futures price), days until expiration (calendar days, a
// 365-day year), dividend yield as a plain fraction (index options only),
// interest rate in percent, volatility in percent. A code other than
// IndexModel or FuturesModel raises an Exception naming the code.
double CallPrice(int code, double strike, double underlying, double days, double yield, double rate,
                 double vol);
double PutPrice(int code, double strike, double underlying, double days, double yield, double rate,
                double vol);
