/*
 * Tests long double arithmetic that throws on floating-point errors, and the faster paths that
 * must agree with it. One table of operations drives two tests: the first runs each row through
 * Extended and classifies the exception, the second runs it in plain long double and reads the
 * hardware flags. That match between flags and exceptions is what the UncheckedOrChecked tests
 * build on, where a flagged plain evaluation is repeated in checked form. The flags are sticky and
 * shared by all code on the thread, so tests that read them clear them first.
 */
#include "platform/numeric/extended.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <climits>
#include <functional>
#include <limits>
#include <string>

namespace {

constexpr long double Inf = std::numeric_limits<long double>::infinity();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

// Infinities and NaNs enter through here without raising, so an exception in a test comes from the
// operation under test.
Extended X(long double v) { return Extended::FromLongDouble(v); }

enum class Outcome { Value, ZeroDivide, Invalid, Overflow };

// Runs an operation and names what came of it.
Outcome OutcomeOf(const std::function<Extended()>& op, long double* value = nullptr) {
    try {
        const Extended r = op();
        // Written only when the operation succeeds; after an exception the caller's variable keeps
        // its initial value.
        if (value) *value = r.Value();
        return Outcome::Value;
    } catch (const EZeroDivide&) {
        return Outcome::ZeroDivide;
    } catch (const EInvalidOp&) {
        return Outcome::Invalid;
    } catch (const EOverflow&) {
        return Outcome::Overflow;
    }
}

struct OperationCase {
    const char* name;
    char op;
    long double a, b;
    Outcome outcome;
    long double value;  // checked when the outcome is a value (NaN: result must be NaN)
};

// Two test bodies use this suite, so each new row must hold for both the checked and the plain
// operation.
class ExtendedOperations : public testing::TestWithParam<OperationCase> {};

TEST_P(ExtendedOperations, RaisesExactlyTheFloatingPointErrors) {
    const OperationCase& c = GetParam();
    long double value = 0;
    const Outcome outcome = OutcomeOf(
        [&] {
            // Any character other than '+', '-' and '*' means division.
            switch (c.op) {
            case '+':
                return X(c.a) + X(c.b);
            case '-':
                return X(c.a) - X(c.b);
            case '*':
                return X(c.a) * X(c.b);
            default:
                return X(c.a) / X(c.b);
            }
        },
        &value);
    ASSERT_EQ(outcome, c.outcome);
    // After an expected error there is no result to compare, and the row's value is only a
    // placeholder.
    if (outcome != Outcome::Value) return;
    // A NaN is unequal even to itself, so EXPECT_EQ could not confirm it.
    if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(value));
    else
        EXPECT_EQ(value, c.value);
}

// Only a finite nonzero dividend over zero is ZeroDivide: 0/0 is Invalid and -Inf/0 is simply
// -Inf. A quiet NaN operand passes through every operator without an error. DBL_MAX * 1e10 is
// about 1.8e318, which long double still holds, while LDBL_MIN squared underflows to 0 and counts
// as a value. The names become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtendedOperations,
    testing::Values(
        OperationCase{"one_by_zero", '/', 1, 0, Outcome::ZeroDivide, 0},
        OperationCase{"minus_one_by_minus_zero", '/', -1, -0.0L, Outcome::ZeroDivide, 0},
        OperationCase{"tiny_by_zero", '/', LDBL_TRUE_MIN, 0, Outcome::ZeroDivide, 0},
        OperationCase{"zero_by_zero", '/', 0, 0, Outcome::Invalid, 0},
        OperationCase{"inf_by_inf", '/', Inf, -Inf, Outcome::Invalid, 0},
        OperationCase{"inf_minus_inf", '-', Inf, Inf, Outcome::Invalid, 0},
        OperationCase{"inf_plus_minus_inf", '+', Inf, -Inf, Outcome::Invalid, 0},
        OperationCase{"zero_times_inf", '*', 0, Inf, Outcome::Invalid, 0},
        OperationCase{"inf_by_zero_is_inf", '/', -Inf, 0, Outcome::Value, -Inf},
        OperationCase{"inf_plus_finite", '+', Inf, 1, Outcome::Value, Inf},
        OperationCase{"inf_times_finite", '*', -Inf, 2, Outcome::Value, -Inf},
        OperationCase{"finite_by_inf", '/', 1, Inf, Outcome::Value, 0},
        OperationCase{"nan_plus_one", '+', NaN, 1, Outcome::Value, NaN},
        OperationCase{"nan_by_zero", '/', NaN, 0, Outcome::Value, NaN},
        OperationCase{"nan_times_inf", '*', NaN, Inf, Outcome::Value, NaN},
        OperationCase{"max_times_two", '*', LDBL_MAX, 2, Outcome::Overflow, 0},
        OperationCase{"max_plus_max", '+', LDBL_MAX, LDBL_MAX, Outcome::Overflow, 0},
        OperationCase{"max_by_half", '/', LDBL_MAX, 0.5, Outcome::Overflow, 0},
        OperationCase{"beyond_double_is_fine", '*', DBL_MAX, 1e10, Outcome::Value,
                      static_cast<long double>(DBL_MAX) * 1e10L},
        OperationCase{"underflow_is_silent", '*', LDBL_MIN, LDBL_MIN, Outcome::Value, 0},
        OperationCase{"inexact_is_silent", '/', 1, 3, Outcome::Value, 1.0L / 3}),
    [](const testing::TestParamInfo<OperationCase>& test) { return std::string(test.param.name); });

TEST(Extended, KeepsTheExtendedMantissa) {
    // 2^-60 is lost in double arithmetic but kept in 80-bit arithmetic.
    const Extended sum = Extended(1.0) + 0x1p-60;
    // 1 + 2^-60 needs 61 significant bits, which fit the 64-bit mantissa, so subtracting 1 gives
    // back exactly 2^-60.
    EXPECT_EQ((sum - 1.0).Value(), 0x1p-60L);
    // Doubles just above 1 are 2^-52 apart, so the small term is far below half a step and rounds
    // away.
    EXPECT_EQ(sum.ToDouble(), 1.0);
}

TEST(Extended, EveryComparisonWithANaNIsInvalid) {
    const Extended nan = X(NaN);
    const Extended one = 1;
    // Equality is included on purpose: plain C++ would quietly give false for nan == nan and true
    // for one != nan, but here both must throw.
    const std::function<bool()> comparisons[] = {
        [&] { return nan < one; },  [&] { return nan <= one; }, [&] { return one > nan; },
        [&] { return nan >= one; }, [&] { return nan == nan; }, [&] { return one != nan; },
    };
    for (const auto& compare : comparisons) EXPECT_THROW(compare(), EInvalidOp);
    // Negative zero equals positive zero, so this holds.
    EXPECT_TRUE(X(-0.0L) >= 0);
    // Infinities are ordered like other values; only a NaN makes a comparison invalid.
    EXPECT_TRUE(X(-Inf) < X(Inf));
}

TEST(Extended, RoundingToDoubleOverflowsOnlyForFiniteValuesBeyondTheRange) {
    // Twice DBL_MAX is finite in long double, so the error arises in the conversion and not in the
    // multiplication.
    EXPECT_THROW(X(static_cast<long double>(DBL_MAX) * 2).ToDouble(), EOverflow);
    EXPECT_THROW(X(-1e309L).ToDouble(), EOverflow);
    // Just above DBL_MAX but rounding to it (less than half an ulp above).
    EXPECT_EQ(X(static_cast<long double>(DBL_MAX) * (1 + 0x1p-60L)).ToDouble(), DBL_MAX);
    // An infinity was not produced by the rounding, so it converts without an error, as does a
    // NaN.
    EXPECT_EQ(X(Inf).ToDouble(), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(X(NaN).ToDouble()));
    EXPECT_EQ(X(1e-400L).ToDouble(), 0.0);  // underflow is silent
    EXPECT_EQ(X(0.1L).ToDouble(), 0.1);     // round to nearest
}

TEST(Extended, TruncTowardZeroWithin32Bits) {
    EXPECT_EQ(Trunc(X(2.7L)), 2);
    EXPECT_EQ(Trunc(X(-2.7L)), -2);
    EXPECT_EQ(Trunc(X(-0.5L)), 0);
    // The range applies to the truncated value: 2147483647.9 becomes 2147483647 and fits, while
    // 2147483648.0 is the first value that does not. On the negative side everything above
    // -2147483649 is still accepted.
    EXPECT_EQ(Trunc(X(2147483647.9L)), INT_MAX);
    EXPECT_EQ(Trunc(X(-2147483648.9L)), INT_MIN);
    EXPECT_THROW(Trunc(X(2147483648.0L)), EInvalidOp);
    EXPECT_THROW(Trunc(X(-2147483649.0L)), EInvalidOp);
    EXPECT_THROW(Trunc(X(NaN)), EInvalidOp);
    EXPECT_THROW(Trunc(X(Inf)), EInvalidOp);
}

TEST(Extended, ErrorsAreExceptionsWithTheirMessages) {
    const struct {
        std::function<void()> raise;
        const char* message;
    } cases[] = {
        {[] { (void)(Extended(1) / 0); }, "Floating point division by zero"},
        {[] { (void)(Extended(0) / 0); }, "Invalid floating point operation"},
        {[] { (void)Extended::FromLongDouble(1e400L).ToDouble(); }, "Floating point overflow"},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            // Reached only if raise() returned normally; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace

namespace {

TEST(ExtendedChain, FinitePlainResultIsTheCheckedResult) {
    // The lambda takes auto so that Chain can choose the operand type the formula runs on. With t
    // = 3 the result is 1 + 0.5 * 3 * 3 = 5.5, which is exact in binary.
    const Extended r = Chain([](auto t) { return 1 + 0.5 * t * t; }, 3.0);
    EXPECT_EQ(r.Value(), 5.5L);
    // The chain keeps the extended mantissa like the checked operators.
    EXPECT_EQ(Chain([](auto a, auto b) { return (a + b) - a; }, 1.0, 0x1p-60).Value(), 0x1p-60L);
}

TEST(ExtendedChain, RaisesTheErrorOfTheFirstFailingStep) {
    // Both products overflow to infinity, and their difference would be an invalid operation.
    // Judging by the final NaN alone would therefore report the wrong error.
    const Extended max = X(LDBL_MAX);
    // The plain result is a NaN; the first failing step is an overflow.
    EXPECT_THROW(Chain([](auto x) { return x * x - x * x; }, max), EOverflow);
    // Infinity times 0 is the invalid step; the addition after it would only carry the NaN along.
    EXPECT_THROW(Chain([](auto x, auto y) { return x * y + 1; }, X(Inf), 0.0), EInvalidOp);
    // Inf + 1 is a legal infinity, so the error belongs to the subtraction that follows.
    EXPECT_THROW(Chain([](auto x, auto y) { return (x + 1) - y; }, X(Inf), X(Inf)), EInvalidOp);
}

TEST(ExtendedChain, CarriesNonFiniteOperandsSilently) {
    // -Inf + 6 stays -Inf with no faulty step, so a non-finite result does not by itself mean an
    // error.
    EXPECT_EQ(Chain([](auto L, auto c) { return L + c * 2; }, X(-Inf), 3.0).Value(), -Inf);
    EXPECT_TRUE(std::isnan(Chain([](auto x) { return x * 2 + 1; }, X(NaN)).Value()));
}

}  // namespace

namespace {

// Inexact and underflow are left out because ordinary results such as 1/3 or LDBL_MIN squared set
// them, and the checked operators accept those silently.
constexpr int ErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The table's operations in plain long double: each error of the checked
// operation is a flag of the plain one, and only an error is.
TEST_P(ExtendedOperations, PlainOperationSetsAFlagExactlyWhereTheCheckedOneRaises) {
    const OperationCase& c = GetParam();
    std::feclearexcept(FE_ALL_EXCEPT);
    // Volatile operands force the operation to happen at run time; a result folded by the compiler
    // would set no flag.
    volatile long double a = c.a, b = c.b;
    volatile long double r;
    switch (c.op) {
    case '+':
        r = a + b;
        break;
    case '-':
        r = a - b;
        break;
    case '*':
        r = a * b;
        break;
    default:
        r = a / b;
        break;
    }
    (void)r;
    // Compares only whether some error flag is set, not which one matches the outcome.
    EXPECT_EQ(std::fetestexcept(ErrorFlags) != 0, c.outcome != Outcome::Value);
}

TEST(Extended, PlainRoundingToDoubleSetsTheOverflowFlagOnlyWhereToDoubleRaises) {
    const struct {
        long double value;
        bool overflows;
    } cases[] = {{static_cast<long double>(DBL_MAX) * 2, true},
                 {-1e309L, true},
                 {static_cast<long double>(DBL_MAX) * (1 + 0x1p-60L), false},
                 {Inf, false},
                 {-Inf, false},
                 {NaN, false},
                 {1e-400L, false},
                 {0.1L, false}};
    for (const auto& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile long double value = c.value;
        // The conversion itself sets the overflow flag; the volatile target keeps it from being
        // dropped as unused.
        volatile double rounded = static_cast<double>(value);
        (void)rounded;
        // Compares the whole flag set, so a stray invalid or divide-by-zero flag fails too.
        EXPECT_EQ(std::fetestexcept(ErrorFlags), c.overflows ? FE_OVERFLOW : 0)
            << static_cast<double>(c.value);
    }
}

// Records which evaluation gave the result.
struct TwoPaths {
    int checkedRuns = 0;
    // The returned number shows which path was taken, so checkedResult must differ from what the
    // plain function returns. The default -1 differs from the 1/3 of Quotient.
    double Run(const std::function<double(bool&)>& plain, double checkedResult = -1) {
        return UncheckedOrChecked(plain, [&] {
            ++checkedRuns;
            return checkedResult;
        });
    }
};

// A faultless plain evaluation: it sets no error flag, only inexact, and leaves its bool argument
// alone. The volatile operands keep the division at run time.
double Quotient(bool&) {
    volatile long double a = 1, b = 3;
    return static_cast<double>(a / b);
}

TEST(UncheckedOrChecked, TakesThePlainResultWhenNothingIsFlagged) {
    std::feclearexcept(FE_ALL_EXCEPT);
    TwoPaths paths;
    EXPECT_EQ(paths.Run(Quotient), 1.0 / 3);
    EXPECT_EQ(paths.checkedRuns, 0);
}

TEST(UncheckedOrChecked, EvaluatesCheckedWhenThePlainEvaluationMayHaveGoneWrong) {
    // Each plain evaluation makes one faulty operation and returns 1.
    volatile long double zero = 0, one = 1, inf = Inf, max = LDBL_MAX, dmax = DBL_MAX;
    // Storing to volatile sinks keeps the faulty operations alive, since the returned 1 does not
    // depend on them.
    volatile long double sink;
    volatile double roundedSink;
    // In the arithmetic cases only a hardware flag betrays the fault. The "noted" case sets no
    // flag and signals through its bool argument, and "nan_result" returns a NaN as its only sign.
    const struct {
        const char* name;
        std::function<double(bool&)> plain;
    } cases[] = {
        {"noted", [](bool& noted) { return noted = true, 1.0; }},
        {"division_by_zero", [&](bool&) { return sink = one / zero, 1.0; }},
        {"zero_by_zero", [&](bool&) { return sink = zero / zero, 1.0; }},
        {"inf_minus_inf", [&](bool&) { return sink = inf - inf, 1.0; }},
        {"zero_times_inf", [&](bool&) { return sink = zero * inf, 1.0; }},
        {"extended_overflow", [&](bool&) { return sink = max * 2, 1.0; }},
        {"rounding_overflow",
         [&](bool&) { return roundedSink = static_cast<double>(dmax * 2), 1.0; }},
        {"nan_result", [](bool&) { return std::numeric_limits<double>::quiet_NaN(); }},
    };
    for (const auto& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        TwoPaths paths;
        EXPECT_EQ(paths.Run(c.plain, 7), 7) << c.name;
        EXPECT_EQ(paths.checkedRuns, 1) << c.name;
        // The flags must be clear again afterwards, or the next faultless evaluation would be
        // repeated needlessly.
        EXPECT_EQ(std::fetestexcept(ErrorFlags), 0) << c.name;
    }
}

TEST(UncheckedOrChecked, FlagsLeftSetByOtherCodeCostOneCheckedEvaluation) {
    for (int flag : {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::feraiseexcept(flag);
        TwoPaths paths;
        // Quotient is faultless, but a flag that was already set cannot be told from its own, so
        // the checked result 7 comes back.
        EXPECT_EQ(paths.Run(Quotient, 7), 7) << flag;
        EXPECT_EQ(std::fetestexcept(ErrorFlags), 0) << flag;
        // The first run cleared the stale flag, so this one takes the plain result and the count
        // stays at 1.
        EXPECT_EQ(paths.Run(Quotient, 7), 1.0 / 3) << flag;
        EXPECT_EQ(paths.checkedRuns, 1) << flag;
    }
}

TEST(UncheckedOrChecked, InexactAndUnderflowFlagsAreIgnored) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
    TwoPaths paths;
    EXPECT_EQ(paths.Run(Quotient, 7), 1.0 / 3);
    EXPECT_EQ(paths.checkedRuns, 0);
    // These two flags must also survive the call. Quotient may set inexact itself, but underflow
    // can only be the one raised above.
    EXPECT_EQ(std::fetestexcept(FE_INEXACT | FE_UNDERFLOW), FE_INEXACT | FE_UNDERFLOW);
}

TEST(UncheckedOrChecked, ClearsTheFlagsAlsoWhenTheCheckedEvaluationRaises) {
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile long double zero = 0;
    // The plain division sets the divide-by-zero flag, then the checked one throws, so the flags
    // have to be cleared even though the call never returns normally.
    EXPECT_THROW(UncheckedOrChecked([&](bool&) { return static_cast<double>(1 / zero); },
                                    [&] { return (Extended(1) / X(zero)).ToDouble(); }),
                 EZeroDivide);
    EXPECT_EQ(std::fetestexcept(ErrorFlags), 0);
}

}  // namespace
