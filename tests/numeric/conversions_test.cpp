/*
 * Checks the numeric conversions against hand-written expectations: text to double, extended and
 * int, numbers back to text, and the closing full stop of an error message. Most tests loop over a
 * table and name the current case with SCOPED_TRACE, so a failure shows which text or value caused
 * it. Refused texts are checked by exception type and usually by exact message too. TextToFloat
 * and TextToExtended are often given the same texts, since they must accept the same grammar and
 * differ only in the final narrowing to double. One fixture switches the process-wide LC_NUMERIC
 * locale and sets it back to "C" afterwards, which the other tests rely on.
 */
#include "platform/numeric/conversions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <unistd.h>

#include "platform/numeric/exceptions.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The exact decimal text of 1 + 2^-53 + 2^-64: halfway between two
// neighbouring extended values, the lower of them (1 + 2^-53) being even.
const std::string kExtendedTie =
    "1.0000000000000001110765125711399292640635394491255283355712890625";

// ----------------------------------------------------------------------------
// TextToFloat

struct FloatCase {
    // A std::string rather than a char pointer, because some cases are assembled at run time, such
    // as kExtendedTie followed by 300 zeros and a 1.
    std::string text;
    char separator;
    // Compared with ==, so the result must match to the last bit, except that 0.0 and -0.0 count
    // as equal.
    double expected;
};

// The grammar is lenient: a lone separator reads as zero, and an exponent mark with no digits
// after it is ignored, so "1e-" is 1. Spaces may stand on both sides. For "-0,25e1" with ',' the
// value is -0.25 * 10 = -2.5.
TEST(TextToFloat, ReadsNumbers) {
    const FloatCase cases[] = {
        {"0", '.', 0.0},
        {".", '.', 0.0},
        {",", ',', 0.0},
        {".e", '.', 0.0},
        {"1", '.', 1.0},
        {"1.", '.', 1.0},
        {".5", '.', 0.5},
        {"+1.5", '.', 1.5},
        {"-1.5", '.', -1.5},
        {"   30   ", '.', 30.0},
        {"  -7.25 ", '.', -7.25},
        {"30,5", ',', 30.5},
        {"-0,25e1", ',', -2.5},
        {"1e", '.', 1.0},
        {"1e+", '.', 1.0},
        {"1e-", '.', 1.0},
        {"1E2", '.', 100.0},
        {"1e+2", '.', 100.0},
        {"25e-1", '.', 2.5},
        {"0.005", '.', 0.005},
        {"5e-3", '.', 0.005},
        {"0.5E-2", '.', 0.005},
        {"0.1", '.', 0.1},
        {"45", '.', 45.0},
        {"0000000000000000000000000000000000000000012.5", '.', 12.5},
        {"12.50000000000000000000000000000000000000000000", '.', 12.5},
        {"1e0000000000002", '.', 100.0},  // leading zeros of the exponent count nothing
        {"1e-499", '.', 0.0},             // below the double range: silently zero
        {"1e-4999", '.', 0.0},            // below even the extended range
        {"1.7976931348623157e308", '.', DBL_MAX},
        {"1.7976931348623158e308", '.', DBL_MAX},  // just below the halfway point to 2^1024
        {"4.9406564584124654e-324", '.', std::numeric_limits<double>::denorm_min()},
        {"2.2250738585072014e-308", '.', DBL_MIN},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\", separator '" + c.separator + "'");
        EXPECT_EQ(TextToFloat(c.text, c.separator), c.expected);
    }
}

// Needs signbit because EXPECT_EQ(-0.0, 0.0) passes. The sign must survive even when the digits
// are missing ("-.") or the value underflows ("-1e-4999").
TEST(TextToFloat, KeepsTheSignOfZero) {
    EXPECT_TRUE(std::signbit(TextToFloat("-0", '.')));
    EXPECT_TRUE(std::signbit(TextToFloat("-.", '.')));
    EXPECT_TRUE(std::signbit(TextToFloat("-1e-4999", '.')));
    EXPECT_FALSE(std::signbit(TextToFloat("+0", '.')));
}

// Near 1 an extended step is 2^-63 and a double step 2^-52. The first text lies 2^-66 above 1 +
// 2^-53, an eighth of an extended step, so the first rounding drops it and leaves a double tie. A
// reader that rounds once, straight to double, fails here.
TEST(TextToFloat, RoundsIntoExtendedFirstThenToDouble) {
    const double above1 = std::nextafter(1.0, 2.0);  // 1 + 2^-52
    // With the far digit 1 the extended value becomes 1 + 2^-53 + 2^-63, just past the double
    // midpoint, hence above1; a reader that ignores digits beyond some fixed count would return 1.
    // In the last text the two substr calls remove the point, giving 0.01000... times 1e2, the
    // same number again.
    const FloatCase cases[] = {
        // 1 + 2^-53 + 2^-66 rounds to 1 + 2^-53 in extended precision, a tie
        // in double that goes to the even 1; read directly into a double it
        // would give 1 + 2^-52.
        {"1.000000000000000111035854989671722847788259969092905521392822265625", '.', 1.0},
        // An extended tie goes to 1 + 2^-53, then to 1 in double ...
        {kExtendedTie, '.', 1.0},
        // ... but a single digit 300 places further decides it upwards, and
        // the double tie is broken upwards too.
        {kExtendedTie + std::string(300, '0') + "1", '.', above1},
        {kExtendedTie + std::string(300, '0') + "1e0", '.', above1},
        // The same digits written with a shifted point and an exponent.
        {"0.0" + kExtendedTie.substr(0, 1) + kExtendedTie.substr(2) + std::string(300, '0') + "1e2",
         '.', above1},
    };
    for (const FloatCase& c : cases) {
        // Gives the length instead of the text, as most of these texts run past 300 characters.
        SCOPED_TRACE("text of " + std::to_string(c.text.size()) + " characters");
        EXPECT_EQ(TextToFloat(c.text, c.separator), c.expected);
    }
}

// Only spaces may surround a number, so a tab or newline is refused, as is the separator that was
// not asked for. A written exponent of 5000 or more is a malformed text and not an overflow,
// whichever its sign and even with a zero mantissa ("0e5000"); 4999 is still read.
TEST(TextToFloat, RejectsTextsThatAreNoNumber) {
    const struct {
        std::string text;
        char separator;
    } cases[] = {
        {"", '.'},       {"+", '.'},      {"-", '.'},       {" ", '.'},         {"   ", '.'},
        {"+-1", '.'},    {"--1", '.'},    {"1-", '.'},      {"1 2", '.'},       {"1,5", '.'},
        {"30.5", ','},   {"1.2.3", '.'},  {"0x10", '.'},    {"inf", '.'},       {"nan", '.'},
        {"INF", '.'},    {"e5", '.'},     {"E", '.'},       {"1e5e", '.'},      {"1e 5", '.'},
        {"1e5.", '.'},   {"\t1", '.'},    {"1\t", '.'},     {"1\n", '.'},       {"abc", '.'},
        {"1a", '.'},     {"1e5000", '.'}, {"1e-5000", '.'}, {"1e0005000", '.'}, {"1e50000", '.'},
        {"0e5000", '.'}, {"- 1", '.'},    {"1 e5", '.'},    {"1. 5", '.'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        const std::string message = "'" + c.text + "' is not a valid floating point value";
        // ADD_FAILURE lets the loop go on to the remaining texts, where FAIL would leave the test
        // at the first one. An exception of an unrelated type is not caught here and fails the
        // test.
        try {
            TextToFloat(c.text, c.separator);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        // The extended reader must refuse the same text with the same words.
        try {
            TextToExtended(c.text, c.separator);
            ADD_FAILURE() << "no exception from TextToExtended";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// The reader skips outer spaces, but the message must still show them: two before and one after
// 12x.
TEST(TextToFloat, QuotesTheTextExactlyAsGiven) {
    try {
        TextToFloat("  12x ", '.');
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "'  12x ' is not a valid floating point value");
    }
    try {
        TextToFloat("", '.');
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "'' is not a valid floating point value");
    }
}

// These texts are well formed, so the error must be EOverflow and not a conversion error. 1e499
// and 1e500 fit the extended range and fail only when narrowed to double.
TEST(TextToFloat, OverflowsWhenStoredBeyondTheDoubleRange) {
    // The limit of 4999 applies to the exponent as written, not to the value. 400 nines with e4600
    // come to about 1e5000, yet the text is accepted as a number and then overflows. The long
    // fraction lowers 1e4999 by some forty decades, which is still too large.
    const std::string cases[] = {
        "1e500",
        "1e499",
        "-1e309",
        "1.7976931348623159e308",  // just above the halfway point to 2^1024
        "1e4999",                  // beyond even the extended range
        "-1e4999",
        "0.000000000000000000000000000000000000001e4999",
        std::string(400, '9') + "e4600",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE("text \"" + text.substr(0, 40) + "\"");
        try {
            TextToFloat(text, '.');
            ADD_FAILURE() << "no exception";
        } catch (const EOverflow& e) {
            EXPECT_EQ(std::string(e.what()), "Floating point overflow");
        }
    }
}

// ----------------------------------------------------------------------------
// TextToExtended: the same reading, the value kept in extended precision.

TEST(TextToExtended, KeepsTheExtendedValue) {
    // The expected values carry the L suffix because a plain literal is rounded to double first:
    // 2.99999999999999999 would become 3 and no longer tell the two readers apart.
    const struct {
        std::string text;
        char separator;
        long double expected;
    } cases[] = {
        {"2.99999999999999999", '.', 2.99999999999999999L},  // 3 as a double
        {"2147483647.9999999999", '.', 2147483647.9999999999L},
        {"-2,5", ',', -2.5L},
        {"  1e400 ", '.', 1e400L},  // beyond the double range
        {"1.1e4932", '.', 1.1e4932L},
        {kExtendedTie, '.', 1.0L + 0x1p-53L},  // the tie goes to the even neighbour
        {kExtendedTie + std::string(300, '0') + "1", '.', 1.0L + 0x1p-53L + 0x1p-63L},
        {"1e-4999", '.', 0.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text.substr(0, 40) + "\"");
        // The size test below that picks between a value and EOverflow suits this table because no
        // case lies between DBL_MAX and the halfway point to 2^1024. A text in that gap still
        // narrows to DBL_MAX, so adding one would wrongly expect an exception.
        EXPECT_EQ(TextToExtended(c.text, c.separator).Value(), c.expected);
        // TextToFloat is the same value rounded once more.
        if (std::fabs(c.expected) <= DBL_MAX)
            EXPECT_EQ(TextToFloat(c.text, c.separator), static_cast<double>(c.expected));
        else
            EXPECT_THROW(TextToFloat(c.text, c.separator), EOverflow);
    }
    // The == above cannot tell the two zeros apart, so the sign is checked separately, including
    // after an underflow.
    EXPECT_TRUE(std::signbit(TextToExtended("-0", '.').Value()));
    EXPECT_TRUE(std::signbit(TextToExtended("-1e-4999", '.').Value()));
    EXPECT_FALSE(std::signbit(TextToExtended("0", '.').Value()));
}

TEST(TextToExtended, OverflowsBeyondTheExtendedRange) {
    // The extended range ends near 1.19e4932, so 1.2e4932 here and the accepted 1.1e4932 in the
    // test above bracket the limit.
    const std::string cases[] = {
        "1.2e4932",
        "-1.2e4932",
        "1e4999",
        "0.000000000000000000000000000000000000001e4999",
        std::string(400, '9') + "e4600",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE("text \"" + text.substr(0, 40) + "\"");
        EXPECT_THROW(TextToExtended(text, '.'), EOverflow);
    }
}

// A Qt application calls setlocale(LC_ALL, ""), so the conversions must give
// the same results under a locale whose decimal point is a comma. Such a
// locale is taken from the system if one is installed, else compiled into a
// temporary folder.
class CommaLocale : public ::testing::Test {
protected:
    // Leaves LC_NUMERIC set to a comma locale or skips the test. setlocale returns null and
    // changes nothing when a name is not installed, so the loop can simply try one after another.
    void SetUp() override {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name)) return;
        }
        // A writable array, since mkdtemp replaces the six X characters in place.
        char folder[] = "/tmp/conversions_test_XXXXXX";
        if (!mkdtemp(folder)) GTEST_SKIP() << "no temporary folder";
        // Stored before anything else can go wrong: googletest calls TearDown even after a skip in
        // SetUp, and a non-empty folder_ is what tells it to clean up.
        folder_ = folder;
        const std::string source = folder_ + "/comma.src";
        if (FILE* f = std::fopen(source.c_str(), "w")) {
            std::fputs(
                "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                "grouping 3;3\nEND LC_NUMERIC\n",
                f);
            // Closing flushes the source to disk before localedef reads it.
            std::fclose(f);
        }
        // The source defines LC_NUMERIC alone, so localedef warns about the other categories; -c
        // makes it write the locale regardless.
        const std::string command = "localedef -c -i '" + source + "' -f UTF-8 '" + folder_ +
                                    "/xx_XX.UTF-8' >/dev/null 2>&1";
        // The exit status is ignored, because the setlocale call below shows whether a usable
        // locale came out.
        [[maybe_unused]] const int rc = std::system(command.c_str());
        // glibc looks up LOCPATH when setlocale runs, so it must be set first.
        setenv("LOCPATH", folder_.c_str(), 1);
        if (!std::setlocale(LC_NUMERIC, "xx_XX.UTF-8"))
            GTEST_SKIP() << "no locale with a decimal comma is available";
    }
    // Runs after a skipped SetUp too. Without the return to "C", later tests in this process would
    // run with a decimal comma.
    void TearDown() override {
        std::setlocale(LC_NUMERIC, "C");
        if (!folder_.empty()) {
            unsetenv("LOCPATH");
            [[maybe_unused]] const int rc = std::system(("rm -rf '" + folder_ + "'").c_str());
        }
    }

private:
    // Empty when an installed locale was used; then there is no folder to delete and no LOCPATH to
    // unset.
    std::string folder_;
};

TEST_F(CommaLocale, ConversionsIgnoreTheCLibraryLocale) {
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    // Proves that the C library really prints a comma now; otherwise the checks below would pass
    // without testing anything.
    ASSERT_EQ(std::string(printed), "1,5") << "the comma locale is not in effect";

    // A reader built on plain strtod would stop at the point here and return 1.
    EXPECT_EQ(TextToFloat("1.5", '.'), 1.5);
    EXPECT_EQ(TextToFloat("0.005", '.'), 0.005);
    EXPECT_EQ(TextToFloat("30,5", ','), 30.5);
    EXPECT_EQ(TextToFloat(kExtendedTie + std::string(300, '0') + "1", '.'),
              std::nextafter(1.0, 2.0));
    // The separator argument alone decides, so the comma is refused although the locale uses it.
    EXPECT_THROW(TextToFloat("1,5", '.'), EConvertError);
    EXPECT_EQ(GridNumberText(30.5, '.'), "30.500");
    EXPECT_EQ(GridNumberText(-2.5e20, '.'), "-2.5E20");
    EXPECT_EQ(GeneralNumberText(1.5e-7, '.'), "1.5E-7");
    // Four digits, so that a thousands separator taken from the locale would show.
    EXPECT_EQ(IntToText(1000), "1000");
    EXPECT_EQ(TextToInt("1000"), 1000);
}

// ----------------------------------------------------------------------------
// TextToInt

TEST(TextToInt, ReadsDecimalWholeNumbers) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"0", 0},
        {"2", 2},
        {"3", 3},
        {"-1", -1},
        {"+7", 7},
        {"   90", 90},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-0000000000002147483648", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToInt(c.text), c.expected);
    }
}

// Unlike TextToFloat, a trailing space is refused ("1 "). A value out of range, such as 2147483648
// = INT_MAX + 1, is a conversion error with the same message, not an EOverflow.
TEST(TextToInt, RejectsOtherTexts) {
    for (const std::string text :
         {"", " ", "+", "-", "1.5", "1e3", "1 ", "1 2", "0x10", "$10", "abc", "2147483648",
          "-2147483649", "99999999999999999999", "\t1"}) {
        SCOPED_TRACE("text \"" + text + "\"");
        try {
            TextToInt(text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

// ----------------------------------------------------------------------------
// GridNumberText, GeneralNumberText, IntToText

struct FormatCase {
    double value;
    const char* expected;
};

// Works for both formats because they share one signature. It always passes '.', so other
// separators need checks of their own.
void ExpectTexts(std::string (*format)(double, char), std::initializer_list<FormatCase> cases) {
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(format(c.value, '.'), c.expected);
    }
}

// The result has three decimals, but at most fifteen significant digits are real.
// 1234567890123.4567 has 13 integer digits, which leaves two decimals: .46, padded to .460. With
// 14 integer digits one is left (.600), and with 15 none (.000).
TEST(GridNumberText, FixedWithThreeDecimals) {
    ExpectTexts(
        GridNumberText,
        {
            {0.0, "0.000"},
            {30.0, "30.000"},
            {-4.5, "-4.500"},
            {0.5, "0.500"},
            {1000000.0, "1000000.000"},
            {12.3456, "12.346"},
            {-12.3454, "-12.345"},
            // Values that round to zero carry no sign.
            {-0.0, "0.000"},
            {-0.0004, "0.000"},
            {0.0004, "0.000"},
            {-1e-300, "0.000"},
            {std::numeric_limits<double>::denorm_min(), "0.000"},
            // Rounding on the exact expansion of the double, half away from zero.
            {0.0005, "0.001"},  // 0.000500000000000000010408...
            {-0.0005, "-0.001"},
            {1.0005, "1.000"},    // 1.000499999999999944932...
            {2.0005, "2.001"},    // 2.000500000000000166977...
            {30.0005, "30.000"},  // 30.000499999999998834709...
            {0.0625, "0.063"},    // an exact tie goes away from zero
            {-0.0625, "-0.063"},
            {0.9995, "1.000"},  // 0.999500000000000055067...
            {999.9999, "1000.000"},
            {0.005, "0.005"},
            {0.1235, "0.123"},  // 0.123499999999999998667...
            // From 13 integer digits on, the decimals past the fifteenth
            // significant digit are zeros.
            {999999999999.9996, "1000000000000.000"},  // 12 digits: rounded at three decimals
            {123456789012.3456, "123456789012.346"},
            {1234567890123.4567, "1234567890123.460"},
            {-1234567890123.4567, "-1234567890123.460"},
            {9999999999999.996, "10000000000000.000"},
            {12345678901234.567, "12345678901234.600"},
            {123456789012345.67, "123456789012346.000"},
            {999999999999999.0, "999999999999999.000"},
            {999999999999999.4, "999999999999999.000"},
        });
}

// Both formats write these the same way: the grid falls back on the general
// format from 1E15 on.
TEST(GridNumberText, GeneralFormatFrom1E15) {
    // One list serves both functions, so their texts cannot drift apart. The exponent has neither
    // a plus sign nor padding, and the mantissa drops trailing zeros: 1E15, not
    // 1.00000000000000E+15.
    const std::initializer_list<FormatCase> cases = {
        {1e15, "1E15"},
        {-1e15, "-1E15"},
        {999999999999999.9, "1E15"},  // rounds to 15 significant digits first
        {-2.5e20, "-2.5E20"},
        {1.5e20, "1.5E20"},
        {123456789012345678901.0, "1.23456789012346E20"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e23, "1E23"},  // 99999999999999991611392
        {DBL_MAX, "1.79769313486232E308"},
        {kInf, "INF"},
        {-kInf, "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    ExpectTexts(GridNumberText, cases);
    ExpectTexts(GeneralNumberText, cases);
}

// Covers the fixed form, the exponent form and a value that rounds to zero and loses its sign.
TEST(GridNumberText, WritesTheGivenSeparator) {
    EXPECT_EQ(GridNumberText(30.5, ','), "30,500");
    EXPECT_EQ(GridNumberText(-0.0004, ','), "0,000");
    EXPECT_EQ(GridNumberText(-2.5e20, ','), "-2,5E20");
    EXPECT_EQ(GridNumberText(1234567890123.4567, ','), "1234567890123,460");
}

// Digits are counted from the first non-zero one, so 0.0000123456789012346 still shows fifteen.
// The choice between plain and exponent form follows the rounding: 0.0000099999999999999995
// becomes 1E-5 first and is then written plainly, while 9E-6 stays below the limit.
TEST(GeneralNumberText, FifteenSignificantDigits) {
    ExpectTexts(GeneralNumberText,
                {
                    {0.0, "0"},
                    {-0.0, "0"},
                    {16.0, "16"},
                    {-15.0, "-15"},
                    {43.0, "43"},
                    {1000.0, "1000"},
                    {0.5, "0.5"},
                    {-0.25, "-0.25"},
                    {0.1, "0.1"},
                    {1.0 / 3.0, "0.333333333333333"},
                    {2.0 / 3.0, "0.666666666666667"},
                    {0.0625, "0.0625"},
                    {123456789012345.67, "123456789012346"},
                    {999999999999999.0, "999999999999999"},
                    {0.00001, "0.00001"},
                    {0.000012345678901234567, "0.0000123456789012346"},
                    {0.0000099999999999999995, "0.00001"},  // rounds up to the fixed range
                    {0.000009, "9E-6"},
                    {1.5e-7, "1.5E-7"},
                    {-1.5e-7, "-1.5E-7"},
                    {1e-300, "1E-300"},
                    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
                });
    EXPECT_EQ(GeneralNumberText(0.5, ','), "0,5");
    EXPECT_EQ(GeneralNumberText(1.5e-7, ','), "1,5E-7");
}

// For whole numbers in the int range the general format must equal IntToText, with no separator or
// exponent. The ends of int have ten digits, well within fifteen, and a double holds them exactly.
TEST(GeneralNumberText, ChartLabelsOfWholeNumbers) {
    for (int k = -1000; k <= 1000; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(GeneralNumberText(k, '.'), IntToText(k));
    }
    EXPECT_EQ(GeneralNumberText(2147483647.0, '.'), "2147483647");
    EXPECT_EQ(GeneralNumberText(-2147483648.0, '.'), "-2147483648");
}

// INT_MIN matters because its magnitude does not fit an int, so a conversion that negates the
// value first would overflow.
TEST(IntToText, PlainDecimal) {
    const struct {
        int value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-1, "-1"},
        {90, "90"},
        {1000, "1000"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(IntToText(c.value), c.expected);
}

// ----------------------------------------------------------------------------
// ErrorBoxMessage

TEST(ErrorBoxMessage, AppendsAFullStopAfterCharactersAboveIt) {
    const struct {
        std::string message;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"value", "value."},
        {"Floating point overflow", "Floating point overflow."},
        {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
        {"abc.", "abc."},
        {"abc!", "abc!"},
        {"abc)", "abc)"},
        {"abc'", "abc'"},
        {"abc-", "abc-"},
        {"abc ", "abc "},
        {"abc/", "abc/."},  // '/' follows '.'
        {"abc1", "abc1."},
        {"''", "''"},
        {"abc\xE9", "abc\xE9."},  // a byte above 127 counts as unsigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("message \"" + c.message + "\"");
        EXPECT_EQ(ErrorBoxMessage(c.message), c.expected);
    }
}

}  // namespace
