// The checked pricing model against the same formulas in plain, unchecked
// long double arithmetic: one price under each model, and the 24 evaluations
// of one press of Calculate (two prices and ten sensitivities). After the
// runs it prints each pair's ratio checked / unchecked, of the medians when
// the runs are repeated. Unless told otherwise it repeats each benchmark 9
// times, interleaved at random, and shows only the aggregates.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/sensitivity.h"
#include "bench_support.h"
#include "pricing/pricing.h"

namespace {

// ---- The baseline: the same steps and roundings, no checks. ----
namespace plain {

using LD = long double;

// A polynomial approximation of the cumulative normal distribution, worked out for |x| and
// mirrored for negative x. At x = 0, t is 1, the polynomial sums to about 1.253314 and z is c,
// about 0.398942, so the result is 0.5. The casts to double are the rounding points; moving one
// can change the last bits and the work being compared.
double N(double x) {
    const double a = std::fabs(x);
    const double t = static_cast<double>(1 / (1 + LD(0.2316419) * a));
    const LD c = 1 / std::sqrt(static_cast<LD>(static_cast<double>(2 * LD(3.14159265358979))));
    const LD z = std::exp(static_cast<LD>(static_cast<double>((-LD(a) * a) * 0.5))) * c;
    const LD tt = t;
    const LD s = 0.31938153 * tt + -0.356563782 * tt * tt + 1.781477937 * tt * tt * tt +
                 -1.821255978 * tt * tt * tt * tt + 1.330274429 * tt * tt * tt * tt * tt;
    const double e = static_cast<double>(1 - z * s);
    // Uses N(-x) = 1 - N(x), starting from e after its rounding to double, so this branch rounds
    // twice. A NaN also lands here and stays NaN.
    return x >= 0 ? e : static_cast<double>(1 - LD(e));
}

double Price(bool call, int code, double K, double S, double days, double q, double rate,
             double vol) {
    const double T = static_cast<double>(LD(days) * (1.0 / 365));
    const double sigma = static_cast<double>(LD(vol) * 0.01);
    const double r = static_cast<double>(LD(rate) * 0.01);
    // The quotient is rounded to double before the logarithm, which is itself taken in long
    // double.
    const LD L = std::log(static_cast<LD>(static_cast<double>(LD(S) / K)));
    const LD half = (LD(sigma) * sigma) * 0.5;
    const LD num = code == IndexModel ? L + (((LD(r) - q) + half) * T) : L + (half * T);
    const double d1 = static_cast<double>(num / (std::sqrt(LD(T)) * sigma));
    const double d2 = static_cast<double>(LD(d1) - std::sqrt(LD(T)) * sigma);
    // Only the exponent is rounded to double; the factor stays long double until the whole price
    // is rounded.
    const auto disc = [T](double x) {
        return std::exp(static_cast<LD>(static_cast<double>(-LD(x) * T)));
    };
    if (code == IndexModel) {
        if (call) return static_cast<double>(N(d1) * (disc(q) * S) - N(d2) * (disc(r) * K));
        return static_cast<double>(N(-d2) * (disc(r) * K) - N(-d1) * (disc(q) * S));
    }
    const LD E = disc(r);
    if (call) return static_cast<double>((N(d1) * LD(S) - N(d2) * LD(K)) * E);
    return static_cast<double>((N(-d2) * LD(K) - N(-d1) * LD(S)) * E);
}

// This and PutPrice fix the option side, leaving the signature that both OnePrice's template
// parameter and PriceFunction need.
double CallPrice(int code, double K, double S, double days, double q, double rate, double vol) {
    return Price(true, code, K, S, days, q, rate, vol);
}
double PutPrice(int code, double K, double S, double days, double q, double rate, double vol) {
    return Price(false, code, K, S, days, q, rate, vol);
}

// Finite differences over P: three evaluations for Gamma, two for each other kind. That is 11 per
// option and 22 for both, and the two prices bring a press of Calculate to 24.
double Sensitivity(SensitivityKind kind, PriceFunction P, int code, double K, double S, double days,
                   double q, double rate, double vol) {
    const auto moved = [](double x, double step) { return static_cast<double>(LD(x) + step); };
    switch (kind) {
    case SensitivityKind::Delta:
        // A central difference across 0.00002, hence a factor of about 1 / 0.00002 = 50000.
        // Subtracting 2^-37 gives the next double below 50000.
        return static_cast<double>((LD(P(code, K, moved(S, 0.00001), days, q, rate, vol)) -
                                    P(code, K, moved(S, -0.00001), days, q, rate, vol)) *
                                   (50000.0 - 0x1p-37));
    // The second difference with step 0.0001, scaled by 1 / 0.0001^2 = 1e8.
    case SensitivityKind::Gamma: {
        const LD a = P(code, K, moved(S, 0.0001), days, q, rate, vol);
        const LD c = P(code, K, S, days, q, rate, vol);
        const LD b = P(code, K, moved(S, -0.0001), days, q, rate, vol);
        return static_cast<double>(((a - 2 * c) + b) * 1e8);
    }
    // The change in price when one day passes, not divided by anything. Below one day the moved T
    // is negative and its square root NaN.
    case SensitivityKind::Theta:
        return static_cast<double>(LD(P(code, K, S, moved(days, -1), q, rate, vol)) -
                                   P(code, K, S, days, q, rate, vol));
    // The price change across 0.01 percentage points of volatility, half on either side: 44.995 to
    // 45.005 at the default 45.
    case SensitivityKind::Vega:
        return static_cast<double>(LD(P(code, K, S, days, q, rate, moved(vol, 0.005))) -
                                   P(code, K, S, days, q, rate, moved(vol, -0.005)));
    // One-sided, unlike Vega: the rate goes up by 0.01 points, say from 23 to 23.01.
    case SensitivityKind::Rho:
        return static_cast<double>(LD(P(code, K, S, days, q, moved(rate, 0.01), vol)) -
                                   P(code, K, S, days, q, rate, vol));
    }
    return 0;
}

}  // namespace plain

// The form's defaults, read through volatile so nothing is folded away.
struct Defaults {
    volatile double K = 30, S = 30, days = 90, q = 0, rate = 23, vol = 45;
};

// The price function is a template argument, so the checked and the plain model run through the
// same loop, with no function pointer passed at run time.
template <double (*Price)(int, double, double, double, double, double, double)>
void OnePrice(benchmark::State& state) {
    Defaults in;
    const int code = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Price(code, in.K, in.S, in.days, in.q, in.rate, in.vol));
}

// Both Calculate loops walk this table, so a change here alters both sides alike, but also the 24
// in their names.
constexpr SensitivityKind Kinds[] = {SensitivityKind::Delta, SensitivityKind::Gamma,
                                     SensitivityKind::Theta, SensitivityKind::Vega,
                                     SensitivityKind::Rho};

void Calculate(benchmark::State& state) {
    Defaults in;
    const int code = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(CallPrice(code, in.K, in.S, in.days, in.q, in.rate, in.vol));
        benchmark::DoNotOptimize(PutPrice(code, in.K, in.S, in.days, in.q, in.rate, in.vol));
        for (OptionKind option : {OptionKind::Call, OptionKind::Put})
            for (SensitivityKind kind : Kinds)
                benchmark::DoNotOptimize(
                    Sensitivity(kind, option, code, in.K, in.S, in.days, in.q, in.rate, in.vol));
    }
}

// Must keep the same calls in the same order as Calculate, or the ratio compares different work.
void CalculateUnchecked(benchmark::State& state) {
    Defaults in;
    const int code = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            plain::CallPrice(code, in.K, in.S, in.days, in.q, in.rate, in.vol));
        benchmark::DoNotOptimize(plain::PutPrice(code, in.K, in.S, in.days, in.q, in.rate, in.vol));
        for (PriceFunction price : {plain::CallPrice, plain::PutPrice})
            for (SensitivityKind kind : Kinds)
                benchmark::DoNotOptimize(plain::Sensitivity(kind, price, code, in.K, in.S, in.days,
                                                            in.q, in.rate, in.vol));
    }
}

// The console report, then the ratios of the pairs "<name>/checked/<arg>"
// and "<name>/unchecked/<arg>".
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    // Collects the pairs across calls, since the two halves of a pair need not arrive together.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!bench::IsRatioRun(run)) continue;
            const std::string& name = run.run_name.function_name;
            const auto slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            // "CallPrice/checked" with argument 1 gets the key "CallPrice/1", which its unchecked
            // partner shares. Any suffix other than "checked" counts as unchecked.
            Pair& pair = pairs_[name.substr(0, slash) + "/" + run.run_name.args];
            (name.substr(slash + 1) == "checked" ? pair.checked : pair.unchecked) =
                run.GetAdjustedCPUTime();
            repetitions_ = run.repetitions;
        }
    }

    // Prints a row only when both halves have a time, so a filter that leaves out one side drops
    // the row instead of dividing by zero. Times of 150 and 100 print as 1.500x. The heading's ns
    // relies on the benchmarks below setting no other unit.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string of = repetitions_ > 1
                                   ? "medians of " + std::to_string(repetitions_) + " repetitions"
                                   : "one run each";
        std::printf("\nchecked / unchecked, CPU time in ns, %s:\n", of.c_str());
        for (const auto& [name, pair] : pairs_)
            if (pair.checked > 0 && pair.unchecked > 0)
                std::printf("%-16s %10.0f %10.0f %7.3fx\n", name.c_str(), pair.checked,
                            pair.unchecked, pair.checked / pair.unchecked);
    }

private:
    struct Pair {
        double checked = 0, unchecked = 0;
    };
    // Ordered by key, so the table's order does not depend on the order of the runs.
    std::map<std::string, Pair> pairs_;
    long long repetitions_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = bench::WithDefaultFlags(argc, argv, 9);
    // Leaves out the closing null pointer: with no arguments given, the program name, three
    // default flags and the null make 5 entries, and count is 4.
    int count = static_cast<int>(args.size()) - 1;
    // Takes the flags it knows out of args and lowers count, so what remains for the next check is
    // unrecognised.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Registered during static initialisation, so before main runs. Both sides of a pair need the same
// name before the last slash and the same arguments, or RatioReporter cannot match them.
BENCHMARK(OnePrice<CallPrice>)->Name("CallPrice/checked")->Arg(IndexModel)->Arg(FuturesModel);
BENCHMARK(OnePrice<plain::CallPrice>)
    ->Name("CallPrice/unchecked")
    ->Arg(IndexModel)
    ->Arg(FuturesModel);
BENCHMARK(OnePrice<PutPrice>)->Name("PutPrice/checked")->Arg(IndexModel)->Arg(FuturesModel);
BENCHMARK(OnePrice<plain::PutPrice>)
    ->Name("PutPrice/unchecked")
    ->Arg(IndexModel)
    ->Arg(FuturesModel);
BENCHMARK(Calculate)->Name("Calculate24/checked")->Arg(IndexModel)->Arg(FuturesModel);
BENCHMARK(CalculateUnchecked)->Name("Calculate24/unchecked")->Arg(IndexModel)->Arg(FuturesModel);
