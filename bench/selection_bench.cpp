// One selection of a result cell in the real main window (offscreen), from
// the handler to the first drawn picture of the chart, against the same
// price and Sensitivity calls writing their values into plain arrays.
//
// The inputs: price 1,000,000 and volatility 20 (400,001 charted prices),
// every other input at the form's defaults; the strike at the form's 30
// (atm:0) or at the money (atm:1). The cells: row 3, the call's Gamma, and
// row 1, the call's price (its profit and loss).
// The baseline, "the passes": the two premiums, the band and the passes with
// the same price / Sensitivity calls and arithmetic, the values only, into
// four arrays with room for the band; no labels, no chart.
//   BM_Selection       the handler, the chart's deferred rebuild and a grab of
//                      the chart widget, repeated in one window (after one
//                      untimed selection of the same cell), each timed in turn
//                      with one run of the passes
//   BM_FreshSelection  the first selection in a fresh process: the benchmark
//                      runs itself again (/proc/self/exe) for each sample; the
//                      child builds and shows the window, draws it once, and
//                      times the one selection and its first picture. In turn
//                      with it, the passes' first run in a fresh process.
// The time reported is the selection's; the counter passes_ms is the passes',
// and ratio is selections / passes of the repetition.
// Counters: series_B_per_price is what the four series hold by their own
// account of their arrays' capacities (TChart::SeriesHeldBytes), per charted
// price; heap_B_per_price is the growth of the allocated heap (mallinfo2, in
// use plus mapped) over the fresh process's selection, per charted price.
//
// Unless told otherwise, each case runs 5 times, interleaved at random; after
// the runs the medians and the median ratios are printed side by side.

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/option.h"
#include "app/profit_loss.h"
#include "app/sensitivity.h"
#include "app/version.h"
#include "bench_support.h"
#include "platform/numeric/extended.h"
#include "platform/ui/application.h"
#include "pricing/pricing.h"

extern char** environ;

namespace {

// The form's defaults, but for the price, the volatility and perhaps the
// strike.
constexpr double kPrice = 1000000, kVolatility = 20, kDefaultStrike = 30;
constexpr double kDays = 90, kRate = 23, kYield = 0;
constexpr int kMultiplier = 1, kCommission = 0, kMilestoneDays = 90;

double Strike(bool atTheMoney) { return atTheMoney ? kPrice : kDefaultStrike; }

// The heap in use, mapped chunks included.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

TForm1& Window() {
    static TApplication* app = [] {
        auto* a = new TApplication;
        a->SetTitle(QString::fromLatin1(ApplicationTitle));
        return a;
    }();
    static TForm1* form = nullptr;
    if (!form) {
        app->CreateForm(form);
        form->show();
        QApplication::processEvents();
        // The window is drawn before the user can select anything.
        QPixmap picture = form->grab();
        benchmark::DoNotOptimize(picture);
    }
    return *form;
}

void SetInputs(TForm1& form, bool atTheMoney) {
    form.Edit1->setText(QString::number(kPrice, 'f', 0));
    form.Edit2->setText(QString::number(Strike(atTheMoney), 'f', 0));
    form.Edit3->setText(QString::number(kVolatility, 'f', 0));
}

// One selection and its first picture.
void Select(TForm1& form, int row) {
    bool canSelect = true;
    form.StringGrid1SelectCell(form.StringGrid1, 1, row, canSelect);
    form.Chart1->FlushUpdates();
    QPixmap picture = form.Chart1->grab();
    benchmark::DoNotOptimize(picture);
}

double SeriesBytesPerPrice(const TForm1& form) {
    return static_cast<double>(form.Chart1->SeriesHeldBytes()) /
           static_cast<double>(form.Series1->Count());
}

// The inputs, through volatile so that nothing is folded away.
struct Inputs {
    volatile double price = kPrice, strike = kDefaultStrike, volatility = kVolatility;
    volatile double days = kDays, yield = kYield, rate = kRate;
    volatile int code = IndexModel, multiplier = kMultiplier, commission = kCommission;
    volatile int milestoneDays = kMilestoneDays;
};

// The baseline's arrays.
struct Passes {
    std::vector<double> values[4];

    // The handler's evaluations and arithmetic for the call's cell in `row`,
    // the values only.
    void Run(int row, double strike) {
        // Read as the handler reads its inputs: at run time, never folded.
        Inputs in;
        in.strike = strike;
        const double K = in.strike, S = in.price, vol = in.volatility;
        const double days = in.days, yield = in.yield, rate = in.rate;
        const int code = in.code, multiplier = in.multiplier, commission = in.commission;
        const int milestoneDays = in.milestoneDays;
        const double C0 = CallPrice(code, K, S, days, yield, rate, vol);
        benchmark::DoNotOptimize(PutPrice(code, K, S, days, yield, rate, vol));
        const Extended spread = Extended(S) * vol / 100;
        const int low = Trunc(Extended(S) - spread), high = Trunc(Extended(S) + spread);
        for (std::vector<double>& v : values) {
            v.clear();
            v.reserve(static_cast<std::size_t>(high - low + 1));
        }
        const ProfitLossTerms terms{.option = OptionKind::Call,
                                    .premium = C0,
                                    .code = code,
                                    .strike = K,
                                    .yield = yield,
                                    .rate = rate,
                                    .vol = vol,
                                    .milestoneDays = milestoneDays,
                                    .multiplier = multiplier,
                                    .commission = commission};
        for (double x = low; x <= high; x += 1.0) {
            if (row == 1) {
                const ExpirationProfit atExpiration = ProfitAtExpiration(terms, x);
                values[0].push_back(atExpiration.longPosition);
                values[1].push_back(atExpiration.shortPosition);
                values[2].push_back(LongProfitAtMilestone(terms, x));
                values[3].push_back(ShortProfitAtMilestone(terms, x));
            } else {
                const double v = Sensitivity(SensitivityKind::Gamma, OptionKind::Call, code, K, x,
                                             days, yield, rate, vol);
                values[0].push_back(v);
                values[1].push_back(-v);
                values[2].push_back(0.0);
                values[3].push_back(1.0);
            }
        }
        benchmark::DoNotOptimize(values[0].data());
    }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times one selection and one run of the passes, back to
// back, taking turns which goes first; the benchmark's time is that of the
// selections.
void BM_Selection(benchmark::State& state) {
    const int row = static_cast<int>(state.range(0));
    const double K = Strike(state.range(1) != 0);
    TForm1& form = Window();
    SetInputs(form, state.range(1) != 0);
    Passes passes;
    Select(form, row);
    passes.Run(row, K);
    double selections = 0, runs = 0;
    bool selectionFirst = true;
    for (auto _ : state) {
        double selection = 0, run = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const auto start = std::chrono::steady_clock::now();
            if ((turn == 0) == selectionFirst) {
                Select(form, row);
                selection = SecondsSince(start);
            } else {
                passes.Run(row, K);
                run = SecondsSince(start);
            }
        }
        selectionFirst = !selectionFirst;
        state.SetIterationTime(selection);
        selections += selection;
        runs += run;
    }
    state.counters["prices"] = static_cast<double>(form.Series1->Count());
    state.counters["passes_ms"] = runs * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = selections / runs;
    state.counters["series_B_per_price"] = SeriesBytesPerPrice(form);
}

// ---- Fresh processes ----

constexpr char kSampleFlag[] = "--fresh_sample=";

// What a fresh process measured.
struct Sample {
    double seconds = 0, heapBytes = 0, seriesBytes = 0, prices = 0;
};

// In the fresh process: one selection, or one run of the passes, timed and
// written to standard output.
int RunSample(const char* what, int argc, char** argv) {
    char kind = 0;
    int row = 0, atTheMoney = 0;
    if (std::sscanf(what, "%c,%d,%d", &kind, &row, &atTheMoney) != 3) return 2;
    Sample sample;
    if (kind == 's') {
        QApplication application(argc, argv);
        TForm1& form = Window();
        SetInputs(form, atTheMoney != 0);
        const double heap = HeapBytes();
        const auto start = std::chrono::steady_clock::now();
        Select(form, row);
        sample.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sample.heapBytes = HeapBytes() - heap;
        sample.seriesBytes = static_cast<double>(form.Chart1->SeriesHeldBytes());
        sample.prices = static_cast<double>(form.Series1->Count());
    } else {
        Passes passes;
        const auto start = std::chrono::steady_clock::now();
        passes.Run(row, Strike(atTheMoney != 0));
        sample.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sample.prices = static_cast<double>(passes.values[0].size());
    }
    std::printf("%.9f %.0f %.0f %.0f\n", sample.seconds, sample.heapBytes, sample.seriesBytes,
                sample.prices);
    // Leaves at once: the measurement is taken.
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs this benchmark again as a fresh process for one sample.
Sample FreshSample(char kind, int row, int atTheMoney) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string flag = std::string(kSampleFlag) + kind + "," + std::to_string(row) + "," +
                             std::to_string(atTheMoney);
    char program[] = "/proc/self/exe";
    char* const args[] = {program, const_cast<char*>(flag.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("posix_spawn");
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Sample sample;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lf %lf %lf %lf", &sample.seconds, &sample.heapBytes,
                    &sample.seriesBytes, &sample.prices) != 4)
        throw std::runtime_error("the fresh process gave no sample");
    return sample;
}

// Each iteration takes a fresh process's selection and a fresh process's run
// of the passes, taking turns which goes first; the benchmark's time is that
// of the selections.
void BM_FreshSelection(benchmark::State& state) {
    const int row = static_cast<int>(state.range(0));
    const int atTheMoney = static_cast<int>(state.range(1));
    Sample selection, run;
    double selections = 0, runs = 0, heap = 0, series = 0;
    bool selectionFirst = true;
    for (auto _ : state) {
        try {
            if (selectionFirst) selection = FreshSample('s', row, atTheMoney);
            run = FreshSample('p', row, atTheMoney);
            if (!selectionFirst) selection = FreshSample('s', row, atTheMoney);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        selectionFirst = !selectionFirst;
        state.SetIterationTime(selection.seconds);
        selections += selection.seconds;
        runs += run.seconds;
        heap += selection.heapBytes / selection.prices;
        series += selection.seriesBytes / selection.prices;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["prices"] = selection.prices;
    state.counters["passes_ms"] = runs * 1e3 / n;
    state.counters["ratio"] = selections / runs;
    state.counters["heap_B_per_price"] = heap / n;
    state.counters["series_B_per_price"] = series / n;
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"row", "atm"});
    for (int atTheMoney : {0, 1})
        for (int row : {3, 1}) b->Args({row, atTheMoney});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Selection)->Apply(Cases)->Iterations(2)->UseManualTime();
BENCHMARK(BM_FreshSelection)->Apply(Cases)->Iterations(2)->UseManualTime();

// The console report, then for each case the selection against the passes,
// repeated and fresh, of the medians (or single runs).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!bench::IsRatioRun(run)) continue;
            Case& c = cases_[run.run_name.args];
            const std::string& name = run.run_name.function_name;
            const auto counter = [&run](const char* key) {
                const auto it = run.counters.find(key);
                return it == run.counters.end() ? 0.0 : static_cast<double>(it->second);
            };
            const bool fresh = name == "BM_FreshSelection";
            c.selection[fresh] = run.GetAdjustedRealTime();
            c.passes[fresh] = counter("passes_ms");
            c.ratio[fresh] = counter("ratio");
            if (fresh)
                c.heapBytes = counter("heap_B_per_price");
            else
                c.seriesBytes = counter("series_B_per_price");
            repetitions_ = run.repetitions;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string of = repetitions_ > 1 ? "medians of " + std::to_string(repetitions_) +
                                                      " interleaved repetitions"
                                                : "single runs";
        std::printf(
            "\nselection / values-only passes, 400,001 prices, real time in ms, %s;\n"
            "ratio: the median of each repetition's selections / passes, timed in turn:\n",
            of.c_str());
        std::printf("%-14s %9s %9s %7s | %9s %9s %7s | %9s %9s\n", "case", "selection", "passes",
                    "ratio", "fresh sel", "fresh pas", "ratio", "series B", "heap B");
        for (const auto& [args, c] : cases_)
            std::printf("%-14s %9.1f %9.1f %6.3fx | %9.1f %9.1f %6.3fx | %9.1f %9.1f\n",
                        args.c_str(), c.selection[0], c.passes[0], c.ratio[0], c.selection[1],
                        c.passes[1], c.ratio[1], c.seriesBytes, c.heapBytes);
        std::printf(
            "(series B: bytes the four series hold per charted price, by their own\n"
            " account; heap B: heap growth over a fresh selection per charted price)\n");
    }

private:
    // [0] repeated in one window, [1] in fresh processes.
    struct Case {
        double selection[2] = {}, passes[2] = {}, ratio[2] = {};
        double seriesBytes = 0, heapBytes = 0;
    };
    std::map<std::string, Case> cases_;
    long long repetitions_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::strncmp(argv[1], kSampleFlag, std::strlen(kSampleFlag)) == 0)
        return RunSample(argv[1] + std::strlen(kSampleFlag), argc, argv);

    std::vector<char*> args = bench::WithDefaultFlags(argc, argv, 5);
    int count = static_cast<int>(args.size()) - 1;
    QApplication application(count, args.data());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
