/*
 * Checks that the settings in the form definition reach the chart and Qt, then draws sample views
 * and judges them by the colours of their pixels. Each test builds its own TestForm, whose
 * constructor shows the window and runs the event loop, so sizes are settled before they are read.
 * The picture tests fill all four series, choose which to show, and then have Picture flush, grab
 * and save the result. The sample curves come from the small formulas here and do not go through
 * the pricing model.
 */
#include "platform/chart/chart.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "chart_form.h"

namespace {

// Each setting the main window's form gives its chart, as the chart reads it
// back and as Qt shows it. A binding of the form to a missing slot fails the
// test through the test main's connect guard.
TEST(ChartForm, SettingsArriveFromTheFormDefinition) {
    const TestForm form;
    const TChart& chart = *form.ui.Chart1;
    EXPECT_EQ(chart.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(chart.titleText(), QStringList{"Tarvelo"});
    EXPECT_EQ(chart.Title().FontColor(), kGreen);
    EXPECT_EQ(chart.titleFont().family(), "Arial");
    EXPECT_TRUE(chart.titleFont().bold());
    EXPECT_EQ(chart.titleFont().pointSize(), 12);
    EXPECT_EQ(chart.bottomAxisTitle(), "Price");
    EXPECT_EQ(chart.leftAxisTitle(), "Dollars");
    EXPECT_EQ(chart.bottomAxisTitleColor(), kBlue);
    EXPECT_EQ(chart.leftAxisTitleColor(), kBlue);
    for (const QFont& font : {chart.bottomAxisTitleFont(), chart.leftAxisTitleFont()}) {
        EXPECT_EQ(font.family(), "Arial");
        EXPECT_EQ(font.pointSize(), 10);
        EXPECT_TRUE(font.bold());
    }
    EXPECT_EQ(chart.bottomAxisLabelsAngle(), 90);
    // The form and Qt count the angle in opposite directions, so the form's 90 reaches the axis as
    // -90.
    EXPECT_EQ(chart.BottomAxis()->labelsAngle(), -90);
    EXPECT_EQ(chart.leftAxisMinorTickCount(), 0);
    EXPECT_EQ(chart.LeftAxis()->minorTickCount(), 0);
    EXPECT_FALSE(chart.legendVisible());
    EXPECT_FALSE(chart.chart()->legend()->isVisible());
    EXPECT_FALSE(chart.backWallVisible());
    EXPECT_FALSE(chart.chart()->isPlotAreaBackgroundVisible());
    EXPECT_EQ(chart.backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(chart.chart()->backgroundBrush().color(), QColor(Qt::white));
    EXPECT_EQ(chart.frameShape(), QFrame::Box);
    EXPECT_EQ(chart.frameShadow(), QFrame::Raised);
    EXPECT_EQ(chart.midLineWidth(), 1);
    // The extra parentheses keep the preprocessor from splitting the braced lists at their commas
    // into several macro arguments.
    EXPECT_EQ((std::array{chart.marginLeft(), chart.marginTop(), chart.marginRight(),
                          chart.marginBottom()}),
              (std::array{2, 4, 2, 2}));
    // 2 % and 4 % of the chart's size, in pixels.
    const QMargins margins = chart.chart()->margins();
    // Rounded to whole pixels: a width of 640 gives 12.8 and so a margin of 13.
    EXPECT_EQ(margins.left(), std::lround(0.02 * chart.chart()->size().width()));
    EXPECT_EQ(margins.top(), std::lround(0.04 * chart.chart()->size().height()));
    EXPECT_TRUE(chart.allowZoom());

    ASSERT_EQ(chart.SeriesCount(), 4);
    const TLineSeries* s[4] = {form.ui.Series1, form.ui.Series2, form.ui.Series3, form.ui.Series4};
    const QColor lines[] = {kBlue, kGreen, kRed, kRed};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chart.Series(i), s[i]) << i;
        EXPECT_EQ(s[i]->lineColor(), lines[i]) << i;
        EXPECT_EQ(s[i]->pointerVisible(), i < 2) << i;
        EXPECT_TRUE(s[i]->Active()) << i;
        // A series is a widget too, but as such it stays hidden. Whether its line appears on the
        // chart is the matter of Active, checked just above.
        EXPECT_FALSE(s[i]->isVisible()) << i;
        EXPECT_EQ(s[i]->Count(), 0) << i;
    }
    for (const TLineSeries* marked : {s[0], s[1]}) {
        EXPECT_EQ(marked->pointerStyle(), TLineSeries::Circle);
        EXPECT_EQ(marked->pointerHorizSize(), 3);
        EXPECT_EQ(marked->pointerVertSize(), 3);
        EXPECT_EQ(marked->pointerPenColor(), marked->lineColor());
    }
    EXPECT_EQ(s[0]->pointerBrushColor(), QColor(128, 255, 255));
    EXPECT_EQ(s[1]->pointerBrushColor(), QColor(128, 255, 128));
}

TEST(ChartForm, BeforeAnyPointsShowsTitleAndAxisTitlesOnly) {
    TestForm form;
    TChart& chart = *form.ui.Chart1;
    QApplication::processEvents();
    EXPECT_EQ(chart.chart()->title(), "Tarvelo");
    EXPECT_EQ(chart.chart()->titleBrush().color(), kGreen);
    EXPECT_EQ(chart.BottomAxis()->titleText(), "Price");
    EXPECT_EQ(chart.LeftAxis()->titleText(), "Dollars");
    EXPECT_TRUE(chart.BottomLabels().isEmpty());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(chart.DrawnSeries(i)->count(), 0);
    const QImage picture = chart.grab().toImage();
    // Shrunk by two pixels on each side so that the lines along the plot's edge are not counted.
    const QRect plot = chart.chart()->plotArea().toAlignedRect().adjusted(2, 2, -2, -2);
    // Neither count can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(CountPixels(chart, picture, plot, IsBlue) + CountPixels(chart, picture, plot, IsRed),
              0);
    // The blue "Price" stands under the plot, whole, and nothing blue above it.
    const QRect below(plot.left(), plot.bottom() + 4, plot.width(),
                      chart.height() - plot.bottom() - 4);
    const QRect above(0, 0, chart.width(), plot.top() - 2);
    EXPECT_GT(CountPixels(chart, picture, below, IsBlue), 40);
    EXPECT_EQ(CountPixels(chart, picture, above, IsBlue), 0);
}

// --- pictures to look at -------------------------------------------------------

double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// The Black-Scholes call without dividends, with rate and vol in percent and a 365-day year. s, k,
// days and vol must be above 0, because they go into a logarithm or a divisor. Call(100, 100, 90,
// 23, 20) has d1 of about 0.62 and comes to about 7.2.
double Call(double s, double k, double days, double rate, double vol) {
    const double t = days / 365, v = vol / 100, r = rate / 100;
    const double d1 = (std::log(s / k) + (r + v * v / 2) * t) / (v * std::sqrt(t));
    return s * N(d1) - k * std::exp(-r * t) * N(d1 - v * std::sqrt(t));
}

// Borrowed pointers; the form owns the chart and the series and has to outlive the view.
struct View {
    TChart* chart;
    TLineSeries* s[4];
};

void SetTitle(TChart& chart, const QString& text, const QColor& color) {
    // Add appends a line, so without this the new text would stand under the old title.
    chart.Title().Clear();
    chart.Title().SetFontColor(color);
    chart.Title().Add(text);
}

// The call's profit and loss over the band [low, high] around strike k.
void FillProfitAndLoss(const View& v, int low, int high, double k, double vol) {
    // The premium paid with the underlying at the strike; every curve below is measured against
    // it.
    const double c0 = Call(k, k, 90, 23, vol);
    for (auto* s : v.s) s->Clear();
    for (int x = low; x <= high; ++x) {
        const QString label = QString::number(x);
        // The result at expiration: with k = 100 and a premium of 7.2, x = 110 gives 2.8, and any
        // x below 100 gives -7.2.
        const double l = x >= k ? (x - k) - c0 : -c0;
        // Call takes the logarithm of x / k, so a band reaching 0 or below needs the value 0 put
        // in by hand.
        const double m = x > 0 ? Call(x, k, 90, 23, vol) : 0;
        // Series 1 and 3 hold the buyer's side, at expiration and with 90 days left; series 2 and
        // 4 hold the same values negated for the seller. All four get the same label for each x.
        v.s[0]->Add(l, label, kBlue);
        v.s[1]->Add(-l, label, kGreen);
        v.s[2]->Add(m - c0, label, kRed);
        v.s[3]->Add(c0 - m, label, kRed);
    }
}

class ChartPictures : public ::testing::Test {
protected:
    TestForm form;
    // Initialised from form, so it has to be declared after it: members are built in the order of
    // their declaration.
    View view{form.ui.Chart1, {form.ui.Series1, form.ui.Series2, form.ui.Series3, form.ui.Series4}};

    // The events and the chart's pending update must run before the grab, or the picture would
    // show an earlier state. A picture that cannot be saved fails the test but is still returned
    // for counting.
    QImage Picture(const char* path) {
        QApplication::processEvents();
        view.chart->FlushUpdates();
        const QImage picture = view.chart->grab().toImage();
        EXPECT_TRUE(picture.save(path)) << path;
        return picture;
    }

    // Changes only the shown flags. Hidden series keep their points, so the tests can check that
    // their colours stay out of the plot.
    void Show(bool s1, bool s2, bool s3, bool s4) {
        const bool shown[4] = {s1, s2, s3, s4};
        for (int i = 0; i < 4; ++i) view.s[i]->SetActive(shown[i]);
    }

    QRect Plot() const { return view.chart->chart()->plotArea().toAlignedRect(); }
    // The strip above the plot, where the title is drawn; its colour is judged apart from the
    // curves.
    QRect TitleBand() const { return QRect(0, 0, view.chart->viewport()->width(), Plot().top()); }
};

TEST_F(ChartPictures, SensitivityLongView) {
    SetTitle(*view.chart, "Delta CALL (Long)", kGreen);
    for (auto* s : view.s) s->Clear();
    for (int x = 16; x <= 43; ++x) {
        // The delta of a call with strike 30, 90 days left and a volatility of 45 %; at x = 30 it
        // is about 0.64. The constants 30.0 and 365.0 matter, since 90 / 365 in integers would be
        // 0.
        const double d = N((std::log(x / 30.0) + 0.33 * 90 / 365) / (0.45 * std::sqrt(90 / 365.0)));
        const QString label = QString::number(x);
        view.s[0]->Add(d, label, kBlue);
        view.s[1]->Add(-d, label, kGreen);
        view.s[2]->Add(0.0, label, kRed);
        view.s[3]->Add(1.0, label, kRed);
    }
    Show(true, false, false, false);
    const QImage picture = Picture("/tmp/chart-sensitivity-long.png");
    EXPECT_GT(CountPixels(*view.chart, picture, Plot(), IsBlue), 150);
    // The third and fourth series are filled with red lines at 0 and 1 but not shown, so no red
    // may appear.
    EXPECT_EQ(CountPixels(*view.chart, picture, Plot(), IsRed), 0);
    EXPECT_GT(CountPixels(*view.chart, picture, TitleBand(), IsGreen), 50);
    EXPECT_GE(view.chart->BottomLabels().size(), 10);
    EXPECT_TRUE(view.chart->DrawnSeries(0)->pointsVisible());
}

TEST_F(ChartPictures, ProfitAndLossLongView) {
    SetTitle(*view.chart, "CALL (Long)", kGreen);
    // A band of 41 prices around the strike, short enough to be followed point by point.
    FillProfitAndLoss(view, 80, 120, 100, 20);
    Show(true, false, true, false);
    const QImage picture = Picture("/tmp/chart-price-long.png");
    EXPECT_GT(CountPixels(*view.chart, picture, Plot(), IsBlue), 150);
    EXPECT_GT(CountPixels(*view.chart, picture, Plot(), IsRed), 150);
    EXPECT_EQ(CountPixels(*view.chart, picture, Plot(), IsGreen), 0);
    EXPECT_GT(CountPixels(*view.chart, picture, TitleBand(), IsGreen), 50);
}

TEST_F(ChartPictures, ProfitAndLossShortViewOfAWideBand) {
    // 400001 points per series, far more than the plot has columns, so this picture shows the
    // reduced curves.
    FillProfitAndLoss(view, 800000, 1200000, 1000000, 20);
    SetTitle(*view.chart, "Short", kRed);
    Show(false, true, false, true);
    const QImage picture = Picture("/tmp/chart-price-short.png");
    EXPECT_GT(CountPixels(*view.chart, picture, Plot(), IsGreen), 150);
    EXPECT_GT(CountPixels(*view.chart, picture, Plot(), IsRed), 150);
    EXPECT_EQ(CountPixels(*view.chart, picture, Plot(), IsBlue), 0);
    EXPECT_GT(CountPixels(*view.chart, picture, TitleBand(), IsRed), 30);
    // The form's own title is green, so green left in this strip would mean that the colour was
    // not replaced.
    EXPECT_EQ(CountPixels(*view.chart, picture, TitleBand(), IsGreen), 0);
}

}  // namespace
