#include "sensitivity.h"

#include "platform/numeric/extended.h"
#include "pricing/pricing.h"

namespace {

constexpr double DeltaBump = 0.00001;
// The double next below 50000 (50000 - 2^-37), which is also the double
// nearest 1 / (2 * DeltaBump); used exactly, not rounded from a decimal.
constexpr double DeltaScale = 50000.0 - 0x1p-37;
constexpr double GammaBump = 0.0001;
// 1 / GammaBump squared: 1 / 0.0001^2 = 1e8. Change the two together.
constexpr double GammaScale = 1e8;
constexpr double ThetaStep = 1;
// Applied on both sides, so Vega is the price change over 0.01 of vol: 45 is priced at 45.005 and
// 44.995, with no scaling afterwards.
constexpr double VolatilityBump = 0.005;
constexpr double RateBump = 0.01;

static_assert(DeltaScale < 50000.0 && DeltaScale + 0x1p-37 == 50000.0);

// A moved argument: formed in extended precision, passed as a double.
double Moved(double value, double step) { return (Extended(value) + step).ToDouble(); }
double MovedDown(double value, double step) { return (Extended(value) - step).ToDouble(); }

}  // namespace

double Sensitivity(SensitivityKind kind, OptionKind option, int code, double strike,
                   double underlying, double days, double yield, double rate, double vol) {
    return Sensitivity(kind, option == OptionKind::Call ? CallPrice : PutPrice, code, strike,
                       underlying, days, yield, rate, vol);
}

double Sensitivity(SensitivityKind kind, PriceFunction price, int code, double strike,
                   double underlying, double days, double yield, double rate, double vol) {
    const double S = underlying;

    // Every evaluation below is made anew, also the price at the inputs as
    // passed (Gamma's centre term, the second terms of Theta and Rho) where
    // the caller has just computed it: each evaluation may show a maths box
    // and may fail at its own step, so the number and order of evaluations is
    // what the user sees, not an implementation detail to cache away.
    switch (kind) {
    case SensitivityKind::Delta: {
        const Extended a = price(code, strike, Moved(S, DeltaBump), days, yield, rate, vol);
        const Extended b = price(code, strike, MovedDown(S, DeltaBump), days, yield, rate, vol);
        return ((a - b) * DeltaScale).ToDouble();
    }
    case SensitivityKind::Gamma: {
        const Extended a = price(code, strike, Moved(S, GammaBump), days, yield, rate, vol);
        const Extended c = price(code, strike, S, days, yield, rate, vol);
        const Extended b = price(code, strike, MovedDown(S, GammaBump), days, yield, rate, vol);
        return (((a - 2 * c) + b) * GammaScale).ToDouble();
    }
    case SensitivityKind::Theta: {
        const Extended a = price(code, strike, S, MovedDown(days, ThetaStep), yield, rate, vol);
        const Extended b = price(code, strike, S, days, yield, rate, vol);
        return (a - b).ToDouble();
    }
    case SensitivityKind::Vega: {
        const Extended a = price(code, strike, S, days, yield, rate, Moved(vol, VolatilityBump));
        const Extended b =
            price(code, strike, S, days, yield, rate, MovedDown(vol, VolatilityBump));
        return (a - b).ToDouble();
    }
    case SensitivityKind::Rho: {
        const Extended a = price(code, strike, S, days, yield, Moved(rate, RateBump), vol);
        const Extended b = price(code, strike, S, days, yield, rate, vol);
        return (a - b).ToDouble();
    }
    }
    throw Exception("Unknown sensitivity");
}
