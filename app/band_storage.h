#pragma once
// What the chart's four line series need to hold one band of whole prices,
// and the memory the machine can give, so that the selection handler can
// refuse a band that cannot be held before it changes the chart.
//
// The figures are those of TLineSeries: the series of one chart hold a value
// per point each and the labels, which agree from series to series, once.

#include <cstdint>

#include "platform/chart/chart.h"

inline constexpr int kChartSeries = 4;

// The characters of the labels of the whole prices low to high: the decimal
// digits of each, with "-" before a negative one. 0 when low exceeds high.
std::uint64_t BandLabelChars(int low, int high);

// Whether the four series can take the band low to high: each can index it,
// and their storage, reserved before the passes, is at most `available`
// bytes.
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
