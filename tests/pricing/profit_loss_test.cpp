// The profit-and-loss points of the two price cells, against values worked
// out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/profit_loss.h"
#include "platform/numeric/exceptions.h"
#include "pricing/pricing.h"
#include "tests/common/math_reports.h"

namespace {

constexpr double kTwo52 = 4503599627370496.0;  // 2^52

ProfitLossTerms Terms(OptionKind option, double premium, int multiplier, int commission) {
    ProfitLossTerms t{};
    t.option = option;
    t.premium = premium;
    t.code = IndexModel;
    t.strike = 30;
    t.yield = 0;
    t.rate = 23;
    t.vol = 45;
    t.milestoneDays = 90;
    t.multiplier = multiplier;
    t.commission = commission;
    return t;
}

// A price function that answers a fixed price and records its arguments.
struct PriceCall {
    int code;
    double strike, underlying, days, yield, rate, vol;
    bool operator==(const PriceCall&) const = default;
};
std::vector<PriceCall> calls;
double fixedPrice = 0;
double FixedPrice(int code, double strike, double underlying, double days, double yield,
                  double rate, double vol) {
    calls.push_back({code, strike, underlying, days, yield, rate, vol});
    return fixedPrice;
}

struct ProfitLossTest : RecordsMathReports {
    void SetUp() override {
        RecordsMathReports::SetUp();
        calls.clear();
    }
};

TEST_F(ProfitLossTest, ExpirationValuesByHand) {
    // Premium 2.5, strike 30, 100 dollars a point, commission 5.
    const struct {
        OptionKind option;
        double x;
        double longValue, shortValue;
    } cases[] = {
        {OptionKind::Call, 35, 245, -255},  // (5 - 2.5) * 100 - 5 and its short side
        {OptionKind::Call, 31, -155, 145},  // (1 - 2.5) * 100 - 5
        {OptionKind::Call, 30, -255, 245},  // at the strike: the flat part, -2.5 * 100 - 5
        {OptionKind::Call, 0, -255, 245},  {OptionKind::Put, 25, 245, -255},
        {OptionKind::Put, 30, -255, 245},  {OptionKind::Put, 35, -255, 245},
        {OptionKind::Put, 0, 2745, -2755},  // (30 - 2.5) * 100 - 5
    };
    for (const auto& c : cases) {
        const ExpirationProfit p = ProfitAtExpiration(Terms(c.option, 2.5, 100, 5), c.x);
        EXPECT_EQ(p.longPosition, c.longValue) << c.x;
        EXPECT_EQ(p.shortPosition, c.shortValue) << c.x;
    }
}

TEST_F(ProfitLossTest, MultiplierAndCommissionApplyToEveryCurve) {
    fixedPrice = 4;
    // Multiplier 0: every curve is -commission; commission on the short
    // curves too, never added.
    const ProfitLossTerms none = Terms(OptionKind::Call, 2.5, 0, 7);
    EXPECT_EQ(ProfitAtExpiration(none, 40).longPosition, -7);
    EXPECT_EQ(ProfitAtExpiration(none, 40).shortPosition, -7);
    EXPECT_EQ(LongProfitAtMilestone(none, FixedPrice, 40), -7);
    EXPECT_EQ(ShortProfitAtMilestone(none, FixedPrice, 40), -7);
    // (4 - 2.5) * -3 - 7 and (2.5 - 4) * -3 - 7.
    const ProfitLossTerms negative = Terms(OptionKind::Put, 2.5, -3, 7);
    EXPECT_EQ(LongProfitAtMilestone(negative, FixedPrice, 40), -11.5);
    EXPECT_EQ(ShortProfitAtMilestone(negative, FixedPrice, 40), -2.5);
}

TEST_F(ProfitLossTest, MilestoneValuesPriceAtTheChartedPriceWithTheMilestoneDays) {
    ProfitLossTerms t = Terms(OptionKind::Call, 2.5, 100, 5);
    t.code = FuturesModel;
    t.yield = 0.25;
    t.milestoneDays = -12;
    fixedPrice = 4;
    EXPECT_EQ(LongProfitAtMilestone(t, FixedPrice, 17), 145);    // (4 - 2.5) * 100 - 5
    EXPECT_EQ(ShortProfitAtMilestone(t, FixedPrice, 17), -155);  // (2.5 - 4) * 100 - 5
    const PriceCall expected{FuturesModel, 30, 17, -12, 0.25, 23, 45};
    EXPECT_EQ(calls, (std::vector<PriceCall>{expected, expected}));
}

// Where a profit is rounded decides the last bits: the profit per point at
// expiration is stored as a double before the multiplier, the milestone
// difference is not.
TEST_F(ProfitLossTest, RoundingOfEachValue) {
    const ProfitLossTerms t = Terms(OptionKind::Call, 0.375, 5, 0);
    const double x = kTwo52 + 30;  // x - K = 2^52
    // L = 2^52 - 0.375 is stored as 2^52 - 0.5; 5 L = 5 * 2^52 - 2.5 rounds
    // to 5 * 2^52 - 4 (doubles there are 4 apart).
    const ExpirationProfit p = ProfitAtExpiration(t, x);
    EXPECT_EQ(p.longPosition, 5 * kTwo52 - 4);
    EXPECT_EQ(p.shortPosition, -(5 * kTwo52 - 4));
    // (2^52 - 0.375) * 5 = 5 * 2^52 - 1.875 in one rounding is 5 * 2^52.
    fixedPrice = kTwo52;
    EXPECT_EQ(LongProfitAtMilestone(t, FixedPrice, x), 5 * kTwo52);
    EXPECT_EQ(ShortProfitAtMilestone(t, FixedPrice, x), -5 * kTwo52);
}

TEST_F(ProfitLossTest, TheRealModelAtTheEnteredPriceIsThePremium) {
    // The form's defaults: the milestone valuation at the entered price and
    // days is the premium itself, so both milestone curves are -commission.
    for (const OptionKind option : {OptionKind::Call, OptionKind::Put}) {
        const double premium = option == OptionKind::Call
                                   ? CallPrice(IndexModel, 30, 30, 90, 0, 23, 45)
                                   : PutPrice(IndexModel, 30, 30, 90, 0, 23, 45);
        const ProfitLossTerms t = Terms(option, premium, 1, 3);
        EXPECT_EQ(LongProfitAtMilestone(t, 30), -3);
        EXPECT_EQ(ShortProfitAtMilestone(t, 30), -3);
    }
}

TEST_F(ProfitLossTest, OverflowAndFailingEvaluationsPassToTheCaller) {
    const ProfitLossTerms big = Terms(OptionKind::Call, 0, 2, 0);
    EXPECT_THROW(ProfitAtExpiration(big, 1.7e308), EOverflow);
    // A negative charted price: the model's log reports, then N's sign test
    // fails; at 0 each of the two evaluations shows its own box.
    const ProfitLossTerms t = Terms(OptionKind::Put, 1, 1, 0);
    EXPECT_THROW(LongProfitAtMilestone(t, -1), EInvalidOp);
    EXPECT_THROW(ShortProfitAtMilestone(t, -1), EInvalidOp);
    EXPECT_EQ(reports, (Reports{"log: DOMAIN error", "log: DOMAIN error"}));
    reports.clear();
    LongProfitAtMilestone(t, 0);
    ShortProfitAtMilestone(t, 0);
    EXPECT_EQ(reports, (Reports{"log: SING error", "log: SING error"}));
}

}  // namespace
