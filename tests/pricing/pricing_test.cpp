/*
 * Pins the two option prices and the cumulative normal under them to known values, exact
 * identities, maths reports and raised errors. Tests change fields of a default option and pass it
 * through the small Call and Put helpers, or call the price functions directly where the arguments
 * themselves matter. The fixture collects report texts in a list that grows over a test, so a test
 * that prices several times must clear it or expect the sum. Expected values that are compared
 * exactly repeat the model's own steps of extended arithmetic and rounding. A table at the end
 * covers failing inputs, where the order of reports before an error counts too.
 */
#include "pricing/pricing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/numeric/exceptions.h"
#include "tests/common/math_reports.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

using Pricing = RecordsMathReports;

// The form's default option: strike and underlying 30, 90 days, no yield,
// rate 23 %, volatility 45 %.
struct Inputs {
    int code = IndexModel;
    // The table rows and braced lists below rely on this order when they fill fields by position.
    double K = 30, S = 30, days = 90, q = 0, rate = 23, vol = 45;
};
double Call(const Inputs& i) { return CallPrice(i.code, i.K, i.S, i.days, i.q, i.rate, i.vol); }
double Put(const Inputs& i) { return PutPrice(i.code, i.K, i.S, i.days, i.q, i.rate, i.vol); }

TEST_F(Pricing, CumulativeNormalAtZeroIsALittleAboveOneHalf) {
    const double n0 = CumulativeNormal(0.0);
    // Negative zero has to go with zero. A choice by sign bit instead of by comparison would send
    // it to the lower branch, about 1e-9 below.
    EXPECT_EQ(n0, CumulativeNormal(-0.0));
    EXPECT_GT(n0 - 0.5, 5.2e-10);
    EXPECT_LT(n0 - 0.5, 5.3e-10);
    // Just below zero N steps down by about 1e-9 to 1 - N(|x|).
    const double tiny = 1e-300;
    // The step is twice the excess at zero: with N(0) = 0.5 + 5.25e-10, the value just below is
    // 0.5 - 5.25e-10, and the two are 1.05e-9 apart.
    EXPECT_EQ(CumulativeNormal(-tiny), 1 - CumulativeNormal(tiny));
    EXPECT_NEAR(n0 - CumulativeNormal(-tiny), 1.05e-9, 0.01e-9);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Pricing, CumulativeNormalIsSymmetricExactlyAwayFromZero) {
    // Zero is left out because both of its signs give the same value, whose double is slightly
    // more than 1. The list runs from the smallest double to far beyond the point where N reaches
    // 1.
    for (double x : {5e-324, 1e-300, 1e-9, 0.1, 0.5, 1.0, 1.959963984540054, 3.0, 6.5, 8.2, 8.3,
                     40.0, 1e100}) {
        const double up = CumulativeNormal(x), down = CumulativeNormal(-x);
        // Exact equality holds because the lower value is formed as 1 - N(|x|), and that
        // subtraction has no rounding error for an N between 0.5 and 1.
        EXPECT_EQ(up + down, 1.0) << x;
        // N of a negative argument is a whole multiple of 2^-53.
        EXPECT_EQ(std::ldexp(down, 53), std::trunc(std::ldexp(down, 53))) << x;
    }
}

TEST_F(Pricing, CumulativeNormalSaturatesNearEightPointTwoNine) {
    // From here on the tail is under about 2^-54, half the distance between 1 and the double below
    // it, so the result rounds to 1 and the mirrored one is 1 - 1 = 0.
    EXPECT_EQ(CumulativeNormal(8.2937), 1.0);
    EXPECT_LT(CumulativeNormal(8.2936), 1.0);
    EXPECT_EQ(CumulativeNormal(-8.2937), 0.0);
    EXPECT_GT(CumulativeNormal(-8.2936), 0.0);
    // Infinity is no overflow: an overflow arises when finite operands give a result beyond the
    // range, while an infinite operand passes through and the exponential becomes 0.
    EXPECT_EQ(CumulativeNormal(Inf), 1.0);
    EXPECT_EQ(CumulativeNormal(-Inf), 0.0);
    // Half the square is about 1.786e308 and just fits below the largest double, 1.798e308. The
    // 1.9e154 of the next test gives 1.805e308 and does not.
    EXPECT_EQ(CumulativeNormal(1.89e154), 1.0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Pricing, CumulativeNormalOfAHugeArgumentOverflowsInItsExponent) {
    EXPECT_THROW(CumulativeNormal(1.9e154), EOverflow);
    EXPECT_THROW(CumulativeNormal(-1.9e154), EOverflow);
    EXPECT_THROW(CumulativeNormal(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
}

TEST_F(Pricing, DefaultOptionPrices) {
    Inputs index;
    // The two values fit put-call parity: 30 - 30 * exp(-0.23 * 90 / 365) = 1.6540 = 3.5050 -
    // 1.8510.
    EXPECT_NEAR(Call(index), 3.5050, 5e-5);
    EXPECT_NEAR(Put(index), 1.8510, 5e-5);
    Inputs futures;
    futures.code = FuturesModel;
    // At the money the futures call and put are worth the same.
    EXPECT_NEAR(Call(futures), 2.5217, 5e-5);
    EXPECT_EQ(Call(futures), Put(futures));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Pricing, AYearOf365DaysIsOneExactly) {
    // With S = 0 the put is K * exp(-r * T): T = 1 and T = 2 exactly.
    const double r = 0.23;  // 23 * 0.01, rounded to double
    // The expected value takes exp in extended precision and rounds once, after multiplying by the
    // strike. Rounding exp to double first could change the last bit and break the exact
    // comparison.
    for (int code : {IndexModel, FuturesModel}) {
        EXPECT_EQ(PutPrice(code, 30, 0, 365, 0, 23, 45),
                  static_cast<double>(30 * std::exp(static_cast<long double>(-r))));
        EXPECT_EQ(PutPrice(code, 30, 0, 730, 0, 23, 45),
                  static_cast<double>(30 * std::exp(static_cast<long double>(-2 * r))));
    }
}

TEST_F(Pricing, ScalesByMultiplyingNotDividing) {
    // 90 * (1/365) and 90 / 365 differ in the last bit: with S = 0 the put
    // is K * exp(-r * T) and shows which T was used.
    const double T = 90 * (1.0 / 365);
    // Guards the premise: if both ways gave the same T, the comparison below could not tell them
    // apart.
    ASSERT_NE(T, 90.0 / 365);
    // The product is formed in extended precision and rounded to double before exp sees it;
    // leaving out that rounding could give another last bit.
    const double exponent = static_cast<double>(-static_cast<long double>(0.23) * T);
    EXPECT_EQ(PutPrice(FuturesModel, 30, 0, 90, 0, 23, 45),
              static_cast<double>(30 * std::exp(static_cast<long double>(exponent))));
}

TEST_F(Pricing, FuturesIgnoreTheDividendYield) {
    Inputs base;
    base.code = FuturesModel;
    base.S = 32;
    // Yields of this size would drive exp to 0 or to overflow if they entered the futures price at
    // all, so equal results show that they do not.
    for (double q : {0.05, -3.0, 1e10, -1e300}) {
        Inputs i = base;
        i.q = q;
        EXPECT_EQ(Call(i), Call(base)) << q;
        EXPECT_EQ(Put(i), Put(base)) << q;
    }
    // Under the index model the yield is a plain fraction: 0.05 is 5 %.
    Inputs index, withYield;
    withYield.q = 0.05;
    EXPECT_LT(Call(withYield), Call(index));
}

// A negative volatility flips the signs of d1 and d2. S*N(d1) - K*exp(-r*T)*N(d2) then becomes
// S*N(-d1) - K*exp(-r*T)*N(-d2), which is the put's formula with its sign reversed.
TEST_F(Pricing, NegativeVolatilityTurnsTheCallIntoMinusThePut) {
    for (int code : {IndexModel, FuturesModel}) {
        for (const Inputs& base :
             {Inputs{}, Inputs{0, 25, 31, 40, 0.02, 5, 20}, Inputs{0, 100, 80, 365, 0.01, 3, 70}}) {
            Inputs i = base, negative = base;
            // This must overwrite the 0 in the braced rows, which is no valid model code and would
            // raise an error.
            i.code = negative.code = code;
            negative.vol = -base.vol;
            EXPECT_EQ(Call(negative), -Put(i));
            EXPECT_EQ(Put(negative), -Call(i));
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Pricing, ZeroUnderlyingGivesOneSingularityReportPerPrice) {
    for (int code : {IndexModel, FuturesModel}) {
        reports.clear();
        Inputs i;
        i.code = code;
        i.S = 0;
        // log(0) is reported and gives minus infinity, and the evaluation goes on: N is 0 at both
        // arguments, so the call is worth 0 and the put below is the discounted strike.
        EXPECT_EQ(Call(i), 0.0);
        EXPECT_EQ(reports, Reports{"log: SING error"});
        const double exponent =
            static_cast<double>(-static_cast<long double>(0.23) * (90 * (1.0 / 365)));
        EXPECT_EQ(Put(i), static_cast<double>(30 * std::exp(static_cast<long double>(exponent))));
        // The list was not cleared after the call, so the second entry is the put's.
        EXPECT_EQ(reports, (Reports{"log: SING error", "log: SING error"}));
    }
}

TEST_F(Pricing, BothNegativeIsNoFailure) {
    Inputs i;
    // The ratio is -30 / -30 = 1, so the logarithm never sees a negative number.
    i.S = i.K = -30;
    EXPECT_TRUE(std::isfinite(Call(i)));
    EXPECT_TRUE(std::isfinite(Put(i)));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Pricing, FarAboveZeroRatesDropTheirTermSilently) {
    Inputs i;
    i.rate = 1e6;  // exp(-r*T) is below exp's lower limit: 0, no report
    // r * T is 10000 * 90 / 365, about 2466. The discounted strike vanishes and N of the large
    // positive d1 is 1, which leaves the underlying, 30.
    EXPECT_EQ(Call(i), 30.0);
    EXPECT_EQ(Put(i), 0.0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Pricing, FarBelowZeroRateGivesAnInfinitePut) {
    Inputs i;
    i.rate = -1e6;
    // The put multiplies the infinite factor by N = 1 and stays infinite. The call has N = 0
    // there, and 0 times infinity is an error, as the table below expects.
    EXPECT_EQ(Put(i), Inf);
    EXPECT_EQ(reports, Reports{"exp: OVERFLOW error"});
}

TEST_F(Pricing, UnknownModelCodeIsAnError) {
    for (int code : {0, 1, 4}) {
        try {
            CallPrice(code, 30, 30, 90, 0, 23, 45);
            // Reached only if the price did not throw.
            ADD_FAILURE() << code;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(code)), std::string::npos);
        }
    }
}

// What arises for inputs that fail, in order: the reports and the error.
enum class Error { None, ZeroDivide, Invalid, Overflow };

struct FailureCase {
    const char* name;
    // True prices the call, false the put.
    bool call;
    Inputs inputs;
    Reports reports;
    Error error;
};

class PricingFailures : public Pricing, public testing::WithParamInterface<FailureCase> {};

TEST_P(PricingFailures, ReportsThenRaises) {
    const FailureCase& c = GetParam();
    Error error = Error::None;
    try {
        // The price itself is dropped. An exception outside the three caught types leaves the test
        // body and fails the test.
        c.call ? Call(c.inputs) : Put(c.inputs);
    } catch (const EZeroDivide&) {
        error = Error::ZeroDivide;
    } catch (const EInvalidOp&) {
        error = Error::Invalid;
    } catch (const EOverflow&) {
        error = Error::Overflow;
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(reports, c.reports);
}

const Reports None;
const Reports Domain{"log: DOMAIN error"};
// A negative time is reported for two square roots before the error is raised, so a price that
// took the root once would no longer match.
const Reports SqrtTwice{"sqrt: DOMAIN error", "sqrt: DOMAIN error"};
const Reports ExpOverflow{"exp: OVERFLOW error"};

// Takes a plain function pointer, so the lambdas may not capture anything. They set fields by name
// and leave the other defaults alone.
Inputs With(void (*change)(Inputs&)) {
    Inputs i;
    change(i);
    return i;
}

// Division decides between two errors: a nonzero number over zero is ZeroDivide, zero over zero is
// Invalid. With no days left, strike 31 gives log(30/31) / 0 and strike 30 gives 0 / 0. In the
// last row exp(2000 * 90 / 365) is about 1.5e214 and still fits; only its product with 1e100 goes
// beyond the range.
INSTANTIATE_TEST_SUITE_P(
    Table, PricingFailures,
    testing::Values(
        FailureCase{"zero_strike", true, With([](Inputs& i) { i.K = 0; }), None, Error::ZeroDivide},
        FailureCase{"zero_strike_and_underlying", false, With([](Inputs& i) { i.K = 0, i.S = 0; }),
                    None, Error::Invalid},
        FailureCase{"negative_strike", true, With([](Inputs& i) { i.K = -30; }), Domain,
                    Error::Invalid},
        FailureCase{"negative_underlying_futures", false,
                    With([](Inputs& i) { i.S = -30, i.code = FuturesModel; }), Domain,
                    Error::Invalid},
        FailureCase{"zero_days", true, With([](Inputs& i) { i.days = 0, i.K = 31; }), None,
                    Error::ZeroDivide},
        FailureCase{"zero_days_at_the_money", true, With([](Inputs& i) { i.days = 0; }), None,
                    Error::Invalid},
        FailureCase{"negative_days", true, With([](Inputs& i) { i.days = -1; }), SqrtTwice,
                    Error::Invalid},
        FailureCase{"negative_days_put", false, With([](Inputs& i) { i.days = -5; }), SqrtTwice,
                    Error::Invalid},
        FailureCase{"zero_vol", true, With([](Inputs& i) { i.vol = 0; }), None, Error::ZeroDivide},
        FailureCase{"zero_vol_futures_at_the_money", true,
                    With([](Inputs& i) { i.vol = 0, i.code = FuturesModel; }), None,
                    Error::Invalid},
        FailureCase{"zero_vol_rate_equals_yield", false,
                    With([](Inputs& i) { i.vol = 0, i.rate = 5, i.q = 0.05; }), None,
                    Error::Invalid},
        FailureCase{"zero_vol_no_rate_no_yield", true,
                    With([](Inputs& i) { i.vol = 0, i.rate = 0; }), None, Error::Invalid},
        FailureCase{"negative_vol", true, With([](Inputs& i) { i.vol = -45; }), None, Error::None},
        FailureCase{"rate_far_below_zero_call", true, With([](Inputs& i) { i.rate = -1e6; }),
                    ExpOverflow, Error::Invalid},
        FailureCase{"rate_far_below_zero_futures", true,
                    With([](Inputs& i) { i.rate = -1e6, i.code = FuturesModel; }), ExpOverflow,
                    Error::None},
        FailureCase{"yield_far_below_zero_put", false, With([](Inputs& i) { i.q = -1e4; }),
                    ExpOverflow, Error::Invalid},
        FailureCase{"ratio_beyond_double", true, With([](Inputs& i) { i.S = 1e308, i.K = 1e-10; }),
                    None, Error::Overflow},
        FailureCase{"d1_beyond_double", true, With([](Inputs& i) { i.S = 60, i.vol = 1e-320; }),
                    None, Error::Overflow},
        FailureCase{"exponent_in_n_beyond_double", true, With([](Inputs& i) { i.vol = 1e200; }),
                    None, Error::Overflow},
        FailureCase{"result_beyond_double", true,
                    With([](Inputs& i) { i.S = 1e100, i.K = 1e100, i.q = -2000, i.rate = 0; }),
                    None, Error::Overflow}),
    [](const testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

}  // namespace
