#include "pricing.h"

#include <string>

#include "platform/numeric/extended.h"
#include "platform/numeric/mathfunctions.h"

namespace {

// Constants of the cumulative normal approximation (Abramowitz and Stegun
// 26.2.17). Pi is deliberately the 15-digit value, not full-precision pi.
constexpr double Pi = 3.14159265358979;
constexpr double P = 0.2316419;
constexpr double B1 = 0.31938153;
constexpr double B2 = -0.356563782;
constexpr double B3 = 1.781477937;
constexpr double B4 = -1.821255978;
constexpr double B5 = 1.330274429;

constexpr double DaysPerYear = 365;
constexpr double YearFactor = 1 / DaysPerYear;
constexpr double PercentFactor = 0.01;

// The scaled inputs and d1, d2 of one evaluation.
struct Terms {
    double T;      // years to expiration
    double sigma;  // volatility as a fraction
    double r;      // interest rate as a fraction
    double d1;
    double d2;
};

Terms FormTerms(int code, double K, double S, double days, double q, double rate, double vol) {
    Terms t;
    // Scaling multiplies by a double reciprocal instead of dividing: 90 days become about 0.2466
    // years, a volatility of 20 becomes 0.2.
    t.T = (Extended(days) * YearFactor).ToDouble();
    t.sigma = (Extended(vol) * PercentFactor).ToDouble();
    t.r = (Extended(rate) * PercentFactor).ToDouble();
    // Checked before the logarithm, so an unknown code is reported ahead of a bad S / K. Past this
    // point, "not IndexModel" means FuturesModel.
    if (code != IndexModel && code != FuturesModel)
        throw Exception("Unknown model code " + std::to_string(code));

    const Extended L = Log((Extended(S) / K).ToDouble());
    // The yield q enters unscaled because it is already a fraction. The futures form has no r - q
    // term, so neither rate nor yield affects its d1.
    const Extended num =
        code == IndexModel
            ? Chain([](auto L, auto r, auto q, auto sigma, auto T) {
                  return L + (((r - q) + (sigma * sigma) * 0.5) * T);
              }, L, t.r, q, t.sigma, t.T)
            : Chain([](auto L, auto sigma, auto T) { return L + (((sigma * sigma) * 0.5) * T); },
                    L, t.sigma, t.T);
    // Zero days or zero volatility makes this divisor zero, which raises an error instead of
    // giving a price at expiry.
    t.d1 = (num / (Sqrt(t.T) * t.sigma)).ToDouble();
    // Starts from d1 as already rounded to double, not from the extended quotient.
    t.d2 = (Extended(t.d1) - Sqrt(t.T) * t.sigma).ToDouble();
    return t;
}

// exp(-x*T), the exponent rounded to double before exp.
Extended Discount(double x, double T) { return Exp((-Extended(x) * T).ToDouble()); }

}  // namespace

// Evaluates the upper half for |x| and mirrors it for negative x through N(-x) = 1 - N(x). At x =
// 0, t is 1, z about 0.39894 and s about 1.25331, so the result is about 0.5.
double CumulativeNormal(double x) {
    const double a = Fabs(x).ToDouble();
    const double t = (1 / Chain([](auto a) { return 1 + P * a; }, a)).ToDouble();
    const Extended c = 1 / Sqrt((2 * Extended(Pi)).ToDouble());
    const double exponent = Chain([](auto a) { return ((-a) * a) * 0.5; }, a).ToDouble();
    const Extended expOfExponent = Exp(exponent);
    // z = exp(...) * c; s, the polynomial in t term by term, each coefficient
    // multiplied by t once per power; e = 1 - z * s.
    const double e = Chain(
                         [](auto t, auto expOfExponent, auto c) {
                             const auto z = expOfExponent * c;
                             const auto s = B1 * t + B2 * t * t + B3 * t * t * t +
                                            B4 * t * t * t * t + B5 * t * t * t * t * t;
                             return 1 - z * s;
                         },
                         t, expOfExponent, c)
                         .ToDouble();
    if (Extended(x) >= 0) return e;
    return (1 - Extended(e)).ToDouble();
}

double CallPrice(int code, double strike, double underlying, double days, double yield,
                 double rate, double vol) {
    const Terms t = FormTerms(code, strike, underlying, days, yield, rate, vol);
    if (code == IndexModel) {
        const Extended A = Discount(yield, t.T) * underlying;
        const Extended B = CumulativeNormal(t.d1) * A;
        const Extended C = Discount(t.r, t.T) * strike;
        const Extended D = CumulativeNormal(t.d2) * C;
        return (B - D).ToDouble();
    }
    // One discount factor covers both legs, and yield is unused. With strike and futures price
    // 100, 365 days, rate 0 and volatility 20, d1 is 0.1, d2 is -0.1 and the call is about 7.97.
    const Extended E = Discount(t.r, t.T);
    const Extended P1 = CumulativeNormal(t.d1) * Extended(underlying);
    const Extended P2 = CumulativeNormal(t.d2) * Extended(strike);
    return ((P1 - P2) * E).ToDouble();
}

// Mirrors CallPrice with the legs swapped and d1 and d2 negated, so call minus put equals the
// discounted underlying minus the discounted strike, up to rounding.
double PutPrice(int code, double strike, double underlying, double days, double yield,
                double rate, double vol) {
    const Terms t = FormTerms(code, strike, underlying, days, yield, rate, vol);
    if (code == IndexModel) {
        const Extended A = Discount(t.r, t.T) * strike;
        const Extended B = CumulativeNormal(-t.d2) * A;
        const Extended C = Discount(yield, t.T) * underlying;
        const Extended D = CumulativeNormal(-t.d1) * C;
        return (B - D).ToDouble();
    }
    const Extended E = Discount(t.r, t.T);
    const Extended P1 = CumulativeNormal(-t.d2) * Extended(strike);
    const Extended P2 = CumulativeNormal(-t.d1) * Extended(underlying);
    return ((P1 - P2) * E).ToDouble();
}
