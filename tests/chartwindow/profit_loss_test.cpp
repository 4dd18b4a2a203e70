// The two price cells: profit and loss of a long and a short position, at
// expiration and with the milestone days left, in dollars.

#include <QLineEdit>

#include <cmath>

#include "platform/numeric/extended.h"
#include "pricing/pricing.h"
#include "tests/support/main_window.h"

namespace {

struct Curves {
    std::vector<double> longAtExpiration, shortAtExpiration, longAtMilestone, shortAtMilestone;
};

// The option of the form's defaults (index options, strike and underlying
// 30, rate 23, 90 days, no yield) at a volatility.
double Price(bool call, double underlying, double vol = 45) {
    return call ? CallPrice(2, 30, underlying, 90, 0, 23, vol)
                : PutPrice(2, 30, underlying, 90, 0, 23, vol);
}

// The four curves of that option, written out from their definitions.
Curves Expected(bool call, int multiplier, int commission, int from, int to, double vol = 45) {
    const double K = 30;
    const double premium = Price(call, 30, vol);
    const Extended M = multiplier;
    const Extended C = commission;
    Curves curves;
    for (int i = from; i <= to; ++i) {
        const double x = i;
        const bool inTheMoney = call ? x >= K : x <= K;
        const double payoff = call ? x - K : K - x;  // exact for whole numbers
        const double L = inTheMoney ? (Extended(payoff) - premium).ToDouble() : -premium;
        const double model = Price(call, x, vol);
        curves.longAtExpiration.push_back((M * L - C).ToDouble());
        curves.shortAtExpiration.push_back((M * -L - C).ToDouble());
        curves.longAtMilestone.push_back(((Extended(model) - premium) * M - C).ToDouble());
        curves.shortAtMilestone.push_back(((Extended(premium) - model) * M - C).ToDouble());
    }
    return curves;
}

}  // namespace

TEST_F(ChartWindowTest, PriceCellsChartProfitAndLossInDollars) {
    const struct {
        const char* multiplier;  // as typed into Edit7
        const char* commission;  // as held by the hidden Edit11
        int M, C;
    } cases[] = {
        {"1", "0", 1, 0}, {"7.9", "0", 7, 0},     {"-2.7", "0", -2, 0}, {"100", "0", 100, 0},
        {"1", "3", 1, 3}, {"10", "-4.5", 10, -4}, {"0", "5", 0, 5},     {"0", "0", 0, 0},
    };
    for (const auto& c : cases) {
        form->Edit7->setText(c.multiplier);
        form->Edit11->setText(c.commission);
        for (const bool call : {true, false}) {
            SCOPED_TRACE(testing::Message() << (call ? "call" : "put") << ", multiplier "
                                            << c.multiplier << ", commission " << c.commission);
            Select(call ? 1 : 2, 1);
            ASSERT_TRUE(Boxes().empty());
            const Curves expected = Expected(call, c.M, c.C, 16, 43);
            EXPECT_EQ(Values(0), expected.longAtExpiration);
            EXPECT_EQ(Values(1), expected.shortAtExpiration);
            EXPECT_EQ(Values(2), expected.longAtMilestone);
            EXPECT_EQ(Values(3), expected.shortAtMilestone);

            const int atStrike = 30 - 16;
            const double premium = Price(call, 30);
            // No step at the strike: the long point there is the flat part's.
            EXPECT_EQ(Values(0)[atStrike], (Extended(c.M) * -premium - c.C).ToDouble());
            EXPECT_EQ(Values(1)[atStrike], (Extended(c.M) * premium - c.C).ToDouble());
            // At the entered price with the milestone equal to the days left,
            // the model price is the premium itself.
            EXPECT_EQ(Values(2)[atStrike], -c.C);
            EXPECT_EQ(Values(3)[atStrike], -c.C);
            for (int i = 0; i < 28; ++i) {
                if (c.C == 0) {
                    EXPECT_EQ(Values(1)[i], -Values(0)[i]) << "at " << 16 + i;
                    EXPECT_EQ(Values(3)[i], -Values(2)[i]) << "at " << 16 + i;
                }
                if (c.M == 0) {
                    for (int s = 0; s < 4; ++s) EXPECT_EQ(Values(s)[i], -c.C);
                }
                // In the money the long curve moves by the multiplier per unit.
                const int x = 16 + i;
                if (i > 0 && (call ? x > 30 : x <= 30)) {
                    EXPECT_NEAR(Values(0)[i] - Values(0)[i - 1], call ? c.M : -c.M, 1e-9);
                }
                if (i > 0 && (call ? x <= 30 : x > 30)) {
                    EXPECT_EQ(Values(0)[i], Values(0)[i - 1]);
                }
            }
        }
    }
}

// The three truncated inputs are read in extended precision and truncated
// from that value: texts that a double would round up to the next whole
// number chart as the whole number below.
TEST_F(ChartWindowTest, TruncatedInputsAreTruncatedFromTheExtendedValue) {
    using Field = QLineEdit* Ui_TForm1::*;
    const struct {
        const char* name;
        Field field;
        const char* restore;
    } inputs[] = {
        {"milestone days", &Ui_TForm1::Edit12, "90"},
        {"commission", &Ui_TForm1::Edit11, "0"},
        {"multiplier", &Ui_TForm1::Edit7, "1"},
    };
    const struct {
        const char* text;
        const char* whole;  // the same input as a whole number
    } texts[] = {
        {"2.99999999999999999", "2"},
        {"-2.99999999999999999", "-2"},
        {"2147483647.9999999999", "2147483647"},
    };
    for (const auto& input : inputs) {
        for (const auto& t : texts) {
            for (const Cell& cell : {Cell(1, 1), Cell(2, 1)}) {
                SCOPED_TRACE(testing::Message() << input.name << " \"" << t.text << "\", cell "
                                                << cell.first << "," << cell.second);
                boxes.Clear();
                (form->*input.field)->setText(t.whole);
                Select(cell.first, cell.second);
                const ChartState whole = State();
                const std::vector<SeenBox> wholeBoxes = Boxes();
                (form->*input.field)->setText(t.text);
                Select(3 - cell.first, cell.second);  // another chart between the two
                boxes.Clear();
                Select(cell.first, cell.second);
                EXPECT_EQ(State(), whole);
                EXPECT_EQ(Boxes(), wholeBoxes);
                if (wholeBoxes.empty()) {
                    EXPECT_EQ(Current(), cell);
                }
            }
            (form->*input.field)->setText(input.restore);
        }
    }
    // The multiplier 2, written out.
    form->Edit7->setText("2.99999999999999999");
    Select(1, 1);
    EXPECT_EQ(Values(0), Expected(true, 2, 0, 16, 43).longAtExpiration);
}

// The milestone curves are valued with the truncated hidden day count, not
// with the days until expiration.
TEST_F(ChartWindowTest, MilestoneCurvesUseTheMilestoneDays) {
    form->Edit12->setText("45.9");
    Select(2, 1);
    ASSERT_TRUE(Boxes().empty());
    const double premium = PutPrice(2, 30, 30, 90, 0, 23, 45);
    for (int i = 0; i < 28; ++i) {
        const double model = PutPrice(2, 30, 16.0 + i, 45, 0, 23, 45);
        EXPECT_EQ(Values(2)[i], (Extended(model) - premium).ToDouble());
        EXPECT_EQ(Values(3)[i], (Extended(premium) - model).ToDouble());
    }
}

// The model price at x = 0 shows its logarithm box at each of its two
// evaluations there; a price below zero fails after the expiration points.
TEST_F(ChartWindowTest, PriceCurvesAtAndBelowZero) {
    form->Edit3->setText("100");
    Select(1, 1);
    ASSERT_EQ(Series(0)->Count(), 61);
    EXPECT_EQ(Boxes().size(), 2u);
    const Curves expected = Expected(true, 1, 0, 0, 60, 100);  // shows its own boxes
    EXPECT_EQ(Values(0), expected.longAtExpiration);
    EXPECT_EQ(Values(1), expected.shortAtExpiration);
    EXPECT_EQ(Values(2), expected.longAtMilestone);
    EXPECT_EQ(Values(3), expected.shortAtMilestone);

    form->Edit3->setText("150");
    Select(1, 1);
    const double premium = Price(true, 30, 150);
    EXPECT_EQ(Values(0), std::vector<double>{-premium});
    EXPECT_EQ(Values(1), std::vector<double>{premium});
    EXPECT_EQ(Series(2)->Count(), 0);
    EXPECT_EQ(Series(3)->Count(), 0);
}
