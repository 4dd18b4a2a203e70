#pragma once
// Checked 80-bit extended arithmetic.
//
// Extended holds an x87 long double (64-bit mantissa, round to nearest). Every
// operation checks its result in software and raises the floating-point
// errors as exceptions at the operation where a value first goes wrong:
//   - a finite non-zero value divided by zero                  -> EZeroDivide
//   - 0/0, inf-inf, 0*inf, inf/inf, any comparison with a NaN  -> EInvalidOp
//   - a finite result beyond the extended range, or a value
//     rounded to double beyond the double range                -> EOverflow
// Arithmetic on a quiet NaN is silent (the NaN travels on until it meets a
// comparison); underflow and inexact results are silent; inf/0 is inf.
//
// A double widens to Extended exactly and implicitly. The only way back to
// double is ToDouble(), so every rounding to double is visible in the code.

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "exceptions.h"

static_assert(LDBL_MANT_DIG == 64, "Extended needs the 80-bit x87 long double");

namespace numeric_detail {
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseOverflow();

// Called only when a sum, difference or product is not finite: decides
// between a silent NaN or infinity and an error.
inline void CheckNonFinite(long double a, long double b, long double r) {
    if (std::isnan(r)) {
        if (!std::isnan(a) && !std::isnan(b)) RaiseInvalidOp();
    } else if (std::isfinite(a) && std::isfinite(b)) {
        RaiseOverflow();
    }
}
}  // namespace numeric_detail

class Extended {
public:
    constexpr Extended() noexcept = default;
    constexpr Extended(double value) noexcept : v_(value) {}
    constexpr Extended(int value) noexcept : v_(value) {}

    // An extended value as it stands, for results of the maths functions and
    // of the text conversions.
    static constexpr Extended FromLongDouble(long double value) noexcept {
        Extended e;
        e.v_ = value;
        return e;
    }
    constexpr long double Value() const noexcept { return v_; }

    // Rounds to the nearest double. A finite value whose rounding leaves the
    // double range raises EOverflow; infinities and NaNs pass unchanged.
    double ToDouble() const {
        const double d = static_cast<double>(v_);
        if (std::isinf(d) && std::isfinite(v_)) [[unlikely]]
            numeric_detail::RaiseOverflow();
        return d;
    }

    // Negation and absolute value are exact and never an error.
    constexpr Extended operator-() const noexcept { return FromLongDouble(-v_); }
    friend Extended Abs(Extended x) noexcept { return FromLongDouble(std::fabs(x.v_)); }

    friend Extended operator+(Extended a, Extended b) {
        const long double r = a.v_ + b.v_;
        if (!std::isfinite(r)) [[unlikely]]
            numeric_detail::CheckNonFinite(a.v_, b.v_, r);
        return FromLongDouble(r);
    }
    friend Extended operator-(Extended a, Extended b) {
        const long double r = a.v_ - b.v_;
        if (!std::isfinite(r)) [[unlikely]]
            numeric_detail::CheckNonFinite(a.v_, b.v_, r);
        return FromLongDouble(r);
    }
    friend Extended operator*(Extended a, Extended b) {
        const long double r = a.v_ * b.v_;
        if (!std::isfinite(r)) [[unlikely]]
            numeric_detail::CheckNonFinite(a.v_, b.v_, r);
        return FromLongDouble(r);
    }
    friend Extended operator/(Extended a, Extended b) {
        if (b.v_ == 0 && std::isfinite(a.v_)) [[unlikely]] {
            if (a.v_ == 0) numeric_detail::RaiseInvalidOp();
            numeric_detail::RaiseZeroDivide();
        }
        const long double r = a.v_ / b.v_;
        if (!std::isfinite(r)) [[unlikely]] {
            // b == 0 is left only with an infinite or NaN dividend: inf/0 is inf.
            if (b.v_ != 0) numeric_detail::CheckNonFinite(a.v_, b.v_, r);
        }
        return FromLongDouble(r);
    }

    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    // Every comparison involving a NaN is an invalid operation.
    friend bool operator<(Extended a, Extended b) { return Ordered(a, b), a.v_ < b.v_; }
    friend bool operator<=(Extended a, Extended b) { return Ordered(a, b), a.v_ <= b.v_; }
    friend bool operator>(Extended a, Extended b) { return Ordered(a, b), a.v_ > b.v_; }
    friend bool operator>=(Extended a, Extended b) { return Ordered(a, b), a.v_ >= b.v_; }
    friend bool operator==(Extended a, Extended b) { return Ordered(a, b), a.v_ == b.v_; }
    friend bool operator!=(Extended a, Extended b) { return Ordered(a, b), a.v_ != b.v_; }

private:
    static void Ordered(Extended a, Extended b) {
        if (std::isunordered(a.v_, b.v_)) [[unlikely]]
            numeric_detail::RaiseInvalidOp();
    }

    long double v_ = 0;
};

// Evaluates f, a chain of additions, subtractions and multiplications, first
// in plain long double arithmetic and, only when that gives no finite result,
// again in checked arithmetic. Under these three operations a non-finite
// value never turns finite again, so a finite plain result proves that no
// step of the chain failed; otherwise the checked evaluation raises the error
// of the first failing step, or returns the infinity or NaN that the operands
// carried in. f must be a generic callable, free of side effects, that is
// called with the arguments as long double and then as Extended; it must not
// divide, compare or round to double.
namespace numeric_detail {
// Out of line, so that the compiler keeps the plain evaluation free of the
// stores it would otherwise add to share results with this one.
template <class F, class... Args>
[[gnu::noinline, gnu::cold]] Extended CheckedChain(F f, Args... args) {
    return f(Extended(args)...);
}
}  // namespace numeric_detail

template <class F, class... Args>
Extended Chain(F f, Args... args) {
    const long double plain = f(static_cast<long double>(Extended(args).Value())...);
    if (std::isfinite(plain)) [[likely]]
        return Extended::FromLongDouble(plain);
    return numeric_detail::CheckedChain(f, args...);
}

// Evaluates a formula first in plain long double arithmetic, unchecked(noted),
// and, only when that evaluation may have gone wrong, again in checked
// arithmetic, checked(). The plain evaluation makes the same operations on
// the same values as the checked one, uses the maths functions' unreported
// forms and sets noted where the checked evaluation would show a maths box or
// compare with a NaN. Each of the checked arithmetic's errors is an operation
// that raises the hardware's sticky flag of that error (x87 and SSE alike):
// invalid for 0/0, inf-inf, 0*inf and inf/inf, divide-by-zero for x/0,
// overflow for a finite result beyond the extended range and for a finite
// value rounded to double beyond the double range. So a plain result with
// nothing noted, none of these three flags set and no NaN is the checked
// result, reached without a box or an error; in every other case, including
// flags left set by other code, checked() is evaluated, shows the boxes and
// raises the error where the checked arithmetic does, and the three flags are
// cleared afterwards. Inexact and underflow flags are ignored.
//
// unchecked must not report, throw or clear the flags, and every operation
// that can fail must feed its result; checked must be the same formula in
// Extended.
namespace numeric_detail {
constexpr int ErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

template <class Checked>
[[gnu::noinline, gnu::cold]] double Recheck(const Checked& checked) {
    struct ClearsErrorFlags {
        ~ClearsErrorFlags() { std::feclearexcept(ErrorFlags); }
    } clears;
    return checked();
}
}  // namespace numeric_detail

template <class Unchecked, class Checked>
double UncheckedOrChecked(const Unchecked& unchecked, const Checked& checked) {
    bool noted = false;
    double result = unchecked(noted);
    // The compiler knows nothing of the flags and might move arithmetic past
    // their test; the result is an input of this empty statement, which
    // stays before the test, so every operation that fed it has been made.
    asm volatile("" : "+m"(result) : : "memory");
    if (!noted && !std::isnan(result) && !std::fetestexcept(numeric_detail::ErrorFlags)) [[likely]]
        return result;
    return numeric_detail::Recheck(checked);
}

// Truncation toward zero to a 32-bit signed integer. A NaN or a value whose
// truncation lies outside the 32-bit range is an invalid operation.
int Trunc(Extended value);
