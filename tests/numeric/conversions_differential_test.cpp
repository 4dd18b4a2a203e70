// Differential tests of the home-made conversions: TextToFloat against the C
// library's strtold (this binary never leaves the "C" locale outside the
// comma-locale fixture, which restores it), and the two number formats
// against an exact decimal expansion computed here by a small big-integer
// routine, with the rounding and layout rules applied independently.
// Every generator runs from a fixed seed, so a failure repeats.

#include "platform/numeric/conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/numeric/exceptions.h"

namespace {

using Wide = unsigned __int128;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();

// Reports the first few disagreements of a long run one by one and the rest
// as a count, so that a systematic fault does not flood the output.
class Mismatches {
public:
    void Add(const std::string& what) {
        if (count_ < 10) ADD_FAILURE() << what;
        ++count_;
    }
    int Count() const { return count_; }

private:
    int count_ = 0;
};

std::string Hex(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

std::string Shortened(const std::string& text) {
    return text.size() <= 80
               ? text
               : text.substr(0, 60) + "...(" + std::to_string(text.size()) + " characters)";
}

// ----------------------------------------------------------------------------
// Exact decimal expansion

// A non-negative number d0.d1d2... * 10^exp10 with d0 != '0' and no trailing
// zeros; no digits for zero.
struct Sci {
    std::string digits;
    int exp10 = 0;
    bool IsZero() const { return digits.empty(); }
};

constexpr std::uint32_t kLimbBase = 1000000000;

// n * 2^k exactly: n * 2^k as a big integer for k >= 0, else n * 5^-k with
// the decimal point moved -k places to the left.
Sci ExactValue(Wide n, int k) {
    if (n == 0) return {};
    while ((n & 1) == 0) {
        n >>= 1;
        ++k;
    }
    std::vector<std::uint32_t> limbs;  // base 10^9, least significant first
    for (; n != 0; n /= kLimbBase) limbs.push_back(static_cast<std::uint32_t>(n % kLimbBase));
    const auto multiply = [&limbs](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t t = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(t % kLimbBase);
            carry = t / kLimbBase;
        }
        for (; carry != 0; carry /= kLimbBase)
            limbs.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
    };
    int pointShift = 0;
    if (k >= 0) {
        for (; k >= 29; k -= 29) multiply(std::uint32_t{1} << 29);
        multiply(std::uint32_t{1} << k);
    } else {
        pointShift = k;
        int fives = -k;
        for (; fives >= 13; fives -= 13) multiply(1220703125);  // 5^13
        std::uint32_t rest = 1;
        for (; fives > 0; --fives) rest *= 5;
        multiply(rest);
    }
    std::string text = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        const std::string part = std::to_string(*it);
        text.append(9 - part.size(), '0');
        text += part;
    }
    Sci result;
    result.exp10 = static_cast<int>(text.size()) - 1 + pointShift;
    text.erase(text.find_last_not_of('0') + 1);
    result.digits = text;
    return result;
}

// A finite double taken apart from its bits: |value| = mantissa * 2^exponent.
void Decompose(double value, std::uint64_t& mantissa, int& exponent) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
}

Sci ExactMagnitude(double value) {
    std::uint64_t mantissa = 0;
    int exponent = 0;
    Decompose(value, mantissa, exponent);
    return ExactValue(mantissa, exponent);
}

// Keeps the first `keep` significant digits (none or fewer when keep <= 0)
// and adds one unit in the last kept place when the first digit dropped is 5
// or more: half away from zero on the magnitude.
Sci KeepDigits(const Sci& x, int keep) {
    if (x.IsZero() || keep >= static_cast<int>(x.digits.size())) return x;
    if (keep < 0) return {};
    // A leading "0" takes a carry out of the first digit.
    std::string head = "0" + x.digits.substr(0, static_cast<std::size_t>(keep));
    if (x.digits[static_cast<std::size_t>(keep)] >= '5') {
        std::size_t i = head.size() - 1;
        while (head[i] == '9') head[i--] = '0';
        ++head[i];
    }
    Sci r;
    r.exp10 = x.exp10 + 1;
    const std::size_t first = head.find_first_not_of('0');
    if (first == std::string::npos) return {};
    r.exp10 -= static_cast<int>(first);
    head.erase(0, first);
    head.erase(head.find_last_not_of('0') + 1);
    r.digits = head;
    return r;
}

// The digit of weight 10^power ('0' outside the digits).
char DigitAt(const Sci& x, int power) {
    const int index = x.exp10 - power;
    if (x.IsZero() || index < 0 || index >= static_cast<int>(x.digits.size())) return '0';
    return x.digits[static_cast<std::size_t>(index)];
}

std::string IntegerDigits(const Sci& x) {
    if (x.IsZero() || x.exp10 < 0) return "0";
    std::string out;
    for (int power = x.exp10; power >= 0; --power) out += DigitAt(x, power);
    return out;
}

// An already rounded magnitude in the general format: plain from 1e-5 up to
// below 1e15, otherwise one digit, the others after the separator, and "E"
// with the power of ten.
std::string GeneralWritten(bool negative, const Sci& m, char separator) {
    if (m.IsZero()) return "0";
    std::string out = negative ? "-" : "";
    if (m.exp10 >= -5 && m.exp10 <= 14) {
        out += IntegerDigits(m);
        const int lowest = m.exp10 - static_cast<int>(m.digits.size()) + 1;
        if (lowest < 0) {
            out += separator;
            for (int power = -1; power >= lowest; --power) out += DigitAt(m, power);
        }
        return out;
    }
    out += m.digits[0];
    if (m.digits.size() > 1) {
        out += separator;
        out += m.digits.substr(1);
    }
    return out + "E" + std::to_string(m.exp10);
}

std::string ReferenceGeneral(double value, char separator) {
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return GeneralWritten(std::signbit(value), KeepDigits(ExactMagnitude(value), 15), separator);
}

std::string ReferenceGrid(double value, char separator) {
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    const bool negative = std::signbit(value);
    const Sci exact = ExactMagnitude(value);
    const Sci significant = KeepDigits(exact, 15);
    if (!significant.IsZero() && significant.exp10 >= 15)
        return GeneralWritten(negative, significant, separator);
    // The digits down to the third decimal, but no more than fifteen.
    const Sci rounded = KeepDigits(exact, std::min(exact.exp10 + 4, 15));
    std::string out = negative && !rounded.IsZero() ? "-" : "";
    out += IntegerDigits(rounded);
    out += separator;
    for (int power = -1; power >= -3; --power) out += DigitAt(rounded, power);
    return out;
}

// Both formats of each value, with '.' and for every eighth value with ','.
void ExpectFormatsMatchReference(const std::vector<double>& values) {
    Mismatches grid;
    Mismatches general;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        for (const char separator : {'.', ','}) {
            if (separator == ',' && i % 8 != 0) continue;
            const std::string expectedGrid = ReferenceGrid(v, separator);
            const std::string gotGrid = GridNumberText(v, separator);
            if (gotGrid != expectedGrid)
                grid.Add("GridNumberText(" + Hex(v) + ", '" + separator + "'): expected \"" +
                         expectedGrid + "\", got \"" + gotGrid + "\"");
            const std::string expectedGeneral = ReferenceGeneral(v, separator);
            const std::string gotGeneral = GeneralNumberText(v, separator);
            if (gotGeneral != expectedGeneral)
                general.Add("GeneralNumberText(" + Hex(v) + ", '" + separator + "'): expected \"" +
                            expectedGeneral + "\", got \"" + gotGeneral + "\"");
        }
    }
    EXPECT_EQ(grid.Count(), 0) << "grid texts that differ, of " << values.size();
    EXPECT_EQ(general.Count(), 0) << "general texts that differ, of " << values.size();
}

int Uniform(std::mt19937_64& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

std::int64_t Uniform64(std::mt19937_64& rng, std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(rng);
}

std::int64_t PowerOfTen(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// A whole number of exactly `digits` decimal digits (0 for none).
std::int64_t WithDigits(std::mt19937_64& rng, int digits) {
    if (digits == 0) return 0;
    return Uniform64(rng, PowerOfTen(digits - 1), PowerOfTen(digits) - 1);
}

double RandomSign(std::mt19937_64& rng, double value) {
    return Uniform(rng, 0, 1) ? -value : value;
}

TEST(NumberTextReference, ExpandsBinaryValuesExactly) {
    const auto text = [](const Sci& x) { return x.digits + "E" + std::to_string(x.exp10); };
    EXPECT_EQ(text(ExactMagnitude(0.1)),
              "1000000000000000055511151231257827021181583404541015625E-1");
    EXPECT_EQ(text(ExactMagnitude(-0.0005)),
              "5000000000000000104083408558608425664715468883514404296875E-4");
    EXPECT_EQ(text(ExactMagnitude(1e23)), "99999999999999991611392E22");
    EXPECT_EQ(text(ExactMagnitude(1.0)), "1E0");
    EXPECT_TRUE(ExactMagnitude(-0.0).IsZero());
    // 1 + 2^-53 + 2^-64
    EXPECT_EQ(text(ExactValue((Wide{1} << 64) + (Wide{1} << 11) + 1, -64)),
              "10000000000000001110765125711399292640635394491255283355712890625E0");
    const Sci max = ExactMagnitude(DBL_MAX);
    EXPECT_EQ(max.exp10, 308);
    EXPECT_EQ(max.digits.substr(0, 20), "17976931348623157081");
    EXPECT_EQ(max.digits.size(), 309u);
    const Sci least = ExactMagnitude(kDenormMin);
    EXPECT_EQ(least.exp10, -324);
    EXPECT_EQ(least.digits.size(), 751u);  // 2^-1074 = 5^1074 / 10^1074
    EXPECT_EQ(least.digits.substr(0, 20), "49406564584124654417");
    EXPECT_EQ(least.digits.back(), '5');

    // Rounding half away from zero, with a carry out of the first digit.
    EXPECT_EQ(text(KeepDigits(ExactMagnitude(0.0625), 2)), "63E-2");
    EXPECT_EQ(text(KeepDigits(ExactMagnitude(999.5), 3)), "1E3");
    EXPECT_EQ(text(KeepDigits(ExactMagnitude(0.0006), 0)), "1E-3");
    EXPECT_TRUE(KeepDigits(ExactMagnitude(0.0004), 0).IsZero());
    EXPECT_TRUE(KeepDigits(ExactMagnitude(0.9), -1).IsZero());
}

// ----------------------------------------------------------------------------
// GridNumberText and GeneralNumberText against the exact expansion

TEST(NumberTextDifferential, RandomBitPatterns) {
    std::mt19937_64 rng(20261231);
    std::vector<double> values = {0.0,         -0.0,    kInf,    -kInf,   kDenormMin,
                                  -kDenormMin, DBL_MIN, DBL_MAX, -DBL_MAX};
    while (values.size() < 30000) {
        const double v = std::bit_cast<double>(rng());
        if (!std::isnan(v)) values.push_back(v);
    }
    ExpectFormatsMatchReference(values);
}

// Binary exponents from 2^-30 to 2^60, where the grid writes decimals and the
// general format switches between plain and exponent forms.
TEST(NumberTextDifferential, ValuesOfEveryDigitCount) {
    std::mt19937_64 rng(7);
    std::vector<double> values;
    while (values.size() < 30000) {
        const auto mantissa = static_cast<double>(rng() >> 11);  // 53 random bits
        values.push_back(RandomSign(rng, std::ldexp(mantissa, Uniform(rng, -83, 7))));
    }
    ExpectFormatsMatchReference(values);
}

// Values whose exact expansion ends in a 5 exactly where a format rounds.
TEST(NumberTextDifferential, ExactTies) {
    std::mt19937_64 rng(11);
    std::vector<double> values;
    for (int round = 0; round < 1000; ++round) {
        // The grid rounds at the third decimal up to 12 integer digits, then
        // at the fifteenth significant digit: n + m/2^b with m odd has
        // exactly b decimals, the last a 5.
        for (int digits = 0; digits <= 15; ++digits) {
            const int b = digits <= 12 ? 4 : 16 - digits;
            const std::int64_t m = 2 * Uniform64(rng, 0, (std::int64_t{1} << (b - 1)) - 1) + 1;
            const double v = static_cast<double>(WithDigits(rng, digits)) + std::ldexp(m, -b);
            values.push_back(RandomSign(rng, v));
        }
        // Sixteen significant digits, the last a 5, for the general format and
        // the grid's fall-back from 1E15 on.
        for (int digits = 1; digits <= 15; ++digits) {
            const int b = 16 - digits;
            const std::int64_t m = 2 * Uniform64(rng, 0, (std::int64_t{1} << (b - 1)) - 1) + 1;
            const double v = static_cast<double>(WithDigits(rng, digits)) + std::ldexp(m, -b);
            values.push_back(RandomSign(rng, v));
        }
        const std::int64_t n16 = 10 * Uniform64(rng, PowerOfTen(14), 900719925474098) + 5;
        values.push_back(RandomSign(rng, static_cast<double>(n16)));
        // 1.xxxxxxxxxxxxxx5E16, exact as 5 * n * 2 with n odd below 2^53 / 5.
        const std::int64_t n17 = 10 * Uniform64(rng, PowerOfTen(14), 179999999999999) + 5;
        values.push_back(RandomSign(rng, static_cast<double>(n17 * 5) * 2));
        // Small odd multiples of powers of two whose expansion has sixteen
        // significant digits.
        for (int tries = 0; tries < 20; ++tries) {
            const auto m = static_cast<double>((rng() >> Uniform(rng, 11, 60)) | 1);
            const double v = std::ldexp(m, -Uniform(rng, 1, 70));
            if (ExactMagnitude(v).digits.size() == 16) values.push_back(RandomSign(rng, v));
        }
    }
    ExpectFormatsMatchReference(values);
}

// Chart labels are whole prices; beyond 2^53 every double is whole.
TEST(NumberTextDifferential, WholeNumbers) {
    std::mt19937_64 rng(13);
    std::vector<double> values;
    while (values.size() < 20000) {
        const int digits = Uniform(rng, 1, 18);
        values.push_back(RandomSign(rng, static_cast<double>(WithDigits(rng, digits))));
    }
    for (const double v : {9007199254740992.0, 9007199254740993.0, 999999999999999.0, 1e15,
                           1e15 + 1, 1e16, 99999999999999999.0, 123456789012345678.0})
        values.push_back(v);
    ExpectFormatsMatchReference(values);
}

// The neighbours of the points where a format changes its form or a carry
// adds a digit.
TEST(NumberTextDifferential, NeighboursOfFormBoundaries) {
    std::vector<double> values;
    for (const double boundary : {1e-5, 0.0000099999999999999995, 0.0005, 0.0015, 0.9995, 1.0,
                                  999.9995, 999999999999.9995, 9999999999999.995, 99999999999999.95,
                                  999999999999999.5, 1e15, 1e16, 1e21, 1e-7, 1e300, DBL_MIN}) {
        for (const double sign : {1.0, -1.0}) {
            double down = sign * boundary;
            double up = down;
            for (int step = 0; step < 64; ++step) {
                values.push_back(down);
                values.push_back(up);
                down = std::nextafter(down, 0.0);
                up = std::nextafter(up, sign * kInf);
            }
        }
    }
    ExpectFormatsMatchReference(values);
}

// ----------------------------------------------------------------------------
// TextToFloat against strtold

void ExpectCLocale() {
    const char* name = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(name, nullptr);
    ASSERT_STREQ(name, "C");
}

// What TextToFloat must give for a text that strtold reads up to its trailing
// spaces: strtold's extended value rounded to double, and none (EOverflow)
// where that double is infinite. strtold itself gives an infinity only
// beyond the extended range, which is beyond the double range too, and a
// zero or an extended denormal below it, which rounds to a double zero.
std::optional<double> ReferenceValue(const std::string& text, Mismatches& faults) {
    char* end = nullptr;
    const long double wide = std::strtold(text.c_str(), &end);
    if (end == text.c_str() || std::string(end).find_first_not_of(' ') != std::string::npos)
        faults.Add("strtold does not read \"" + Shortened(text) + "\" whole");
    const double narrow = static_cast<double>(wide);
    if (std::isinf(narrow)) return std::nullopt;
    return narrow;
}

// TextToFloat(text, separator) against strtold on the same text with '.'.
void CompareWithStrtold(const std::string& text, char separator, Mismatches& mismatches) {
    std::string cText = text;
    std::replace(cText.begin(), cText.end(), separator, '.');
    const std::optional<double> expected = ReferenceValue(cText, mismatches);
    const std::string label =
        "TextToFloat(\"" + Shortened(text) + "\", '" + separator + "'): expected ";
    const std::string expectedText = expected ? Hex(*expected) : "EOverflow";
    try {
        const double got = TextToFloat(text, separator);
        if (!expected ||
            std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(*expected))
            mismatches.Add(label + expectedText + ", got " + Hex(got));
    } catch (const EOverflow&) {
        if (expected) mismatches.Add(label + expectedText + ", got EOverflow");
    } catch (const Exception& e) {
        mismatches.Add(label + expectedText + ", got " + e.Message());
    }
}

// Digits, now and then a run of nines or zeros with a random end.
std::string RandomDigits(std::mt19937_64& rng, int count) {
    std::string digits;
    const int kind = Uniform(rng, 0, 9);
    for (int i = 0; i < count; ++i) {
        const bool run = kind <= 1 && i > 0 && i + 1 < count;
        digits += run ? (kind == 0 ? '9' : '0') : static_cast<char>('0' + Uniform(rng, 0, 9));
    }
    return digits;
}

// Spaces, a sign, digits with or without a point, an exponent with an
// optional sign and leading zeros, spaces: the texts that both readers take
// the same way (strtold reads no exponent without digits, nor "." alone).
std::string RandomNumberText(std::mt19937_64& rng) {
    std::string text(static_cast<std::size_t>(Uniform(rng, 0, 2)), ' ');
    const int sign = Uniform(rng, 0, 2);
    if (sign == 1) text += '+';
    if (sign == 2) text += '-';
    const int size = Uniform(rng, 0, 99);
    const int total = size < 70   ? Uniform(rng, 1, 20)
                      : size < 90 ? Uniform(rng, 20, 40)
                                  : Uniform(rng, 40, 800);
    const int integerCount = Uniform(rng, 0, total);
    const int fractionCount = total - integerCount;
    text += RandomDigits(rng, integerCount);
    if (fractionCount > 0 || Uniform(rng, 0, 3) == 0) {
        text += '.';
        text += RandomDigits(rng, fractionCount);
    }
    if (Uniform(rng, 0, 9) < 7) {
        // The power of ten of the leading digits: mostly within the double
        // range, often near its ends, now and then far beyond the extended one.
        const int where = Uniform(rng, 0, 99);
        const int decade =
            where < 40   ? Uniform(rng, -20, 20)
            : where < 70 ? Uniform(rng, -330, 310)
            : where < 85 ? (Uniform(rng, 0, 1) ? Uniform(rng, -345, -300) : Uniform(rng, 300, 312))
                         : Uniform(rng, -5100, 5000);
        const int exponent = std::clamp(decade - integerCount, -4999, 4999);
        text += Uniform(rng, 0, 1) ? 'e' : 'E';
        if (exponent < 0)
            text += '-';
        else if (Uniform(rng, 0, 1))
            text += '+';
        if (Uniform(rng, 0, 4) == 0) text.append(static_cast<std::size_t>(Uniform(rng, 1, 3)), '0');
        text += std::to_string(std::abs(exponent));
    }
    text.append(static_cast<std::size_t>(Uniform(rng, 0, 2)), ' ');
    return text;
}

TEST(TextToFloatDifferential, AgreesWithStrtoldOnRandomTexts) {
    ExpectCLocale();
    std::mt19937_64 rng(20261231);
    Mismatches mismatches;
    constexpr int kCases = 70000;
    for (int i = 0; i < kCases; ++i) {
        std::string text = RandomNumberText(rng);
        char separator = '.';
        if (i % 4 == 0) {
            std::replace(text.begin(), text.end(), '.', ',');
            separator = ',';
        }
        CompareWithStrtold(text, separator, mismatches);
    }
    EXPECT_EQ(mismatches.Count(), 0) << "texts that differ, of " << kCases;
}

// The decimal text of a positive n * 2^k, as "d.ddd...e<power>" or as
// "0.dddd...e<power + 1>".
std::string ExactText(Wide n, int k, bool leadingZero) {
    const Sci x = ExactValue(n, k);
    if (leadingZero) return "0." + x.digits + "e" + std::to_string(x.exp10 + 1);
    std::string text = x.digits.substr(0, 1);
    if (x.digits.size() > 1) text += "." + x.digits.substr(1);
    return text + "e" + std::to_string(x.exp10);
}

// Around the midpoints between neighbouring doubles, where the rounding into
// extended precision first and to double second decides: the midpoint
// itself (a tie), and points at a quarter, a half (an extended tie) and a
// whole extended step of 2^-11 double steps on either side, and just beside
// those.
TEST(TextToFloatDifferential, AgreesWithStrtoldAroundDoubleMidpoints) {
    ExpectCLocale();
    std::mt19937_64 rng(17);
    Mismatches mismatches;
    int cases = 0;
    const std::int64_t offsets[] = {0,
                                    1,
                                    std::int64_t{1} << 28,
                                    std::int64_t{1} << 29,
                                    (std::int64_t{1} << 29) - 1,
                                    (std::int64_t{1} << 29) + 1,
                                    std::int64_t{1} << 30};
    std::vector<double> doubles = {DBL_MAX,    std::nextafter(DBL_MAX, 0.0),
                                   DBL_MIN,    std::nextafter(DBL_MIN, 0.0),
                                   kDenormMin, 1.0,
                                   0.5};
    while (doubles.size() < 2500) {
        // Every tenth a denormal.
        std::uint64_t bits = rng() >> 1;
        if (doubles.size() % 10 == 0) bits &= (std::uint64_t{1} << 52) - 1;
        const double v = std::bit_cast<double>(bits);
        if (std::isfinite(v)) doubles.push_back(v);
    }
    for (const double d : doubles) {
        // d = mantissa * 2^exponent; the midpoint above it, shifted left by 40
        // bits so that the offsets are whole, is (2 mantissa + 1) * 2^(exponent - 41).
        std::uint64_t mantissa = 0;
        int exponent = 0;
        Decompose(d, mantissa, exponent);
        const Wide midpoint = Wide(2 * mantissa + 1) << 40;
        for (const std::int64_t offset : offsets) {
            for (const int side : {1, -1}) {
                if (offset == 0 && side < 0) continue;
                const Wide n = side > 0 ? midpoint + Wide(offset) : midpoint - Wide(offset);
                const bool leadingZero = Uniform(rng, 0, 1) == 1;
                std::string text = ExactText(n, exponent - 41, leadingZero);
                if (Uniform(rng, 0, 1)) text = "-" + text;
                CompareWithStrtold(text, '.', mismatches);
                ++cases;
            }
        }
    }
    EXPECT_EQ(mismatches.Count(), 0) << "texts that differ, of " << cases;
}

// Where a text is beyond the double range: the cases above, written out.
// 2^1024 - 2^970, halfway between DBL_MAX and 2^1024, rounds to the even
// 2^1024, so every text whose extended value reaches it overflows, including
// texts a little below it that round up to it in extended precision; at the
// bottom 2^-1075, halfway between 0 and the least denormal, goes to 0 the
// same way.
TEST(TextToFloatDifferential, EndsOfTheDoubleRange) {
    ExpectCLocale();
    const Wide max54 = (Wide{1} << 54) - 1;  // DBL_MAX = (2^53 - 1) * 2^971
    const struct {
        std::string text;
        std::optional<double> expected;  // none: EOverflow
    } cases[] = {
        {ExactText(max54, 970, false), std::nullopt},
        // An extended step below is 2^960: a quarter of it rounds up ...
        {ExactText((max54 << 12) - 1, 958, false), std::nullopt},
        // ... half of it is an extended tie, which goes to the even 2^1024 - 2^970 ...
        {ExactText((max54 << 11) - 1, 959, false), std::nullopt},
        // ... and anything below that rounds down to DBL_MAX.
        {ExactText((((max54 << 11) - 1) << 59) - 1, 900, false), DBL_MAX},
        {ExactText((max54 << 1) - 1, 969, false), DBL_MAX},
        {"-" + ExactText(max54, 970, false), std::nullopt},
        {"1e4932", std::nullopt},  // within the extended range, which ends near 1.19e4932
        {"1e4933", std::nullopt},  // beyond it
        {ExactText(1, -1075, false), 0.0},
        {ExactText((Wide{1} << 65) + 1, -1140, false), 0.0},
        {ExactText((Wide{1} << 64) + 1, -1139, false), 0.0},
        {ExactText((Wide{1} << 63) + 1, -1138, false), kDenormMin},
        {ExactText((((Wide{1} << 64) + 1) << 61) + 1, -1200, false), kDenormMin},
        {ExactText((Wide{1} << 125) - 1, -1200, false), 0.0},
        {ExactText(3, -1075, false), 2 * kDenormMin},  // 1.5 least denormals: to even
        {ExactText(5, -1075, false), 2 * kDenormMin},
        {ExactText((Wide{1} << 53) - 1, -1075, false), DBL_MIN},
        {"-" + ExactText(1, -1075, false), -0.0},
        {"-" + ExactText((Wide{1} << 63) + 1, -1138, false), -kDenormMin},
        {"4e-4951", 0.0},  // the least extended denormal, near 3.6e-4951
        {"-1e-4999", -0.0},
    };
    Mismatches faults;
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + Shortened(c.text) + "\"");
        const std::optional<double> reference = ReferenceValue(c.text, faults);
        ASSERT_EQ(reference.has_value(), c.expected.has_value());
        if (reference) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*reference),
                      std::bit_cast<std::uint64_t>(*c.expected));
        }
        if (!c.expected) {
            EXPECT_THROW(TextToFloat(c.text, '.'), EOverflow);
        } else {
            const double got = TextToFloat(c.text, '.');
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(*c.expected))
                << Hex(got);
        }
    }
    EXPECT_EQ(faults.Count(), 0);
}

}  // namespace
