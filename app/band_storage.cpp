#include "app/band_storage.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// The decimal digits of the whole numbers 1 to n, for n >= 0.
std::uint64_t DigitsUpTo(std::int64_t n) {
    std::uint64_t total = 0;
    std::int64_t first = 1;  // the first number with `digits` digits
    for (std::uint64_t digits = 1; first <= n; ++digits, first *= 10)
        total += static_cast<std::uint64_t>(std::min(n, first * 10 - 1) - first + 1) * digits;
    return total;
}

// The decimal digits of the whole numbers from to to, for 0 <= from <= to.
std::uint64_t DigitsBetween(std::int64_t from, std::int64_t to) {
    return DigitsUpTo(to) - DigitsUpTo(from - 1 < 0 ? 0 : from - 1) + (from == 0 ? 1 : 0);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A decimal number at the start of text, after spaces; false for anything
// else, such as a cgroup's "max".
bool ReadNumber(std::string_view text, std::uint64_t& value) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    return result.ec == std::errc();
}

// The value of a "Name:   123 kB" line of /proc/meminfo, in bytes.
bool MemInfoField(const std::string& meminfo, std::string_view name, std::uint64_t& bytes) {
    const std::string_view all(meminfo);
    for (std::size_t line = 0; line < all.size();) {
        const std::size_t end = std::min(all.find('\n', line), all.size());
        const std::string_view text = all.substr(line, end - line);
        if (text.size() > name.size() && text.substr(0, name.size()) == name &&
            text[name.size()] == ':') {
            if (!ReadNumber(text.substr(name.size() + 1), bytes)) return false;
            bytes *= 1024;
            return true;
        }
        line = end + 1;
    }
    return false;
}

// What the kernel can still hand out: the memory it can reclaim without
// swapping (MemAvailable, or free plus page cache on kernels without it) and
// the free swap.
std::uint64_t KernelAvailable() {
    const std::string meminfo = ReadText("/proc/meminfo");
    std::uint64_t available = 0, swap = 0;
    if (!MemInfoField(meminfo, "MemAvailable", available)) {
        std::uint64_t free = 0, cached = 0;
        if (!MemInfoField(meminfo, "MemFree", free)) {
            const long pages = sysconf(_SC_AVPHYS_PAGES);
            return pages > 0 ? static_cast<std::uint64_t>(pages) *
                                   static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE))
                             : UINT64_MAX;
        }
        MemInfoField(meminfo, "Cached", cached);
        available = free + cached;
    }
    MemInfoField(meminfo, "SwapFree", swap);
    return available + swap;
}

// The room left under the memory limits of the process's cgroup and its
// parents (cgroup v2: memory.max less memory.current; v1:
// memory.limit_in_bytes less memory.usage_in_bytes).
std::uint64_t CgroupRoom() {
    std::uint64_t room = UINT64_MAX;
    std::istringstream lines(ReadText("/proc/self/cgroup"));
    for (std::string line; std::getline(lines, line);) {
        // "0::/path" for v2, "4:memory:/path" for the v1 memory controller.
        const std::size_t colon1 = line.find(':');
        const std::size_t colon2 = line.find(':', colon1 + 1);
        if (colon1 == std::string::npos || colon2 == std::string::npos) continue;
        const std::string controllers = line.substr(colon1 + 1, colon2 - colon1 - 1);
        std::string root, limitFile, usageFile;
        if (line.compare(0, colon1, "0") == 0 && controllers.empty()) {
            root = "/sys/fs/cgroup";
            limitFile = "/memory.max";
            usageFile = "/memory.current";
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            root = "/sys/fs/cgroup/memory";
            limitFile = "/memory.limit_in_bytes";
            usageFile = "/memory.usage_in_bytes";
        } else {
            continue;
        }
        std::string path = line.substr(colon2 + 1);
        while (true) {
            std::uint64_t limit = 0, usage = 0;
            if (ReadNumber(ReadText(root + path + limitFile), limit) &&
                ReadNumber(ReadText(root + path + usageFile), usage))
                room = std::min(room, limit > usage ? limit - usage : 0);
            if (path.empty() || path == "/") break;
            path.erase(path.find_last_of('/'));
        }
    }
    return room;
}

// The room left under a resource limit for the part of the address space it
// counts, given in pages by field `field` of /proc/self/statm.
std::uint64_t RlimitRoom(int resource, int field) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
    std::istringstream statm(ReadText("/proc/self/statm"));
    std::uint64_t pages = 0;
    for (int i = 0; i <= field; ++i) statm >> pages;
    const std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

std::uint64_t BandLabelChars(int low, int high) {
    if (low > high) return 0;
    std::uint64_t chars = 0;
    if (low < 0) {
        // Magnitudes from -min(high, -1) to -low, each with its sign.
        const std::int64_t from = high < 0 ? -std::int64_t{high} : 1;
        const std::int64_t to = -std::int64_t{low};
        chars += DigitsBetween(from, to) + static_cast<std::uint64_t>(to - from + 1);
    }
    if (high >= 0) chars += DigitsBetween(low > 0 ? low : 0, high);
    return chars;
}

bool BandFits(int low, int high, std::uint64_t available) {
    if (low > high) return true;
    const std::uint64_t points = static_cast<std::uint64_t>(std::int64_t{high} - low + 1);
    const std::uint64_t labelChars = BandLabelChars(low, high);
    if (points > TLineSeries::kMaxPoints || labelChars > TLineSeries::kMaxLabelChars) return false;
    // Well inside 64 bits: at most 2^32 points of at most 11 characters.
    return TLineSeries::StorageBytes(kChartSeries, points, labelChars) <= available;
}

std::uint64_t AvailableMemoryBytes() {
    // statm fields: 0 the whole address space, 5 data and stack.
    return std::min(
        {KernelAvailable(), CgroupRoom(), RlimitRoom(RLIMIT_AS, 0), RlimitRoom(RLIMIT_DATA, 5)});
}
