// The left axis for any values, the markers, the empty chart and the
// reduction of long series, checked on what the chart draws.

#include "platform/chart/chart.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QLocale>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "chart_form.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The time a Watchdog grants one stretch of drawing, meant for charts that would loop over ticks
// without end rather than for slow ones.
constexpr auto kDrawingLimit = std::chrono::seconds(10);

// gtest builds a new fixture for each test, so every test starts with a freshly shown form and
// empty series. The parts are inherited as protected, which still lets the test bodies, being
// subclasses, use chart and series directly.
class AxisTest : public ::testing::Test, protected ChartFormParts {
protected:
    // Flushes before grabbing, because adding points only schedules an update. What a test reads
    // from the chart afterwards then belongs to the values it has just added.
    QImage Draw() {
        Flush();
        return chart->grab().toImage();
    }

    // Appends to the first series and does not clear it, so a test that fills twice has to call
    // Clear in between. The bottom labels count from 0 in each call.
    void FillValues(const std::vector<double>& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            series[0]->Add(values[i], QString::number(i), kBlue);
    }

    // The left labels as drawn are finite numbers, distinct, few enough for
    // the plot's height, with no signed zero, and the same as the chart's own
    // list.
    void ExpectSoundLeftLabels(const char* what) {
        // Reads the labels off the drawn chart; the chart's own list serves as the second source
        // they are compared with at the end.
        const std::vector<DrawnLabel> drawn = DrawnLeftLabels(*chart);
        const QLocale locale;
        QSet<QString> seen;
        QStringList texts;
        for (const DrawnLabel& label : drawn) {
            bool ok = false;
            const double value = locale.toDouble(label.text, &ok);
            EXPECT_TRUE(ok && std::isfinite(value)) << what << ": " << label.text.toStdString();
            // A text such as "-0" parses to a value that compares equal to 0, so the sign can only
            // be found in the text itself.
            if (ok && value == 0) {
                EXPECT_FALSE(label.text.startsWith(locale.negativeSign()))
                    << what << ": " << label.text.toStdString();
            }
            // Ticks closer together than the printed digits can tell apart would show the same
            // text twice.
            EXPECT_FALSE(seen.contains(label.text)) << what << ": " << label.text.toStdString();
            seen.insert(label.text);
            texts.append(label.text);
        }
        // One label per 40 pixels of height, and one more for the end: a plot 300 pixels high may
        // carry floor(7.5) + 1 = 8.
        EXPECT_LE(double(drawn.size()), std::floor(Plot().height() / 40) + 1) << what;
        EXPECT_EQ(texts, chart->LeftLabels()) << what;
    }

    // The lowest drawn label stands at the bottom of the plot and the highest
    // at its top.
    void ExpectLabelledEnds(const char* what) {
        // The labels are taken from the bottom up, while pixel rows count downwards, so the first
        // one belongs at Plot().bottom(). A failed ASSERT leaves this helper but not the test that
        // called it.
        const std::vector<DrawnLabel> drawn = DrawnLeftLabels(*chart);
        ASSERT_GE(drawn.size(), 2u) << what;
        EXPECT_NEAR(drawn.front().box.center().y(), Plot().bottom(), 2) << what;
        EXPECT_NEAR(drawn.back().box.center().y(), Plot().top(), 2) << what;
    }
};

// --- any values, drawn without hanging -----------------------------------------

struct ValueSet {
    const char* name;
    std::vector<double> values;
};

class AnyValuesTest : public AxisTest, public ::testing::WithParamInterface<ValueSet> {};

TEST_P(AnyValuesTest, DrawWithinSecondsWithSoundLabels) {
    const ValueSet& c = GetParam();
    FillValues(c.values);
    {
        // The inner block ends the watchdog's life right after the drawing, so the checks below
        // are not timed.
        Watchdog watchdog(std::string("drawing ") + c.name, kDrawingLimit);
        Draw();
    }
    const auto [low, high] = chart->LeftRange();
    ASSERT_TRUE(std::isfinite(low) && std::isfinite(high)) << low << " " << high;
    ASSERT_LT(low, high);
    // Two finite ends can still lie too far apart: DBL_MAX - (-DBL_MAX) overflows to infinity, and
    // any scaling by that span would fail.
    EXPECT_TRUE(std::isfinite(high - low));
    bool finite = false;
    for (double v : c.values) {
        if (!std::isfinite(v)) continue;
        finite = true;
        // Larger magnitudes are exempt from having to lie in the range, because a range from
        // -DBL_MAX to DBL_MAX cannot have a finite width. 1e308 is exempt as well, since DBL_MAX /
        // 8 is about 2.2e307.
        if (std::abs(v) <= DBL_MAX / 8) {
            EXPECT_LE(low, v);
            EXPECT_GE(high, v);
        }
    }
    ExpectSoundLeftLabels(c.name);
    if (finite) {
        ExpectLabelledEnds(c.name);
    } else {
        EXPECT_TRUE(DrawnLeftLabels(*chart).empty());
    }
    // What reaches Qt stays near the shown range.
    for (const QPointF& p : chart->DrawnPoints(0)) {
        // Points may leave the shown range by one span on either side: with a range of 0 to 1, y
        // must lie between -1 and 2.
        EXPECT_GE(p.y(), low - (high - low));
        EXPECT_LE(p.y(), high + (high - low));
    }
}

// 1 + 2^-52, about 2.2e-16 above 1; no double lies between the two.
const double kNext1 = std::nextafter(1.0, 2.0);

// The sets press on the limits of double: neighbouring values (1e17 and 1e17 + 16, 1e15 and 1e15 +
// 0.125), widths that overflow, denormals, flat data and values that are not finite. gtest builds
// the test names from the set names, so these must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Sets, AnyValuesTest,
    ::testing::Values(ValueSet{"OneAndTheNextDouble", {1, kNext1, 1}},
                      ValueSet{"TenToTheSeventeenAndSixteenMore", {1e17, 1e17 + 16}},
                      ValueSet{"TheWholeDoubleRange", {-DBL_MAX, DBL_MAX}},
                      ValueSet{"LargestTwice", {DBL_MAX, DBL_MAX}},
                      ValueSet{"LowestAndATinyValue", {-DBL_MAX, 1e-300, 0}},
                      ValueSet{"HugeEqualValues", {1e300, 1e300, 1e300}},
                      ValueSet{"HugeNearlyEqualValues", {1e300, std::nextafter(1e300, 2e300)}},
                      ValueSet{"Denormals", {4.9e-324, 1e-320, 2e-310}},
                      ValueSet{"ZeroAndSmallestNormal", {0, DBL_MIN}},
                      ValueSet{"TinyNormals", {1e-300, 3e-300, 2e-300}},
                      ValueSet{"AroundZeroByNoise", {-1e-17, 1e-17, 0}},
                      ValueSet{"SingleValue", {42}}, ValueSet{"SingleZero", {0}},
                      ValueSet{"NegativeFlat", {-5, -5, -5}},
                      ValueSet{"NearlyFlatAtTheThreshold", {1, 1 + 1e-9}},
                      ValueSet{"NearlyFlatLarge", {1e15, 1e15 + 0.125}},
                      ValueSet{"TinyRelativeSpread", {1e-5, 1.00001e-5, 1.00002e-5}},
                      ValueSet{"WideMixedSigns", {-1e308, 1, 1e308}},
                      ValueSet{"InfinitiesAroundAValue", {-kInf, 3, kInf}},
                      ValueSet{"InfinitiesOnly", {kInf, -kInf}}, ValueSet{"NaNOnly", {kNaN, kNaN}},
                      ValueSet{"NaNsAndValues", {kNaN, 0.25, kNaN, 0.75}},
                      ValueSet{"OrdinaryDelta", {0.02, 0.3, 0.7, 0.98}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Each drag keeps the middle fifth, so 25 of them would shrink the range by 5^25, about 3e17.
// Starting from a width near 1e-6, that falls far below the 2.2e-16 between doubles at 1, yet low
// must stay under high.
TEST_F(AxisTest, ZoomingDeeperThanTheDoublesCanTellApartDrawsWithSoundLabels) {
    FillValues({1, kNext1, 1 + 1e-6, 1});
    Draw();
    Watchdog watchdog("deep zooming", kDrawingLimit);
    for (int i = 0; i < 25; ++i) {
        Drag(0.4, 0.4, 0.6, 0.6);
        ASSERT_TRUE(chart->IsZoomed());
        const auto [low, high] = chart->LeftRange();
        ASSERT_LT(low, high) << i;
        chart->grab();
        ExpectSoundLeftLabels("zoomed");
    }
}

// --- rounding out and signs -------------------------------------------------------

TEST_F(AxisTest, AnExcessFarBelowAStepAddsNoStep) {
    // The ends overshoot 0 and 1 by 1e-12 and 1e-10. The range must still contain them, but may
    // not grow by a whole step for so little.
    FillValues({-1e-12, 0.5, 1 + 1e-10});
    Draw();
    const auto [low, high] = chart->LeftRange();
    EXPECT_NEAR(low, 0, 1e-9);
    EXPECT_NEAR(high, 1, 1e-9);
    EXPECT_LE(low, -1e-12);
    EXPECT_GE(high, 1 + 1e-10);
    ExpectLabelledEnds("tolerance");

    // A real excess still adds one.
    series[0]->Clear();
    FillValues({0, 0.5, 1.01});
    Draw();
    EXPECT_GE(chart->LeftRange().second, 1.01);
    EXPECT_LE(chart->LeftRange().second, 1.5);
    ExpectLabelledEnds("excess");
}

// Each set spans or touches zero, where a tick computed from steps can come out as a tiny negative
// number and print as "-0".
TEST_F(AxisTest, ZeroIsLabelledWithoutASign) {
    for (const std::vector<double>& values : {std::vector<double>{-0.3, 0.3},
                                              {-0.7, -1e-17, 0.1},
                                              {-0.0003, 0.0009},
                                              {-3e-5, 1e-17},
                                              {-1.5, 0.0},
                                              {-0.06, -0.0, 0.06}}) {
        series[0]->Clear();
        FillValues(values);
        Draw();
        const QStringList labels = chart->LeftLabels();
        EXPECT_FALSE(labels.isEmpty());
        for (const QString& label : labels) {
            bool ok = false;
            // The call has to stand before ok in the condition, because it sets ok. A text that is
            // no number also yields 0, and ok then rules it out.
            if (QLocale().toDouble(label, &ok) == 0 && ok) {
                EXPECT_FALSE(label.startsWith('-')) << label.toStdString();
            }
        }
        ExpectSoundLeftLabels("signs");
    }
}

// --- markers -------------------------------------------------------------------------

TEST_F(AxisTest, MarkersStayWhilePointsStandThreePixelsApart) {
    struct Case {
        int points;
        bool markers;
    };
    // The expected flags assume a plot at least 300 and less than 1200 pixels wide: 101 points
    // then stand 3 pixels or more apart, and 401 points less.
    for (const Case c : {Case{51, true}, Case{101, true}, Case{401, false}}) {
        for (auto* s : series) s->Clear();
        Fill(
            series[0], 0, c.points, [&](int i) { return std::sin(6.0 * i / c.points); }, kBlue);
        const QImage picture = Draw();
        const double spacing = Plot().width() / (c.points - 1);
        // Checks that assumption about the width first, so a changed form size shows up here and
        // not as a puzzling marker failure.
        EXPECT_EQ(spacing >= 3, c.markers) << c.points << " points, " << spacing << " px apart";
        EXPECT_EQ(chart->DrawnSeries(0)->pointsVisible(), c.markers) << c.points;
        // Light cyan is the fill of the first series' markers, so its pixels tell markers from the
        // blue line.
        const int cyan = CountPixels(*chart, picture, Plot().toAlignedRect(), IsLightCyan);
        if (c.markers) {
            EXPECT_GT(cyan, 2 * c.points) << c.points;
        } else {
            EXPECT_EQ(cyan, 0) << c.points;
        }
    }
}

// --- the empty chart --------------------------------------------------------------------

TEST_F(AxisTest, TheEmptyChartHasNoMarksInsideThePlot) {
    // The second round draws a chart that has been filled and cleared, which must leave no grid
    // lines, labels or points behind.
    for (int round = 0; round < 2; ++round) {
        const QImage picture = Draw();
        // The inset of two pixels leaves out whatever is drawn along the plot's edge.
        const QRect inside = Plot().toAlignedRect().adjusted(2, 2, -2, -2);
        const int marks =
            CountPixels(*chart, picture, inside, [](QColor c) { return c != QColor(Qt::white); });
        EXPECT_EQ(marks, 0) << "round " << round;
        EXPECT_TRUE(DrawnLeftLabels(*chart).empty());
        EXPECT_TRUE(chart->LeftLabels().isEmpty());
        // Filled and emptied again, it looks the same.
        FillValues({1, 2, 3});
        Draw();
        EXPECT_FALSE(DrawnLeftLabels(*chart).empty());
        series[0]->Clear();
    }
}

// --- reduction per device pixel -------------------------------------------------------

TEST_F(AxisTest, LongSeriesIsReducedPerDevicePixelColumn) {
    // sin(i * 0.7) completes a swing about every 9 points, far fewer than share a column, so the
    // extremes of a column seldom fall on its first or last point.
    constexpr int kCount = 200001;
    // Every column holds points whose lowest and highest lie inside it.
    Fill(
        series[0], 0, kCount, [](int i) { return std::sin(i * 0.7) + std::sin(i * 1e-4); }, kBlue);
    Draw();
    // Counted in device pixels: at a ratio of 2 the same plot has twice the columns. For 500
    // columns the bounds below are 1500 and 4 * 504 = 2016 points.
    const double columns = Plot().width() * chart->devicePixelRatioF();
    const qsizetype drawn = chart->DrawnSeries(0)->count();
    EXPECT_GE(drawn, 3 * columns) << "ratio " << chart->devicePixelRatioF();
    EXPECT_LE(drawn, 4 * (columns + 4));
}

}  // namespace
