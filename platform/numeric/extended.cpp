/*
 * Turns failed checks into exceptions and narrows extended values to int.
 */
#include "extended.h"

#include <limits>

namespace numeric_detail {
void RaiseZeroDivide() { throw EZeroDivide(); }
void RaiseInvalidOp() { throw EInvalidOp(); }
void RaiseOverflow() { throw EOverflow(); }
}  // namespace numeric_detail

int Trunc(Extended value) {
    const long double t = std::trunc(value.Value());
    // The negated test also catches NaN; 2147483647.9 is truncated first and passes.
    if (!(t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max()))
        numeric_detail::RaiseInvalidOp();
    return static_cast<int>(t);
}
