#include "pricing.h"

#include <string>

#include "paths.h"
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

// The formulas below are written once, for two arithmetics with the same
// operations on the same values (see UncheckedOrChecked).

// Extended: every failure raises its error where it arises; the maths
// functions report.
struct CheckedArithmetic {
    using Number = Extended;
    template <class F, class... Args>
    static Extended Chain(F f, Args... args) {
        return ::Chain(f, args...);
    }
    static double Round(Extended x) { return x.ToDouble(); }
    static Extended Fabs(double x) { return ::Fabs(x); }
    static Extended Exp(double x) { return ::Exp(x); }
    static Extended Log(double x) { return ::Log(x); }
    static Extended Sqrt(double x) { return ::Sqrt(x); }
    static bool NotNegative(double x) { return Extended(x) >= 0; }
    [[noreturn]] static void UnknownCode(int code) {
        throw Exception("Unknown model code " + std::to_string(code));
    }
};

// Plain long double: nothing is checked, reported or raised; what the
// checked arithmetic would report or raise outside the hardware's flags is
// noted.
struct UncheckedArithmetic {
    using Number = long double;
    bool& noted;

    template <class F, class... Args>
    static long double Chain(F f, Args... args) {
        return f(static_cast<long double>(args)...);
    }
    static double Round(long double x) { return static_cast<double>(x); }
    static long double Fabs(double x) { return std::fabs(x); }
    auto Note() const {
        return [this](const char*) { noted = true; };
    }
    long double Exp(double x) const { return numeric_detail::Exp(x, Note()); }
    long double Log(double x) const { return numeric_detail::Log(x, Note()); }
    long double Sqrt(double x) const { return numeric_detail::Sqrt(x, Note()); }
    // Whatever instruction the compiler picks for the comparison, one with a
    // NaN is noted here.
    bool NotNegative(double x) const {
        if (std::isnan(x)) [[unlikely]]
            noted = true;
        return x >= 0;
    }
    void UnknownCode(int) const { noted = true; }
};

// The chains of additions, subtractions and multiplications of the formulas,
// generic over the two arithmetics.
constexpr auto TDenominator = [](auto a) { return 1 + P * a; };
constexpr auto NormalExponent = [](auto a) { return ((-a) * a) * 0.5; };
// z = exp(...) * c; s, the polynomial in t term by term, each coefficient
// multiplied by t once per power; e = 1 - z * s.
constexpr auto NormalComplement = [](auto t, auto expOfExponent, auto c) {
    const auto z = expOfExponent * c;
    const auto s =
        B1 * t + B2 * t * t + B3 * t * t * t + B4 * t * t * t * t + B5 * t * t * t * t * t;
    return 1 - z * s;
};
constexpr auto IndexNumerator = [](auto L, auto r, auto q, auto sigma, auto T) {
    return L + (((r - q) + (sigma * sigma) * 0.5) * T);
};
constexpr auto FuturesNumerator = [](auto L, auto sigma, auto T) {
    return L + (((sigma * sigma) * 0.5) * T);
};

template <class M>
double Normal(const M& m, double x) {
    using X = typename M::Number;
    const double a = m.Round(m.Fabs(x));
    const double t = m.Round(1 / m.Chain(TDenominator, a));
    const X c = 1 / m.Sqrt(m.Round(2 * X(Pi)));
    const double exponent = m.Round(m.Chain(NormalExponent, a));
    const X expOfExponent = m.Exp(exponent);
    const double e = m.Round(m.Chain(NormalComplement, t, expOfExponent, c));
    if (m.NotNegative(x)) return e;
    return m.Round(1 - X(e));
}

// The scaled inputs and d1, d2 of one evaluation.
struct Terms {
    double T;      // years to expiration
    double sigma;  // volatility as a fraction
    double r;      // interest rate as a fraction
    double d1;
    double d2;
};

template <class M>
Terms FormTerms(const M& m, int code, double K, double S, double days, double q, double rate,
                double vol) {
    using X = typename M::Number;
    Terms t;
    t.T = m.Round(X(days) * YearFactor);
    t.sigma = m.Round(X(vol) * PercentFactor);
    t.r = m.Round(X(rate) * PercentFactor);
    if (code != IndexModel && code != FuturesModel) [[unlikely]]
        m.UnknownCode(code);

    const X L = m.Log(m.Round(X(S) / K));
    const X num = code == IndexModel ? m.Chain(IndexNumerator, L, t.r, q, t.sigma, t.T)
                                     : m.Chain(FuturesNumerator, L, t.sigma, t.T);
    t.d1 = m.Round(num / (m.Sqrt(t.T) * t.sigma));
    t.d2 = m.Round(X(t.d1) - m.Sqrt(t.T) * t.sigma);
    return t;
}

// exp(-x*T), the exponent rounded to double before exp.
template <class M>
typename M::Number Discount(const M& m, double x, double T) {
    using X = typename M::Number;
    return m.Exp(m.Round(-X(x) * T));
}

// One of the two terms of a price: N(d) times amount, discounted under
// IndexModel by exp(-rate*T).
struct Leg {
    double rate;
    double amount;
    double d;
};

// The price, first minus second; the call and the put differ in their legs.
// Under FuturesModel the difference is discounted by exp(-r*T) as a whole.
template <class M>
double Price(const M& m, int code, const Terms& t, Leg first, Leg second) {
    using X = typename M::Number;
    if (code == IndexModel) {
        const X A = Discount(m, first.rate, t.T) * first.amount;
        const X B = Normal(m, first.d) * A;
        const X C = Discount(m, second.rate, t.T) * second.amount;
        const X D = Normal(m, second.d) * C;
        return m.Round(B - D);
    }
    const X E = Discount(m, t.r, t.T);
    const X P1 = X(Normal(m, first.d)) * X(first.amount);
    const X P2 = X(Normal(m, second.d)) * X(second.amount);
    return m.Round((P1 - P2) * E);
}

template <class M>
double Call(const M& m, int code, double strike, double underlying, double days, double yield,
            double rate, double vol) {
    const Terms t = FormTerms(m, code, strike, underlying, days, yield, rate, vol);
    return Price(m, code, t, {yield, underlying, t.d1}, {t.r, strike, t.d2});
}

template <class M>
double Put(const M& m, int code, double strike, double underlying, double days, double yield,
           double rate, double vol) {
    const Terms t = FormTerms(m, code, strike, underlying, days, yield, rate, vol);
    return Price(m, code, t, {t.r, strike, -t.d2}, {yield, underlying, -t.d1});
}

}  // namespace

double CumulativeNormal(double x) { return Normal(CheckedArithmetic{}, x); }

namespace checked {
double CallPrice(int code, double strike, double underlying, double days, double yield, double rate,
                 double vol) {
    return Call(CheckedArithmetic{}, code, strike, underlying, days, yield, rate, vol);
}
double PutPrice(int code, double strike, double underlying, double days, double yield, double rate,
                double vol) {
    return Put(CheckedArithmetic{}, code, strike, underlying, days, yield, rate, vol);
}
}  // namespace checked

namespace unchecked {
double CallPrice(bool& noted, int code, double strike, double underlying, double days, double yield,
                 double rate, double vol) {
    return Call(UncheckedArithmetic{noted}, code, strike, underlying, days, yield, rate, vol);
}
double PutPrice(bool& noted, int code, double strike, double underlying, double days, double yield,
                double rate, double vol) {
    return Put(UncheckedArithmetic{noted}, code, strike, underlying, days, yield, rate, vol);
}
}  // namespace unchecked

double CallPrice(int code, double strike, double underlying, double days, double yield, double rate,
                 double vol) {
    return UncheckedOrChecked(
        [&](bool& noted) {
            return unchecked::CallPrice(noted, code, strike, underlying, days, yield, rate, vol);
        },
        [=] { return checked::CallPrice(code, strike, underlying, days, yield, rate, vol); });
}

double PutPrice(int code, double strike, double underlying, double days, double yield, double rate,
                double vol) {
    return UncheckedOrChecked(
        [&](bool& noted) {
            return unchecked::PutPrice(noted, code, strike, underlying, days, yield, rate, vol);
        },
        [=] { return checked::PutPrice(code, strike, underlying, days, yield, rate, vol); });
}
