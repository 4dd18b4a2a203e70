// One selection of a result cell in the real main window (offscreen), from
// the handler to the first drawn picture of the chart, against the same
// passes computed into plain vectors.
//
// Arguments: the cell (3 = Gamma of the call, 1 = the call's price) and the
// inputs (0 = the form's defaults, 28 prices; 1 = underlying 1,000,000 with
// volatility 20, 400,001 prices).
//   BM_Selection      the handler, then (third argument 1) the chart's
//                     deferred rebuild and a grab of the chart widget; with 0
//                     the handler alone
//   BM_Passes         the same price evaluations and arithmetic, the values
//                     into four vectors and, with labels, the four label
//                     texts per pass formatted the same way and appended to
//                     one character store per series (as the series keep
//                     them); without labels, the values alone
// The counter "peak_rss_MB" is the process's peak resident memory so far;
// run one case alone (--benchmark_filter) to read its own peak.

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/option.h"
#include "app/version.h"
#include "app/sensitivity.h"
#include "platform/numeric/conversions.h"
#include "platform/numeric/extended.h"
#include "platform/ui/application.h"
#include "pricing/pricing.h"

namespace {

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

struct Inputs {
    const char* underlying;
    const char* vol;
};
constexpr Inputs kInputs[] = {{"30", "45"}, {"1000000", "20"}};

TForm1& Window() {
    static TApplication* app = [] {
        auto* a = new TApplication;
        a->SetTitle(QString::fromLatin1(ApplicationTitle));
        return a;
    }();
    static TForm1* form = nullptr;
    if (!form) {
        app->CreateForm(form);
        QApplication::processEvents();
    }
    return *form;
}

void SetInputs(TForm1& form, const Inputs& in) {
    form.Edit1->setText(in.underlying);
    form.Edit2->setText(in.underlying);  // at the money
    form.Edit3->setText(in.vol);
}

void BM_Selection(benchmark::State& state) {
    const int row = static_cast<int>(state.range(0));
    const bool draw = state.range(2) != 0;
    TForm1& form = Window();
    SetInputs(form, kInputs[state.range(1)]);
    for (auto _ : state) {
        bool canSelect = true;
        form.StringGrid1SelectCell(form.StringGrid1, 1, row, canSelect);
        if (draw) {
            form.Chart1->FlushUpdates();
            QPixmap picture = form.Chart1->grab();
            benchmark::DoNotOptimize(picture);
        }
    }
    form.Chart1->FlushUpdates();
    state.counters["prices"] = form.Series1->Count();
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

// Where the passes put their points.
struct PlainSeries {
    std::vector<double> values;
    std::vector<char16_t> labelChars;
    std::vector<std::uint32_t> labelEnds;
    void Clear() {
        values.clear();
        labelChars.clear();
        labelEnds.clear();
    }
    void Add(double value, const std::string* label) {
        values.push_back(value);
        if (label) {
            labelChars.insert(labelChars.end(), label->begin(), label->end());
            labelEnds.push_back(static_cast<std::uint32_t>(labelChars.size()));
        }
    }
};

void BM_Passes(benchmark::State& state) {
    const int row = static_cast<int>(state.range(0));
    const Inputs& in = kInputs[state.range(1)];
    const bool labels = state.range(2) != 0;
    const double S = std::atof(in.underlying), K = S, vol = std::atof(in.vol);
    const double days = 90, rate = 23, yield = 0;
    const int code = IndexModel, Multiplier = 1, Commission = 0;
    PlainSeries series[4];
    for (auto _ : state) {
        const double C0 = CallPrice(code, K, S, days, yield, rate, vol);
        benchmark::DoNotOptimize(PutPrice(code, K, S, days, yield, rate, vol));
        const Extended spread = Extended(S) * vol / 100;
        const int low = Trunc(Extended(S) - spread), high = Trunc(Extended(S) + spread);
        for (PlainSeries& s : series) s.Clear();
        for (double x = low; x <= high; x += 1.0) {
            double v[4];
            if (row == 1) {
                const double L = Extended(x) >= K ? ((Extended(x) - K) - C0).ToDouble() : -C0;
                v[0] = (Extended(Multiplier) * L - Commission).ToDouble();
                v[1] = (Extended(Multiplier) * (Extended(L) * -1.0).ToDouble() - Commission).ToDouble();
                const double M = CallPrice(code, K, x, days, yield, rate, vol);
                v[2] = ((Extended(M) - C0) * Multiplier - Commission).ToDouble();
                const double M2 = CallPrice(code, K, x, days, yield, rate, vol);
                v[3] = ((Extended(C0) - M2) * Multiplier - Commission).ToDouble();
            } else {
                v[0] = Sensitivity(SensitivityKind::Gamma, OptionKind::Call, code, K, x, days, yield,
                                   rate, vol);
                v[1] = -v[0];
                v[2] = 0.0;
                v[3] = 1.0;
            }
            for (int s = 0; s < 4; ++s) {
                if (labels) {
                    const std::string label = GeneralNumberText(x, '.');
                    series[s].Add(v[s], &label);
                } else {
                    series[s].Add(v[s], nullptr);
                }
            }
        }
        benchmark::DoNotOptimize(series[0].values.data());
    }
    state.counters["prices"] = static_cast<double>(series[0].values.size());
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

// Cell, inputs, and a switch: drawing for BM_Selection, labels for BM_Passes.
void Cases(benchmark::internal::Benchmark* b) {
    for (int inputs : {0, 1})
        for (int row : {3, 1})
            for (int on : {1, 0}) b->Args({row, inputs, on});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Selection)->Apply(Cases);
BENCHMARK(BM_Passes)->Apply(Cases);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
