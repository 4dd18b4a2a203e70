#pragma once
// What the chart's four line series need to hold one band of whole prices,
// and the memory the machine can give, so that the selection handler can
// refuse a band that cannot be held before it changes the chart.
//
// The figures follow how TLineSeries keeps its points: per point a value (a
// double), a colour (a 32-bit RGBA value) and the end of its label (a 32-bit
// offset), and the label's UTF-16 characters. Its point indexes are int.

#include <climits>
#include <cstdint>

inline constexpr int kChartSeries = 4;
inline constexpr std::uint64_t kSeriesBytesPerPoint =
    sizeof(double) + sizeof(std::uint32_t) + sizeof(std::uint32_t);
inline constexpr std::uint64_t kSeriesBytesPerLabelChar = sizeof(char16_t);
// The most a series can index: points by int, label characters by 32-bit ends.
inline constexpr std::uint64_t kSeriesMaxPoints = INT_MAX;
inline constexpr std::uint64_t kSeriesMaxLabelChars = UINT32_MAX;

// The bytes one series holds for this many points and label characters.
constexpr std::uint64_t SeriesStorageBytes(std::uint64_t points, std::uint64_t labelChars) {
    return points * kSeriesBytesPerPoint + labelChars * kSeriesBytesPerLabelChar;
}

// The characters of the labels of the whole prices low to high: the decimal
// digits of each, with "-" before a negative one. 0 when low exceeds high.
std::uint64_t BandLabelChars(int low, int high);

// Whether each of the four series can take the band low to high: it can
// index it, and twice the four series' storage (room for their arrays to
// grow) is at most `available` bytes.
bool BandFits(int low, int high, std::uint64_t available);

// Memory that the machine is not asked for: less than the window's own
// drawing takes.
inline constexpr std::uint64_t kAlwaysGivenBytes = std::uint64_t{1} << 20;

// The memory, in bytes, that this process can be given now without being
// refused or killed: the least of what the kernel can still hand out (the
// memory it can reclaim without swapping plus the free swap), the room left
// under the process's memory cgroup limits, and the room left under its
// address-space and data-segment limits.
std::uint64_t AvailableMemoryBytes();
