/*
 * Checks Exp, Log, Sqrt and Fabs for their values, their error reports and their effect on the
 * floating-point flags. A table of edge cases runs first through the public functions, whose
 * reports the fixture collects in reports, and then through the numeric_detail forms, which hand
 * the error kind to a callback. Both routes must give the same value and the same error. Errors
 * here are reported and the calculation goes on with the returned infinity or NaN; nothing is
 * thrown.
 */
#include "platform/numeric/mathfunctions.h"
#include "tests/common/math_reports.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using MathFunctions = RecordsMathReports;

struct MathCase {
    const char* name;
    Extended (*function)(double);
    double argument;
    long double expected;  // NaN: the result must be a NaN
    const char* report;    // nullptr: no report
};

// The fixture base already is a gtest Test, so parameters are added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class MathFunctionTable : public MathFunctions, public testing::WithParamInterface<MathCase> {};

TEST_P(MathFunctionTable, ReturnsAndReports) {
    const MathCase& c = GetParam();
    const long double r = c.function(c.argument).Value();
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(r)) << static_cast<double>(r);
    else
        EXPECT_EQ(r, c.expected);
    // Compares the whole list, so a duplicate or additional report fails as well.
    if (c.report)
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
    else
        EXPECT_TRUE(reports.empty());
}

// The largest double below the limit. Together with the limit itself it pins the overflow
// threshold of Exp to a single step.
const double BelowExpLimit = std::nextafter(709.7822265625, 0.0);

// Overflow of Exp is reported, but at the lower limit it silently gives 0. Log separates zero
// (SING, giving -infinity) from negative arguments (DOMAIN, giving NaN), and -0.0 counts as zero.
// Infinity is an overflow for Log but a normal argument for Sqrt.
INSTANTIATE_TEST_SUITE_P(
    Table, MathFunctionTable,
    testing::Values(
        MathCase{"exp_at_upper_limit", Exp, 709.7822265625, HUGE_VALL, "exp: OVERFLOW error"},
        MathCase{"exp_of_inf", Exp, Inf, HUGE_VALL, "exp: OVERFLOW error"},
        MathCase{"exp_below_upper_limit", Exp, BelowExpLimit, 0xf.fe022b497e4ede4p+1020L, nullptr},
        MathCase{"exp_at_lower_limit", Exp, -708.39599609375, 0, nullptr},
        MathCase{"exp_of_minus_inf", Exp, -Inf, 0, nullptr},
        MathCase{"exp_of_zero", Exp, 0, 1, nullptr}, MathCase{"exp_of_nan", Exp, NaN, NaN, nullptr},
        MathCase{"log_of_zero", Log, 0, -HUGE_VALL, "log: SING error"},
        MathCase{"log_of_minus_zero", Log, -0.0, -HUGE_VALL, "log: SING error"},
        MathCase{"log_of_negative", Log, -1, NaN, "log: DOMAIN error"},
        MathCase{"log_of_minus_inf", Log, -Inf, NaN, "log: DOMAIN error"},
        MathCase{"log_of_inf", Log, Inf, HUGE_VALL, "log: OVERFLOW error"},
        MathCase{"log_of_nan", Log, NaN, NaN, nullptr},
        MathCase{"sqrt_of_negative", Sqrt, -1e-300, NaN, "sqrt: DOMAIN error"},
        MathCase{"sqrt_of_minus_inf", Sqrt, -Inf, NaN, "sqrt: DOMAIN error"},
        MathCase{"sqrt_of_zero", Sqrt, 0, 0, nullptr},
        MathCase{"sqrt_of_minus_zero", Sqrt, -0.0, 0, nullptr},
        MathCase{"sqrt_of_inf", Sqrt, Inf, HUGE_VALL, nullptr},
        MathCase{"fabs_of_negative", Fabs, -3, 3, nullptr},
        MathCase{"fabs_of_minus_inf", Fabs, -Inf, HUGE_VALL, nullptr}),
    [](const testing::TestParamInfo<MathCase>& test) { return std::string(test.param.name); });

// The unreported form of a reporting function, with the kind it names.
long double Unreported(Extended (*function)(double), double x, std::string& kind) {
    // Runs only on an error, so kind keeps its old content otherwise; callers must pass an empty
    // string.
    const auto note = [&](const char* k) { kind = k; };
    if (function == Exp) return numeric_detail::Exp(x, note);
    if (function == Log) return numeric_detail::Log(x, note);
    // Every function other than Exp and Log ends up here, so Fabs must be filtered out beforehand.
    return numeric_detail::Sqrt(x, note);
}

// Rebuilds the full report text: Log with kind "SING" gives "log: SING error". An empty kind gives
// an empty string, which stands for no report.
std::string ReportOf(Extended (*function)(double), const std::string& kind) {
    if (kind.empty()) return "";
    return std::string(function == Exp   ? "exp"
                       : function == Log ? "log"
                                         : "sqrt") +
           ": " + kind + " error";
}

TEST_P(MathFunctionTable, UnreportedFormGivesTheSameValueAndNamesTheSameError) {
    const MathCase& c = GetParam();
    if (c.function == Fabs) return;
    std::string kind;
    const long double unreported = Unreported(c.function, c.argument, kind);
    // Must come before the public function is called, because that call may add a report of its
    // own.
    EXPECT_TRUE(reports.empty());
    const long double reported = c.function(c.argument).Value();
    // An 80-bit long double has 10 meaningful bytes and the rest is padding with arbitrary
    // content. Comparing bytes also matches identical NaNs and tells -0 from 0, which == cannot
    // do.
    EXPECT_EQ(std::memcmp(&unreported, &reported, 10), 0);
    EXPECT_EQ(ReportOf(c.function, kind), c.report ? c.report : "");
}

// The unreported forms call the C library's expl, logl and sqrtl, and an
// unchecked evaluation trusts the hardware's error flags around them.
TEST(MathFunctionFlags, TheLibraryNeitherClearsNorRaisesTheErrorFlags) {
    constexpr int ErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    const struct {
        Extended (*function)(double);
        // Only arguments without an error belong here, since the loop expects kind to stay empty.
        std::vector<double> arguments;
    } cases[] = {
        {Exp, {-708.3, -300, -1, -1e-300, -0.0, 0, 1e-20, 0.5, 1, 20, 700, BelowExpLimit}},
        {Log, {5e-324, 1e-300, 0.5, 1, 1 + 0x1p-52, 2, 1e300, 1.7976931348623157e308}},
        {Sqrt, {0, -0.0, 5e-324, 0.5, 2, 1e300, 1.7976931348623157e308, Inf}},
    };
    for (const auto& c : cases) {
        for (double x : c.arguments) {
            // Starting from 0 shows that the call raises none of the flags; starting with all
            // three set shows that it clears none.
            for (int before : {0, ErrorFlags}) {
                std::feclearexcept(FE_ALL_EXCEPT);
                std::feraiseexcept(before);
                std::string kind;
                volatile long double r = Unreported(c.function, x, kind);
                (void)r;
                EXPECT_TRUE(kind.empty()) << x;
                EXPECT_EQ(std::fetestexcept(ErrorFlags), before) << x;
            }
        }
    }
    // The last pass leaves all three error flags set, so they are cleared for the tests that
    // follow.
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST_F(MathFunctions, ResultsKeepTheExtendedPrecision) {
    const struct {
        Extended (*function)(double);
        double argument;
        long double exact;
    } cases[] = {{Exp, 1, 2.71828182845904523536L},
                 {Log, 3, 1.09861228866810969140L},
                 {Sqrt, 2, 1.41421356237309504880L}};
    for (const auto& c : cases) {
        const long double r = c.function(c.argument).Value();
        // A result that had passed through a double would equal its own rounding, so the
        // inequality proves that extra bits are present.
        EXPECT_NE(r, static_cast<long double>(static_cast<double>(r))) << c.argument;
        // The relative error is formed in long double before the cast. Its bound of 2e-19 is about
        // two long double epsilons and far below double precision.
        EXPECT_NEAR(static_cast<double>((r - c.exact) / c.exact), 0.0, 2e-19) << c.argument;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(MathFunctions, ReportsAndGoesOnWithTheValueReturned) {
    // The calculation continues after each report; the reports come in order.
    Extended r = Log(0);
    // Log(0) gave -infinity; Sqrt(-4) gives a NaN that survives the multiplication by 0 and turns
    // the sum into a NaN. Quiet NaN operands raise nothing, so the calculation reaches the third
    // report.
    r = r + Sqrt(-4) * 0;
    r = r + Exp(800);
    EXPECT_TRUE(std::isnan(r.Value()));
    EXPECT_EQ(reports, (std::vector<std::string>{"log: SING error", "sqrt: DOMAIN error",
                                                 "exp: OVERFLOW error"}));
}

TEST(MathFunctionReporter, DefaultWritesToStandardError) {
    // A null reporter selects the default one, which writes the message and a newline to standard
    // error.
    SetMathErrorReporter(nullptr);
    testing::internal::CaptureStderr();
    (void)Log(-1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "log: DOMAIN error\n");
}

}  // namespace
