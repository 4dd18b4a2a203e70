#include "platform/numeric/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <limits>
#include <string>

namespace {

constexpr long double Inf = std::numeric_limits<long double>::infinity();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

Extended X(long double v) { return Extended::FromLongDouble(v); }

enum class Outcome { Value, ZeroDivide, Invalid, Overflow };

// Runs an operation and names what came of it.
Outcome OutcomeOf(const std::function<Extended()>& op, long double* value = nullptr) {
    try {
        const Extended r = op();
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

class ExtendedOperations : public testing::TestWithParam<OperationCase> {};

TEST_P(ExtendedOperations, RaisesExactlyTheFloatingPointErrors) {
    const OperationCase& c = GetParam();
    long double value = 0;
    const Outcome outcome = OutcomeOf(
        [&] {
            switch (c.op) {
            case '+': return X(c.a) + X(c.b);
            case '-': return X(c.a) - X(c.b);
            case '*': return X(c.a) * X(c.b);
            default: return X(c.a) / X(c.b);
            }
        },
        &value);
    ASSERT_EQ(outcome, c.outcome);
    if (outcome != Outcome::Value) return;
    if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(value));
    else
        EXPECT_EQ(value, c.value);
}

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
    [](const testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

TEST(Extended, KeepsTheExtendedMantissa) {
    // 2^-60 is lost in double arithmetic but kept in 80-bit arithmetic.
    const Extended sum = Extended(1.0) + 0x1p-60;
    EXPECT_EQ((sum - 1.0).Value(), 0x1p-60L);
    EXPECT_EQ(sum.ToDouble(), 1.0);
}

TEST(Extended, EveryComparisonWithANaNIsInvalid) {
    const Extended nan = X(NaN);
    const Extended one = 1;
    const std::function<bool()> comparisons[] = {
        [&] { return nan < one; },  [&] { return nan <= one; }, [&] { return one > nan; },
        [&] { return nan >= one; }, [&] { return nan == nan; }, [&] { return one != nan; },
    };
    for (const auto& compare : comparisons) EXPECT_THROW(compare(), EInvalidOp);
    EXPECT_TRUE(X(-0.0L) >= 0);
    EXPECT_TRUE(X(-Inf) < X(Inf));
}

TEST(Extended, RoundingToDoubleOverflowsOnlyForFiniteValuesBeyondTheRange) {
    EXPECT_THROW(X(static_cast<long double>(DBL_MAX) * 2).ToDouble(), EOverflow);
    EXPECT_THROW(X(-1e309L).ToDouble(), EOverflow);
    // Just above DBL_MAX but rounding to it (less than half an ulp above).
    EXPECT_EQ(X(static_cast<long double>(DBL_MAX) * (1 + 0x1p-60L)).ToDouble(), DBL_MAX);
    EXPECT_EQ(X(Inf).ToDouble(), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(X(NaN).ToDouble()));
    EXPECT_EQ(X(1e-400L).ToDouble(), 0.0);  // underflow is silent
    EXPECT_EQ(X(0.1L).ToDouble(), 0.1);     // round to nearest
}

TEST(Extended, TruncTowardZeroWithin32Bits) {
    EXPECT_EQ(Trunc(X(2.7L)), 2);
    EXPECT_EQ(Trunc(X(-2.7L)), -2);
    EXPECT_EQ(Trunc(X(-0.5L)), 0);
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
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace

namespace {

TEST(ExtendedChain, FinitePlainResultIsTheCheckedResult) {
    const Extended r = Chain([](auto t) { return 1 + 0.5 * t * t; }, 3.0);
    EXPECT_EQ(r.Value(), 5.5L);
    // The chain keeps the extended mantissa like the checked operators.
    EXPECT_EQ(Chain([](auto a, auto b) { return (a + b) - a; }, 1.0, 0x1p-60).Value(), 0x1p-60L);
}

TEST(ExtendedChain, RaisesTheErrorOfTheFirstFailingStep) {
    const Extended max = X(LDBL_MAX);
    // The plain result is a NaN; the first failing step is an overflow.
    EXPECT_THROW(Chain([](auto x) { return x * x - x * x; }, max), EOverflow);
    EXPECT_THROW(Chain([](auto x, auto y) { return x * y + 1; }, X(Inf), 0.0), EInvalidOp);
    EXPECT_THROW(Chain([](auto x, auto y) { return (x + 1) - y; }, X(Inf), X(Inf)), EInvalidOp);
}

TEST(ExtendedChain, CarriesNonFiniteOperandsSilently) {
    EXPECT_EQ(Chain([](auto L, auto c) { return L + c * 2; }, X(-Inf), 3.0).Value(), -Inf);
    EXPECT_TRUE(std::isnan(Chain([](auto x) { return x * 2 + 1; }, X(NaN)).Value()));
}

}  // namespace
