#pragma once
// What the benchmarks that print ratios share: their default flags, and the
// reported run that stands for a case.

#include <benchmark/benchmark.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace bench {

// The run a ratio takes: the median of repeated runs, or the only run.
inline bool IsRatioRun(const benchmark::BenchmarkReporter::Run& run) {
    using Run = benchmark::BenchmarkReporter::Run;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    return !run.error_occurred && (median || single);
}

// The program's arguments, with these defaults unless they are given: each
// case repeated `repetitions` times, interleaved at random, only the
// aggregates shown. Ends with a null pointer, as argv does.
inline std::vector<char*> WithDefaultFlags(int argc, char** argv, int repetitions) {
    static std::list<std::string> added;
    const auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    std::vector<char*> args(argv, argv + argc);
    const auto add = [&](std::string flag) { args.push_back(added.emplace_back(flag).data()); };
    if (!given("--benchmark_repetitions"))
        add("--benchmark_repetitions=" + std::to_string(repetitions));
    if (!given("--benchmark_enable_random_interleaving"))
        add("--benchmark_enable_random_interleaving=true");
    if (!given("--benchmark_display_aggregates_only") &&
        !given("--benchmark_report_aggregates_only"))
        add("--benchmark_display_aggregates_only=true");
    args.push_back(nullptr);
    return args;
}

}  // namespace bench
