#include "conversions.h"

// Everything here works on the characters themselves or through
// std::from_chars / std::to_chars, which never consult the C library's locale:
// a Qt application calls setlocale(LC_ALL, ""), after which strtod, printf and
// the iostreams would read and write the user's decimal separator.

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "exceptions.h"

namespace {

constexpr int kExponentDigitLimit = 500;  // exponent at which a further digit is refused
constexpr int kSignificantDigits = 15;
constexpr int kGridDecimals = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips the leading spaces and an optional sign of a number from position i;
// true for a "-".
bool ReadLeadingSign(std::string_view text, std::size_t& i) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return text[i++] == '-';
    return false;
}

[[noreturn]] void RaiseNotAFloat(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// A non-negative decimal number 0.d1d2d3... * 10^pointPos, with d1 != '0'
// unless digits is empty (the number zero).
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

// Drops leading zeros of "intDigits.fracDigits" into the form above, and
// trailing zeros too, which carry no value.
Decimal Normalize(std::string_view intDigits, std::string_view fracDigits) {
    Decimal d;
    d.digits.reserve(intDigits.size() + fracDigits.size());
    d.digits.append(intDigits);
    d.digits.append(fracDigits);
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) return {};
    d.digits.erase(0, first);
    d.pointPos = static_cast<int>(intDigits.size()) - static_cast<int>(first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

// The exact decimal expansion of |value| for a finite double: every double is
// a multiple of a power of two, 2^-n needing exactly n decimals.
Decimal ExactDecimal(double value) {
    value = std::fabs(value);
    if (value == 0) return {};
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent);  // value = mantissa * 2^exponent
    // value = m * 2^(exponent - 53) with an integer m below 2^53.
    auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    int fractionBits = 53 - exponent;
    while (fractionBits > 0 && (m & 1) == 0) {
        m >>= 1;
        --fractionBits;
    }
    const int decimals = fractionBits > 0 ? fractionBits : 0;
    // At most 309 integer digits and 1074 decimals.
    char buffer[1500];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return Normalize(text, {});
    return Normalize(text.substr(0, point), text.substr(point + 1));
}

// Keeps the digits before the digit at index `keep` (which may lie before the
// first digit, keep < 0, or past the last one) and rounds half away from zero
// on the digits dropped. A carry out of the first digit moves the point.
Decimal RoundAt(Decimal d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return d;
    if (keep < 0) return {};
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    const std::size_t last = d.digits.find_last_not_of('0');
    if (last == std::string::npos) return {};
    d.digits.erase(last + 1);
    return d;
}

// Infinities and NaNs, which neither format writes as digits.
std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

void AppendInt(std::string& out, int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// The general format of a number already rounded to its significant digits.
std::string GeneralText(bool negative, const Decimal& d, char decimalSeparator) {
    if (d.digits.empty()) return "0";
    std::string out;
    if (negative) out += '-';
    const int count = static_cast<int>(d.digits.size());
    // Fixed notation from 0.00001 = 0.1 * 10^-4 up to 15 integer digits.
    if (d.pointPos <= kSignificantDigits && d.pointPos >= -4) {
        if (d.pointPos <= 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-d.pointPos), '0');
            out += d.digits;
        } else if (count <= d.pointPos) {
            out += d.digits;
            out.append(static_cast<std::size_t>(d.pointPos - count), '0');
        } else {
            out.append(d.digits, 0, static_cast<std::size_t>(d.pointPos));
            out += decimalSeparator;
            out.append(d.digits, static_cast<std::size_t>(d.pointPos));
        }
        return out;
    }
    out += d.digits[0];
    if (count > 1) {
        out += decimalSeparator;
        out.append(d.digits, 1);
    }
    out += 'E';
    AppendInt(out, d.pointPos - 1);
    return out;
}

}  // namespace

Extended TextToExtended(std::string_view text, char decimalSeparator) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    const bool negative = ReadLeadingSign(text, i);

    const std::size_t intStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    const std::string_view intDigits = text.substr(intStart, i - intStart);
    std::string_view fracDigits;
    bool separator = false;
    if (i < n && text[i] == decimalSeparator) {
        separator = true;
        const std::size_t fracStart = ++i;
        while (i < n && IsDigit(text[i])) ++i;
        fracDigits = text.substr(fracStart, i - fracStart);
    }
    if (intDigits.empty() && !separator) RaiseNotAFloat(text);

    int exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        while (i < n && IsDigit(text[i])) {
            if (exponent >= kExponentDigitLimit) RaiseNotAFloat(text);
            exponent = exponent * 10 + (text[i++] - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) RaiseNotAFloat(text);

    const Decimal d = Normalize(intDigits, fracDigits);
    if (d.digits.empty()) return Extended::FromLongDouble(negative ? -0.0L : 0.0L);

    // The value is 0.digits * 10^(pointPos + exponent); from_chars rounds the
    // digits correctly into extended precision.
    const int scale = d.pointPos + exponent;
    std::string canonical = "0.";
    canonical += d.digits;
    canonical += 'e';
    AppendInt(canonical, scale);
    long double value = 0;
    const auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(),
                                        value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the extended range, or below it: overflow is an error,
        // underflow silently gives zero.
        if (scale > 0) throw EOverflow();
        value = 0;
    } else if (result.ec != std::errc() || result.ptr != canonical.data() + canonical.size()) {
        RaiseNotAFloat(text);
    }
    return Extended::FromLongDouble(negative ? -value : value);
}

double TextToFloat(std::string_view text, char decimalSeparator) {
    return TextToExtended(text, decimalSeparator).ToDouble();
}

int TextToInt(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    const bool negative = ReadLeadingSign(text, i);
    const std::size_t digitsStart = i;
    std::int64_t magnitude = 0;
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    while (i < n && IsDigit(text[i])) {
        magnitude = magnitude * 10 + (text[i++] - '0');
        if (magnitude > kLimit) break;
    }
    if (i == digitsStart || i != n || magnitude > (negative ? kLimit : kLimit - 1))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::string GridNumberText(double value, char decimalSeparator) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const bool negative = std::signbit(value);
    const Decimal exact = ExactDecimal(value);

    const Decimal significant = RoundAt(exact, kSignificantDigits);
    if (significant.pointPos > kSignificantDigits)
        return GeneralText(negative, significant, decimalSeparator);

    // Three decimals, or fewer where the integer part leaves fewer than three
    // of the fifteen significant digits; the rest are written as zeros.
    const int integerDigits = exact.pointPos > 0 ? exact.pointPos : 0;
    int decimals = kGridDecimals;
    if (integerDigits + decimals > kSignificantDigits)
        decimals = kSignificantDigits - integerDigits;
    const Decimal rounded = RoundAt(exact, exact.pointPos + decimals);

    std::string out;
    if (rounded.digits.empty()) {
        out = "0";
    } else {
        if (negative) out += '-';
        if (rounded.pointPos <= 0) {
            out += '0';
        } else {
            const auto count = static_cast<int>(rounded.digits.size());
            out.append(
                rounded.digits, 0,
                static_cast<std::size_t>(count < rounded.pointPos ? count : rounded.pointPos));
            if (count < rounded.pointPos)
                out.append(static_cast<std::size_t>(rounded.pointPos - count), '0');
        }
    }
    out += decimalSeparator;
    for (int k = 0; k < kGridDecimals; ++k) {
        // Decimal k+1 is digit index pointPos + k.
        const int index = rounded.pointPos + k;
        const bool present = index >= 0 && index < static_cast<int>(rounded.digits.size());
        out += present ? rounded.digits[static_cast<std::size_t>(index)] : '0';
    }
    return out;
}

std::string GeneralNumberText(double value, char decimalSeparator) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    // Whole numbers of up to 15 digits, such as the chart's prices, are their
    // own digits.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) {
        char buffer[24];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
        return std::string(buffer, result.ptr);
    }
    return GeneralText(std::signbit(value), RoundAt(ExactDecimal(value), kSignificantDigits),
                       decimalSeparator);
}

std::string IntToText(int value) {
    std::string out;
    AppendInt(out, value);
    return out;
}

std::string ErrorBoxMessage(std::string_view message) {
    std::string out(message);
    if (!out.empty() && static_cast<unsigned char>(out.back()) > static_cast<unsigned char>('.'))
        out += '.';
    return out;
}
