// CallPrice and PutPrice against their checked evaluation alone, and the
// unchecked evaluation that they try first: results bit for bit, the maths
// reports one for one and the error at the same point.
#include "pricing/paths.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/sensitivity.h"
#include "platform/numeric/exceptions.h"
#include "pricing/pricing.h"
#include "tests/common/math_reports.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Inexact and underflow are left out on purpose of the test: ordinary rounding raises the first in
// almost any price, so counting it would refuse nearly every unchecked result.
constexpr int ErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The field order is the argument order of the price functions, and the tests fill the fields by
// position, so a reordering would change the meaning of the rows below without an error. Trailing
// fields that are left out keep these defaults: {I, 30, 0} sets only the model, K and S and leaves
// 90 days, rate 23 and vol 45.
struct Inputs {
    int code = IndexModel;
    double K = 30, S = 30, days = 90, q = 0, rate = 23, vol = 45;
};

std::ostream& operator<<(std::ostream& out, const Inputs& i) {
    return out << "code " << i.code << ", K " << i.K << ", S " << i.S << ", days " << i.days
               << ", q " << i.q << ", rate " << i.rate << ", vol " << i.vol;
}

// What came of one evaluation: its result's bits or the error, and the
// reports shown before.
struct Outcome {
    std::string error;  // empty: a result
    // Comparing bits as an integer tells 0.0 from -0.0 and lets two NaNs with the same bits count
    // as equal, where comparing doubles would do the opposite. It stays 0 after an error, so
    // failed outcomes are compared by message and reports.
    std::uint64_t bits = 0;
    Reports reports;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    if (o.error.empty()) {
        // The hex form shows a difference in the last bits that the default six digits hide. The
        // switch back to decimal keeps later integers in the same message readable.
        double value;
        std::memcpy(&value, &o.bits, sizeof value);
        out << value << " (0x" << std::hex << o.bits << std::dec << ")";
    } else {
        out << o.error;
    }
    for (const auto& report : o.reports) out << ", " << report;
    return out;
}

class Paths : public RecordsMathReports {
protected:
    // Clearing the reports first makes an outcome hold what its own evaluation showed and nothing
    // from an earlier one. Only errors derived from Exception become part of the outcome; another
    // exception leaves the helper and fails the test.
    template <class Evaluate>
    Outcome OutcomeOf(Evaluate evaluate) {
        reports.clear();
        Outcome o;
        try {
            const double value = evaluate();
            std::memcpy(&o.bits, &value, sizeof value);
        } catch (const Exception& e) {
            o.error = e.what();
        }
        // Copied after the try block, so that reports shown before an error are kept along with
        // it.
        o.reports = reports;
        return o;
    }

    Outcome OutcomeOf(PriceFunction price, const Inputs& i) {
        return OutcomeOf([&] { return price(i.code, i.K, i.S, i.days, i.q, i.rate, i.vol); });
    }

    using Unchecked = double (*)(bool&, int, double, double, double, double, double, double);

    // Checks one option at one set of inputs; returns whether the unchecked
    // evaluation was taken.
    bool Compare(PriceFunction price, PriceFunction checkedPrice, Unchecked uncheckedPrice,
                 const Inputs& i) {
        // The reference is taken first and the flags are cleared after it. Flags that it left set
        // would otherwise be present when the price under test starts, and could decide which
        // evaluation that price uses.
        const Outcome checked = OutcomeOf(checkedPrice, i);
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(OutcomeOf(price, i), checked) << i;

        // The unchecked evaluation alone: nothing reported, nothing raised.
        std::feclearexcept(FE_ALL_EXCEPT);
        // Passed by reference, this is one of three signs that the unchecked result must not be
        // used; the others are an error flag and a NaN result.
        bool noted = false;
        const Outcome unchecked = OutcomeOf(
            [&] { return uncheckedPrice(noted, i.code, i.K, i.S, i.days, i.q, i.rate, i.vol); });
        // Read directly after the evaluation, since the comparisons and printing below could raise
        // flags of their own.
        const bool flagged = std::fetestexcept(ErrorFlags) != 0;
        std::feclearexcept(FE_ALL_EXCEPT);
        // The unchecked evaluation may neither throw nor report: trouble has to show in the note,
        // the flags or the value. A throw would also leave the bits at 0, which would then read as
        // a price of 0.0.
        EXPECT_TRUE(unchecked.error.empty() && unchecked.reports.empty()) << i;
        double value;
        std::memcpy(&value, &unchecked.bits, sizeof value);
        // A NaN has to be tested separately because quiet NaNs pass through arithmetic without
        // raising the invalid flag.
        const bool taken = !noted && !flagged && !std::isnan(value);
        if (taken) {
            EXPECT_EQ(unchecked, checked) << i;
        }
        // And it is refused only where the checked evaluation fails,
        // reports or gives a NaN.
        if (checked.error.empty() && checked.reports.empty() && !std::isnan(value)) {
            EXPECT_TRUE(taken) << i;
        }
        // The route is returned and not judged here, so that the table can expect it case by case
        // and the random test can count it.
        return taken;
    }

    // Both options; returns whether both took the unchecked evaluation.
    bool CompareBoth(const Inputs& i) {
        // Both comparisons run before their results are combined. Written as one && expression, a
        // refused call would skip the put altogether.
        const bool call = Compare(CallPrice, checked::CallPrice, unchecked::CallPrice, i);
        const bool put = Compare(PutPrice, checked::PutPrice, unchecked::PutPrice, i);
        return call && put;
    }
};

struct PathCase {
    const char* name;
    Inputs inputs;
    // False means that at least one of the two prices refuses the unchecked evaluation; the other
    // may still take it.
    bool unchecked;  // both prices take the unchecked evaluation
};

// googletest finds this by argument lookup and prints the case name in a failure message in place
// of the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class PathTable : public Paths, public testing::WithParamInterface<PathCase> {};

TEST_P(PathTable, BothPathsAgree) {
    const PathCase& c = GetParam();
    // The agreement of results is checked inside CompareBoth. This line pins the route as well, so
    // a price that fell back to the checked evaluation without need would fail although its value
    // was right.
    EXPECT_EQ(CompareBoth(c.inputs), c.unchecked);
}

constexpr int I = IndexModel, F = FuturesModel;

// Neighbouring rows mark limits. 1e-7 / 1e300 = 1e-307 is still a normal double and stays
// unchecked, while 1e-300 / 1e300 = 1e-600 becomes 0 and is refused; 1e308 / 1e-10 = 1e318 is too
// large. Two negative prices give a positive ratio and are accepted. A NaN yield is accepted under
// the futures model, which does not use it. The names become test names, so they must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PathTable,
    testing::Values(PathCase{"defaults", {}, true}, PathCase{"defaults_futures", {F}, true},
                    PathCase{"out_of_the_money", {I, 25, 31, 40, 0.02, 5, 20}, true},
                    PathCase{"long_dated", {F, 100, 80, 3650, 0.01, 3, 70}, true},
                    PathCase{"negative_vol", {I, 30, 30, 90, 0, 23, -45}, true},
                    PathCase{"both_negative", {I, -30, -30, 90, 0, 23, 45}, true},
                    PathCase{"saturated_normal", {I, 1, 1e6, 90, 0, 23, 45}, true},
                    PathCase{"rate_far_above_zero", {I, 30, 30, 90, 0, 1e6, 45}, true},
                    PathCase{"tiny_ratio_no_underflow", {I, 1e300, 1e-7, 90, 0, 23, 45}, true},
                    PathCase{"zero_strike", {I, 0, 30}, false},
                    PathCase{"zero_strike_and_underlying", {F, 0, 0}, false},
                    PathCase{"zero_underlying", {I, 30, 0}, false},
                    PathCase{"zero_underlying_futures", {F, 30, 0}, false},
                    PathCase{"ratio_underflows_to_zero", {I, 1e300, 1e-300}, false},
                    PathCase{"negative_strike", {I, -30, 30}, false},
                    PathCase{"infinite_underlying", {I, 30, Inf}, false},
                    PathCase{"zero_days", {I, 31, 30, 0}, false},
                    PathCase{"zero_days_at_the_money", {I, 30, 30, 0}, false},
                    PathCase{"negative_days", {F, 30, 30, -1}, false},
                    PathCase{"zero_vol", {I, 30, 31, 90, 0, 23, 0}, false},
                    PathCase{"zero_vol_rate_equals_yield", {I, 30, 30, 90, 0.05, 5, 0}, false},
                    PathCase{"rate_far_below_zero", {I, 30, 30, 90, 0, -1e6, 45}, false},
                    PathCase{"rate_far_below_zero_futures", {F, 30, 30, 90, 0, -1e6, 45}, false},
                    PathCase{"yield_far_below_zero", {I, 30, 30, 90, -1e4, 23, 45}, false},
                    PathCase{"ratio_beyond_double", {I, 1e-10, 1e308}, false},
                    PathCase{"d1_beyond_double", {I, 30, 60, 90, 0, 23, 1e-320}, false},
                    PathCase{"exponent_in_n_beyond_double", {I, 30, 30, 90, 0, 23, 1e200}, false},
                    PathCase{"result_beyond_double", {I, 1e100, 1e100, 90, -2000, 0, 45}, false},
                    PathCase{"huge_days", {I, 30, 30, 1e308, 0, 23, 45}, true},
                    PathCase{"nan_underlying", {I, 30, NaN}, false},
                    PathCase{"nan_strike", {F, NaN, 30}, false},
                    PathCase{"nan_days", {I, 30, 30, NaN}, false},
                    PathCase{"nan_yield", {I, 30, 30, 90, NaN}, false},
                    PathCase{"nan_yield_futures", {F, 30, 30, 90, NaN}, true},
                    PathCase{"nan_rate", {F, 30, 30, 90, 0, NaN}, false},
                    PathCase{"nan_vol", {I, 30, 30, 90, 0, 23, NaN}, false},
                    PathCase{"unknown_code", {4}, false},
                    PathCase{"unknown_code_nan_days", {1, 30, 30, NaN}, false}),
    [](const testing::TestParamInfo<PathCase>& test) { return std::string(test.param.name); });

// A few thousand inputs from a fixed seed: ordinary options, extreme
// magnitudes of either sign, zeros, infinities and NaNs, for both models.
class Sampler {
public:
    // The engine's sequence for a seed is fixed by the C++ standard, but that of
    // uniform_real_distribution is not, so the inputs repeat with one standard library and may
    // differ with another.
    explicit Sampler(std::uint64_t seed) : random_(seed) {}

    // The draws share one engine, so their order is part of the sequence: an added or moved draw
    // changes all inputs after it.
    Inputs Next() {
        Inputs i;
        i.code = Chance(0.5) ? IndexModel : FuturesModel;
        i.K = Value(1, 200);
        i.S = Value(1, 200);
        i.days = Value(-5, 1000);
        // The yield is a fraction while rate and vol are in percent, hence the much narrower
        // range.
        i.q = Value(-0.05, 0.2);
        i.rate = Value(-20, 60);
        i.vol = Value(0, 150);
        return i;
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

    // Mostly an ordinary value in [low, high); otherwise one of the edges.
    double Value(double low, double high) {
        // 85 % of the values are ordinary, about 6 % come from the special list and about 9 % have
        // an arbitrary magnitude.
        if (Chance(0.85)) return std::uniform_real_distribution<double>(low, high)(random_);
        // 5e-324 is the smallest positive double and 1e-320 is subnormal too, so they reach the
        // bottom of the range; -0.0 tests the sign of zero.
        static const double special[] = {0, -0.0, 1, -1, Inf, -Inf, NaN, 5e-324, 1e-320, -1e-300};
        if (Chance(0.4)) return special[random_() % std::size(special)];
        // Any magnitude, either sign.
        const double mantissa = std::uniform_real_distribution<double>(1, 10)(random_);
        // The remainder 0 to 629 gives exponents from -322 to 307. With a mantissa below 10 the
        // result stays under 1e308 and is finite, and the lowest exponents give subnormals. The
        // cast comes before the subtraction, which would wrap around in unsigned arithmetic.
        const int exponent = static_cast<int>(random_() % 630) - 322;
        return (Chance(0.5) ? -1 : 1) * mantissa * std::pow(10.0, exponent);
    }

    std::mt19937_64 random_;
};

TEST_F(Paths, PseudoRandomInputsAgree) {
    Sampler sampler(20261231);
    int unchecked = 0;
    constexpr int Count = 4000;
    // Adding the bool counts the inputs where both prices were unchecked. All six numbers are
    // ordinary in about 0.85^6 = 38 % of the samples, well above the tenth required below.
    for (int n = 0; n < Count; ++n) unchecked += CompareBoth(sampler.Next());
    // Most ordinary inputs take the unchecked evaluation.
    EXPECT_GT(unchecked, Count / 10);
}

TEST_F(Paths, ErrorFlagsLeftSetGiveTheCheckedOutcomeAndAreCleared) {
    for (const Inputs& i : {Inputs{}, Inputs{F}, Inputs{I, 30, 0}, Inputs{I, 0, 30}}) {
        for (int flag : {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW}) {
            const Outcome checked = OutcomeOf(checked::CallPrice, i);
            std::feclearexcept(FE_ALL_EXCEPT);
            // One flag at a time, raised after the reference outcome is taken and the others are
            // cleared, so that a failure points to this flag.
            std::feraiseexcept(flag);
            EXPECT_EQ(OutcomeOf(CallPrice, i), checked) << i;
            // The price must not hand a flag on, whether it was there before or came from its own
            // evaluation: the next price would find it set.
            EXPECT_EQ(std::fetestexcept(ErrorFlags), 0) << i;
        }
    }
}

TEST_F(Paths, InexactAndUnderflowFlagsKeepTheUncheckedEvaluation) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
    bool noted = false;
    const Inputs i;
    // The result is dropped, as only the note and the error flags count here: flags left by
    // earlier rounding or underflow must not look like a failure.
    unchecked::PutPrice(noted, i.code, i.K, i.S, i.days, i.q, i.rate, i.vol);
    EXPECT_FALSE(noted);
    EXPECT_EQ(std::fetestexcept(ErrorFlags), 0);
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The sensitivities of the fast prices against those of the checked ones,
// with the same extended differences.
TEST_F(Paths, SensitivitiesAgree) {
    Sampler sampler(7);
    // The fixed inputs put a moved argument on or past an edge. With S = 0.00005 Gamma's lower
    // price falls below zero, with 1 day Theta prices at 0 days, and with vol 0.005 Vega's lower
    // price has no volatility.
    std::vector<Inputs> inputs = {Inputs{},
                                  Inputs{F},
                                  Inputs{I, 30, 0},
                                  Inputs{I, 30, 0.00005},
                                  Inputs{I, 30, 30, 1},
                                  Inputs{I, 30, 30, 90, 0, 23, 0.005},
                                  Inputs{I, 30, 30, 90, 0, -1e6, 45}};
    // With the seven fixed inputs this makes 307, each run for five kinds and two options: 3070
    // pairs.
    for (int n = 0; n < 300; ++n) inputs.push_back(sampler.Next());
    for (const Inputs& i : inputs) {
        for (auto kind : {SensitivityKind::Delta, SensitivityKind::Gamma, SensitivityKind::Theta,
                          SensitivityKind::Vega, SensitivityKind::Rho}) {
            for (auto option : {OptionKind::Call, OptionKind::Put}) {
                const PriceFunction checkedPrice =
                    option == OptionKind::Call ? checked::CallPrice : checked::PutPrice;
                // One overload picks the price by option kind, the other is given the checked
                // price directly. The two arguments may be evaluated in either order, which does
                // no harm because OutcomeOf clears the reports at its start and copies them at its
                // end.
                EXPECT_EQ(OutcomeOf([&] {
                              return Sensitivity(kind, option, i.code, i.K, i.S, i.days, i.q,
                                                 i.rate, i.vol);
                          }),
                          OutcomeOf([&] {
                              return Sensitivity(kind, checkedPrice, i.code, i.K, i.S, i.days, i.q,
                                                 i.rate, i.vol);
                          }))
                    << i << ", kind " << static_cast<int>(kind);
            }
        }
    }
}

}  // namespace
