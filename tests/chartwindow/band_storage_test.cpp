// What the chart's series need for a band, and the memory the machine gives.

#include "app/band_storage.h"

#include <sys/resource.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/numeric/conversions.h"

namespace {

// The labels' characters counted one by one, as the handler writes them.
std::uint64_t CountedLabelChars(int low, int high) {
    std::uint64_t chars = 0;
    for (std::int64_t x = low; x <= high; ++x)
        chars += GeneralNumberText(static_cast<double>(x), '.').size();
    return chars;
}

}  // namespace

TEST(BandStorage, LabelCharsAreTheDigitsAndSignsOfThePrices) {
    const struct {
        int low, high;
    } bands[] = {
        {16, 43},
        {0, 0},
        {-1, -1},
        {-15, 75},
        {-1001, 1001},
        {1, 9},
        {9, 10},
        {99, 100},
        {-100, -99},
        {0, 99999},
        {-99999, -1},
        {9999990, 10000010},
        {INT_MAX - 20, INT_MAX},
        {INT_MIN, INT_MIN + 20},
        {999999990, 1000000010},
        {43, 16},
    };
    for (const auto& b : bands) {
        SCOPED_TRACE(testing::Message() << b.low << " to " << b.high);
        EXPECT_EQ(BandLabelChars(b.low, b.high), CountedLabelChars(b.low, b.high));
    }
    // Every 32-bit whole number: ten digits from 1e9 up, eleven characters
    // for the negatives from -1e9 down.
    const std::uint64_t digits = 9ull + 90 * 2 + 900 * 3 + 9000 * 4 + 90000 * 5 + 900000 * 6 +
                                 9000000 * 7 + 90000000 * 8 + 900000000ull * 9;
    EXPECT_EQ(BandLabelChars(INT_MIN, INT_MAX),
              1 + digits + (INT_MAX - 999999999ull) * 10 +  // 0 and the positives
                  digits + 2147483648ull + (2147483648ull - 999999999) * 10);  // the negatives
}

TEST(BandStorage, ABandFitsInItsReservedStorage) {
    // The defaults: 28 points of a double in each of four series, one colour
    // run of 16 bytes each, and the 28 labels of two characters held once,
    // each with its 8-byte end.
    const std::uint64_t defaults = 4 * (28 * 8 + 16) + 28 * 8 + 56;
    EXPECT_TRUE(BandFits(16, 43, defaults));
    EXPECT_FALSE(BandFits(16, 43, defaults - 1));
    EXPECT_TRUE(BandFits(43, 16, 0));  // no points
    EXPECT_TRUE(BandFits(30, 30, 4 * (8 + 16) + 8 + 2));
    EXPECT_FALSE(BandFits(30, 30, 4 * (8 + 16) + 8 + 1));
}

// A series indexes points and label characters in 64 bits, so every band of
// 32-bit whole numbers is judged by its memory alone, also past 2^32 label
// characters, where 32-bit label ends would wrap.
TEST(BandStorage, EveryBandIsJudgedByItsMemoryAlone) {
    const std::uint64_t allChars = BandLabelChars(INT_MIN, INT_MAX);
    const std::uint64_t all = 4 * ((1ull << 32) * 8 + 16) + (1ull << 32) * 8 + allChars;
    EXPECT_TRUE(BandFits(INT_MIN, INT_MAX, all));
    EXPECT_FALSE(BandFits(INT_MIN, INT_MAX, all - 1));
    EXPECT_TRUE(BandFits(0, INT_MAX, UINT64_MAX));
    // 429,496,730 labels of ten characters: one past 2^32 - 1 characters.
    const int low = 1000000000;
    ASSERT_GT(BandLabelChars(low, low + 429496729), std::uint64_t{UINT32_MAX});
    EXPECT_TRUE(BandFits(low, low + 429496729, UINT64_MAX));
}

// The kernel's figure bounds what is available, and so does an address-space
// limit of the process.
TEST(BandStorage, AvailableMemoryHonoursTheKernelAndTheAddressSpaceLimit) {
    std::ifstream meminfo("/proc/meminfo");
    std::uint64_t total = 0, swap = 0;
    for (std::string name; meminfo >> name;) {
        std::uint64_t kb = 0;
        meminfo >> kb;
        if (name == "MemTotal:") total = kb * 1024;
        if (name == "SwapTotal:") swap = kb * 1024;
        meminfo.ignore(100, '\n');
    }
    ASSERT_GT(total, 0u);
    const std::uint64_t available = AvailableMemoryBytes();
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, total + swap);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    const std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::uint64_t room = 64ull << 20;
    rlimit limited = saved;
    limited.rlim_cur = used + room;
    if (saved.rlim_max != RLIM_INFINITY && limited.rlim_cur > saved.rlim_max)
        GTEST_SKIP() << "the hard limit leaves no room";
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    const std::uint64_t limitedAvailable = AvailableMemoryBytes();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_LE(limitedAvailable, room);
    EXPECT_GT(limitedAvailable, room / 2);
}
