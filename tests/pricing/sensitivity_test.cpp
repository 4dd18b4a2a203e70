/*
 * Checks the price differences that Sensitivity forms, both with the real model and with a
 * scripted price. Tests on the real model go through At and compare displayed text, errors and
 * maths reports when a moved argument reaches or crosses an edge. The scripted tests go through
 * Run, which empties the log and loads the answers; ScriptedPrice then records the arguments it
 * receives and replies in order. That shows the steps, the order of evaluations and the rounding
 * apart from the model.
 */
#include "app/sensitivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/numeric/conversions.h"
#include "platform/numeric/exceptions.h"
#include "pricing/pricing.h"
#include "tests/common/math_reports.h"

namespace {

using Sensitivities = RecordsMathReports;

// The form's defaults: strike and underlying 30, 90 days, no yield, rate 23,
// volatility 45.
double At(SensitivityKind kind, OptionKind option, int code = IndexModel, double K = 30,
          double S = 30, double days = 90, double q = 0, double rate = 23, double vol = 45) {
    return Sensitivity(kind, option, code, K, S, days, q, rate, vol);
}

// Comparing the grid's three-decimal text ties the tests to what is displayed and leaves smaller
// deviations unnoticed.
std::string Cell(double value) { return GridNumberText(value, '.'); }

using K = SensitivityKind;
using O = OptionKind;

TEST_F(Sensitivities, DefaultsOnTheIndexTab) {
    const struct {
        SensitivityKind kind;
        const char* call;
        const char* put;
    } expected[] = {{K::Delta, "0.643", "-0.357"},
                    {K::Gamma, "0.056", "0.056"},
                    {K::Theta, "-0.024", "-0.006"},
                    {K::Vega, "0.001", "0.001"},
                    {K::Rho, "0.000", "0.000"}};
    for (const auto& e : expected) {
        EXPECT_EQ(Cell(At(e.kind, O::Call)), e.call);
        EXPECT_EQ(Cell(At(e.kind, O::Put)), e.put);
    }
    // The text shows 0.000 for a small value of either sign, so the sign is checked on the number
    // itself.
    EXPECT_LT(At(K::Rho, O::Put), 0.0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Sensitivities, DefaultsOnTheFuturesTab) {
    const int F = FuturesModel;
    // Under the futures model the two deltas differ by the discount factor and not by 1: 0.514 +
    // 0.430 = 0.944, against exp(-0.23 * 90 / 365) = 0.945 before the rounding of the cells.
    EXPECT_EQ(Cell(At(K::Delta, O::Call, F)), "0.514");
    EXPECT_EQ(Cell(At(K::Delta, O::Put, F)), "-0.430");
    EXPECT_EQ(Cell(At(K::Gamma, O::Call, F)), "0.056");
    EXPECT_EQ(Cell(At(K::Gamma, O::Put, F)), "0.056");
    EXPECT_EQ(Cell(At(K::Theta, O::Call, F)), "-0.012");
    EXPECT_EQ(Cell(At(K::Vega, O::Call, F)), "0.001");
    EXPECT_EQ(Cell(At(K::Rho, O::Call, F)), "0.000");
    // At the money the rate enters the futures price only through discounting, so a higher rate
    // lowers it.
    EXPECT_LT(At(K::Rho, O::Call, F), 0.0);
    // At the money the futures call and put are equal at every day count,
    // volatility and rate.
    for (SensitivityKind kind : {K::Theta, K::Vega, K::Rho})
        EXPECT_EQ(At(kind, O::Call, F), At(kind, O::Put, F));
}

// A price function that records its arguments and answers from a script.
struct Evaluation {
    double S, days, rate, vol;
};
// ScriptedPrice is a plain function and cannot carry state, so its log and its answers are shared
// here and must be reset before a run.
std::vector<Evaluation> evaluations;
std::vector<double> answers;

double ScriptedPrice(int, double, double S, double days, double, double rate, double vol) {
    evaluations.push_back({S, days, rate, vol});
    // The evaluation just logged selects its answer: after the first the size is 1 and answer 0 is
    // returned. With more evaluations than answers, at() throws instead of reading past the end.
    return answers.at(evaluations.size() - 1);
}

class ScriptedSensitivity : public testing::Test {
protected:
    double Run(SensitivityKind kind, std::vector<double> script, double S = 30, double days = 90,
               double rate = 23, double vol = 45) {
        evaluations.clear();
        answers = std::move(script);
        return Sensitivity(kind, ScriptedPrice, IndexModel, 30, S, days, 0, rate, vol);
    }
};

TEST_F(ScriptedSensitivity, DeltaMultipliesByTheScaleBelowFiftyThousand) {
    EXPECT_EQ(Run(K::Delta, {1, 0}), 49999.99999999999);
    // Doubles between 32768 and 65536 are 2^-37 apart, so the expected value is the one directly
    // below 50000. A price difference of 1 brings out the scale itself.
    EXPECT_EQ(Run(K::Delta, {1, 0}), 50000.0 - 0x1p-37);
    EXPECT_NE(Run(K::Delta, {1, 0}), 50000.0);
}

TEST_F(ScriptedSensitivity, EvaluatesInOrderWithMovedArguments) {
    const double S = 30.5, days = 90, rate = 23, vol = 45;
    // The order is part of the contract because reports and errors appear as the prices are
    // evaluated. Delta, Gamma and Vega start with the raised argument, Theta with one day less and
    // Rho with the raised rate.
    const struct {
        SensitivityKind kind;
        std::vector<Evaluation> expected;
    } cases[] = {
        {K::Delta, {{30.50001, days, rate, vol}, {30.49999, days, rate, vol}}},
        {K::Gamma, {{30.5001, days, rate, vol}, {S, days, rate, vol}, {30.4999, days, rate, vol}}},
        {K::Theta, {{S, 89, rate, vol}, {S, days, rate, vol}}},
        {K::Vega, {{S, days, rate, 45.005}, {S, days, rate, 44.995}}},
        {K::Rho, {{S, days, 23.01, vol}, {S, days, rate, vol}}},
    };
    for (const auto& c : cases) {
        // Three answers are enough for Gamma; the other kinds use two and leave the last one
        // unread.
        Run(c.kind, {1, 2, 3}, S, days, rate, vol);
        // Stops the test on a mismatch, since the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(evaluations.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // The moved argument is formed in extended precision from the
            // double input and the double step, then rounded once.
            EXPECT_EQ(evaluations[i].S, c.expected[i].S) << i;
            EXPECT_EQ(evaluations[i].days, c.expected[i].days) << i;
            EXPECT_EQ(evaluations[i].rate, c.expected[i].rate) << i;
            EXPECT_EQ(evaluations[i].vol, c.expected[i].vol) << i;
        }
    }
}

TEST_F(ScriptedSensitivity, DifferencesStayExtendedUntilTheEnd) {
    // a - 2c + b formed in extended precision: in double arithmetic
    // (1 + 2^-52) - 2 would already lose the 2^-52.
    const double a = 1 + 0x1p-52, c = 1, b = 1;
    // The difference is 2^-52, and the factor 1e8 is 1 / 0.0001^2 for Gamma's step of 0.0001.
    EXPECT_EQ(Run(K::Gamma, {a, c, b}), 0x1p-52 * 1e8);
    // Theta is the plain difference, the price with one day less minus the current one: 3.25 - 1.5
    // = 1.75.
    EXPECT_EQ(Run(K::Theta, {3.25, 1.5}), 1.75);
    EXPECT_EQ(Run(K::Vega, {1e-30, 1}), 1e-30 - 1);
    // A difference of two infinite prices of the same sign is invalid.
    EXPECT_THROW(Run(K::Rho, {INFINITY, INFINITY}), EInvalidOp);
    // One infinite price is no error and passes through as an infinite result.
    EXPECT_EQ(Run(K::Rho, {INFINITY, 1}), INFINITY);
    // A finite result beyond the double range overflows when rounded.
    EXPECT_THROW(Run(K::Delta, {1e305, -1e305}), EOverflow);
}

TEST_F(Sensitivities, ExpirationTodayFailsOnlyAtTheta) {
    for (O option : {O::Call, O::Put}) {
        // Theta's first price has 1 - 1 = 0 days. At the money that leads to 0 / 0; with strike 31
        // in the next line the logarithm is not zero and the division by zero is reported as such.
        EXPECT_THROW(At(K::Theta, option, IndexModel, 30, 30, 1), EInvalidOp);
        EXPECT_THROW(At(K::Theta, option, IndexModel, 31, 30, 1), EZeroDivide);
        for (SensitivityKind kind : {K::Delta, K::Gamma, K::Vega, K::Rho})
            EXPECT_NO_THROW(At(kind, option, IndexModel, 30, 30, 1));
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Sensitivities, VolatilityOfOneBumpFailsAtVegaOnly) {
    // The lower volatility is 0.005 - 0.005 = 0. For -0.005 in the next line it is the raised one
    // that becomes zero.
    EXPECT_THROW(At(K::Vega, O::Call, IndexModel, 30, 30, 90, 0, 23, 0.005), EZeroDivide);
    EXPECT_THROW(At(K::Vega, O::Call, IndexModel, 30, 30, 90, 0, 23, -0.005), EZeroDivide);
    for (SensitivityKind kind : {K::Delta, K::Gamma, K::Theta, K::Rho})
        EXPECT_NO_THROW(At(kind, O::Call, IndexModel, 30, 30, 90, 0, 23, 0.005));
    // Between zero and the bump Vega's second evaluation has a negative
    // volatility, which is no failure.
    EXPECT_TRUE(std::isfinite(At(K::Vega, O::Put, IndexModel, 30, 30, 90, 0, 23, 0.001)));
}

TEST_F(Sensitivities, UnderlyingBetweenTheBumpsFailsAtGamma) {
    // This lies between the two steps: Delta goes down to 0.00004, still positive, while Gamma
    // goes down to -0.00005 and takes the logarithm of a negative ratio.
    const double S = 0.00005;
    EXPECT_TRUE(std::isfinite(At(K::Delta, O::Call, IndexModel, 30, S)));
    EXPECT_TRUE(reports.empty());
    EXPECT_THROW(At(K::Gamma, O::Call, IndexModel, 30, S), EInvalidOp);
    EXPECT_EQ(reports, Reports{"log: DOMAIN error"});
}

TEST_F(Sensitivities, UnderlyingAtABumpPricesAtZero) {
    // The underlying equals the step, so the lower price is taken at exactly zero. That is
    // reported but still gives a price, and no error follows.
    At(K::Delta, O::Call, IndexModel, 30, 0.00001);
    EXPECT_EQ(reports, Reports{"log: SING error"});
    reports.clear();
    At(K::Gamma, O::Put, IndexModel, 30, 0.0001);
    EXPECT_EQ(reports, Reports{"log: SING error"});
}

TEST_F(Sensitivities, ZeroUnderlying) {
    const Reports twice{"log: SING error", "log: SING error"};
    // These three kinds do not move the underlying, so both of their prices are taken at zero and
    // report once each.
    for (SensitivityKind kind : {K::Theta, K::Vega, K::Rho}) {
        reports.clear();
        EXPECT_TRUE(std::isfinite(At(kind, O::Call, IndexModel, 30, 0)));
        EXPECT_EQ(reports, twice);
    }
    // Also with the expiration today: -inf / 0 is -inf, no error.
    reports.clear();
    EXPECT_NO_THROW(At(K::Theta, O::Put, IndexModel, 30, 0, 1));
    EXPECT_EQ(reports, twice);

    reports.clear();
    // The raised price is at 0.00001 and reports nothing; the lowered one at -0.00001 reports and
    // then fails.
    EXPECT_THROW(At(K::Delta, O::Call, IndexModel, 30, 0), EInvalidOp);
    EXPECT_EQ(reports, Reports{"log: DOMAIN error"});
    reports.clear();
    EXPECT_THROW(At(K::Gamma, O::Call, IndexModel, 30, 0), EInvalidOp);
    // The first entry comes from Gamma's middle price at zero, the second from the lowered one at
    // -0.0001, so the list also confirms the order of evaluation.
    EXPECT_EQ(reports, (Reports{"log: SING error", "log: DOMAIN error"}));
}

}  // namespace
