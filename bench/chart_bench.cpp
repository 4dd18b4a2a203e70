// Filling the chart's four series and drawing the first picture, against the
// same loop storing the points into plain vectors.
//
// Each iteration: clear, append `count` points to each of four series (value,
// whole-number label, colour), then for the chart (second argument 1) the
// deferred rebuild and a grab of the widget; with 0 the appends alone. The counter "peak_rss_MB" is
// the process's peak resident memory so far.

#include "platform/chart/chart.h"

#include <QApplication>
#include <QPixmap>
#include <QString>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

const QColor kColors[4] = {QColor(0, 0, 255), QColor(0, 128, 0), QColor(255, 0, 0),
                           QColor(255, 0, 0)};

// The values of one pass, as a profit-and-loss build would give them.
inline void Pass(int x, double out[4]) {
    const double l = x >= 1000000 ? x - 1000000.0 - 80000 : -80000.0;
    out[0] = l;
    out[1] = -l;
    out[2] = std::sin(x * 1e-3);
    out[3] = -out[2];
}

struct ChartWindow {
    TChart chart;
    TLineSeries* series[4];
    ChartWindow() {
        chart.resize(433, 331);
        chart.setBottomAxisLabelsAngle(90);
        for (int i = 0; i < 4; ++i) {
            series[i] = new TLineSeries(&chart);
            series[i]->setLineColor(kColors[i]);
        }
        for (int i = 0; i < 2; ++i) {
            series[i]->setPointerVisible(true);
            series[i]->setPointerStyle(TLineSeries::Circle);
            series[i]->setPointerHorizSize(3);
            series[i]->setPointerVertSize(3);
        }
        chart.show();
        QApplication::processEvents();
    }
};

ChartWindow& Window() {
    static ChartWindow window;
    return window;
}

void BM_ChartFillAndDraw(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int first = count < 100 ? 16 : 800000;
    const bool draw = state.range(1) != 0;
    ChartWindow& w = Window();
    for (auto _ : state) {
        for (auto* s : w.series) s->Clear();
        double v[4];
        for (int x = first; x < first + count; ++x) {
            Pass(x, v);
            const QString label = QString::number(x);
            for (int i = 0; i < 4; ++i) w.series[i]->Add(v[i], label, kColors[i]);
        }
        if (draw) {
            QApplication::processEvents();
            QPixmap picture = w.chart.grab();
            benchmark::DoNotOptimize(picture);
        }
    }
    QApplication::processEvents();
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

struct PlainPoint {
    double value;
    QString label;
    QRgb color;
};

void BM_PlainVectorFill(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int first = count < 100 ? 16 : 800000;
    std::vector<PlainPoint> store[4];
    for (auto _ : state) {
        for (auto& s : store) s.clear();
        double v[4];
        for (int x = first; x < first + count; ++x) {
            Pass(x, v);
            const QString label = QString::number(x);
            for (int i = 0; i < 4; ++i) store[i].push_back({v[i], label, kColors[i].rgba()});
        }
        benchmark::DoNotOptimize(store);
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

BENCHMARK(BM_PlainVectorFill)->Arg(28)->Arg(400001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFillAndDraw)->ArgsProduct({{28, 400001}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
