// What the main window's chart draws: the left axis labelled at both ends and
// without signed zeros on every cell, rounding out that keeps the height,
// markers on bands of up to a hundred prices, the empty chart, and no hang.

#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QTest>

#include <chrono>
#include <string>

#include "tests/support/main_window.h"

namespace {

// Handed to Watchdog, which ends the whole process with exit code 3 when the limit passes, so a
// hang also stops the tests after it instead of failing just one.
constexpr auto kDrawingLimit = std::chrono::seconds(10);

struct DrawingTest : ChartWindowTest {
    // Initialised right after the base class is constructed, so form must be set by the base's
    // constructor; setting it in SetUp() would be too late.
    TChart* chart = form->Chart1;

    // Label boxes and axis ranges are read from the live chart, so the helpers below call this
    // first, even where they ignore the picture.
    QImage Draw() {
        Settle(5);
        chart->FlushUpdates();
        return chart->grab().toImage();
    }
    QRectF Plot() const { return chart->chart()->plotArea(); }

    // A failed ASSERT returns from this helper only; the calling test carries on.
    void ShowFuturesTab() {
        ShowTab(1);
        ASSERT_EQ(form->PageControl1->currentIndex(), 1);
    }

    // Names the cell in failure messages, since one test walks through many; the tab index counts
    // from 0.
    std::string What() const {
        return (QStringLiteral("\"") + chart->Title().Lines().join('|') + "\" on tab " +
                QString::number(form->PageControl1->currentIndex()))
            .toStdString();
    }

    // The lowest left label is drawn at the bottom of the plot and the
    // highest at its top, both with ink.
    void ExpectLabelledEnds() {
        // Picture and labels come from the same drawing, so a label's box can be looked up in the
        // picture.
        const QImage picture = Draw();
        const std::vector<DrawnLabel> drawn = DrawnLeftLabels(*chart);
        ASSERT_GE(drawn.size(), 2u) << What();
        // The labels are sorted bottom to top and y grows downwards, so front() belongs at the
        // plot's bottom.
        EXPECT_NEAR(drawn.front().box.center().y(), Plot().bottom(), 2) << What();
        EXPECT_NEAR(drawn.back().box.center().y(), Plot().top(), 2) << What();
        // A text item can sit in the scene at the right place and still leave no ink, so dark
        // pixels are counted inside each end label's box.
        auto dark = [](QColor c) { return c.lightness() < 100; };
        for (const DrawnLabel* label : {&drawn.front(), &drawn.back()}) {
            EXPECT_GT(CountPixels(*chart, picture, label->box.toAlignedRect(), dark), 5)
                << What() << " " << label->text.toStdString();
        }
        // The range's ends are the end ticks, or beyond them by a sliver.
        const QList<double> at = chart->LeftLabelPositions();
        // The tolerance follows the tick spacing, as ranges differ greatly between cells: ticks
        // 0.2 apart allow 0.0002.
        const double step = at[1] - at[0];
        EXPECT_NEAR(at.front(), chart->LeftRange().first, 1e-3 * step) << What();
        EXPECT_NEAR(at.back(), chart->LeftRange().second, 1e-3 * step) << What();
    }

    void ExpectNoSignedZero() {
        Draw();
        const QLocale locale;
        for (const DrawnLabel& label : DrawnLeftLabels(*chart)) {
            bool ok = false;
            // Text such as "-0.00" parses to negative zero, which compares equal to 0, so the sign
            // has to be looked for in the text. A label like "-0.01" passes.
            const double value = locale.toDouble(label.text, &ok);
            EXPECT_TRUE(ok) << What() << ": " << label.text.toStdString();
            EXPECT_FALSE(value == 0 && label.text.startsWith(locale.negativeSign()))
                << What() << ": " << label.text.toStdString();
        }
    }
};

TEST_F(DrawingTest, BeforeAnySelectionThePlotHoldsNoMarks) {
    const QImage picture = Draw();
    // The inset keeps whatever is drawn on the plot's edge out of the count.
    const QRect inside = Plot().toAlignedRect().adjusted(2, 2, -2, -2);
    EXPECT_EQ(CountPixels(*chart, picture, inside, [](QColor c) { return c != QColor(Qt::white); }),
              0);
    EXPECT_TRUE(DrawnLeftLabels(*chart).empty());
    // The axis titles stay beside and under the plot.
    const QRect below(0, Plot().bottom() + 4, chart->width(),
                      chart->height() - Plot().bottom() - 4);
    const QRect left(0, 0, Plot().left() - 2, chart->height());
    EXPECT_GT(CountPixels(*chart, picture, below, IsBlue), 40);
    EXPECT_GT(CountPixels(*chart, picture, left, IsBlue), 40);
}

TEST_F(DrawingTest, BothEndsOfTheLeftAxisCarryALabel) {
    Select(1, 4);  // Theta CALL at the index defaults
    ExpectLabelledEnds();
    Select(1, 3);  // Gamma CALL, its short view
    DoubleClickChart();
    ExpectLabelledEnds();
    ShowFuturesTab();
    Select(1, 4);
    ExpectLabelledEnds();
    Select(2, 4);
    ExpectLabelledEnds();
}

TEST_F(DrawingTest, NoLeftLabelIsASignedZeroOnAnyCellOfEitherTab) {
    // Tab 0 is not selected here; the loop relies on the window starting on it. Each cell is
    // checked before and after a double click, 48 drawings in all.
    for (int tab = 0; tab < 2; ++tab) {
        if (tab == 1) ShowFuturesTab();
        for (int col = 1; col <= 2; ++col) {
            for (int row = 1; row <= 6; ++row) {
                Select(col, row);
                ExpectNoSignedZero();
                DoubleClickChart();
                ExpectNoSignedZero();
            }
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DrawingTest, OneDayDeltaFillsThePlotHeight) {
    form->Edit1->setText("100");
    form->Edit2->setText("100");
    form->Edit3->setText("20");
    ExpireIn(1);
    Select(1, 2);
    Draw();
    // The count is twice Edit3 plus one: 20 gives 41 here, as 25 gives 51 and 50 gives 101 below.
    ASSERT_EQ(Series(0)->Count(), 41);
    const auto [low, high] = chart->LeftRange();
    // A range rounded out further, say to 1.2, would leave a sixth of the height empty.
    EXPECT_NEAR(low, 0, 1e-6);
    EXPECT_NEAR(high, 1, 1e-6);
    ExpectLabelledEnds();
}

TEST_F(DrawingTest, MarkersStayOnBandsOfFiftyOneAndOneHundredAndOnePrices) {
    form->Edit1->setText("100");
    form->Edit2->setText("100");
    for (const auto& [vol, count] : {std::pair{"25", 51}, std::pair{"50", 101}}) {
        form->Edit3->setText(vol);
        // The same cell is selected again after Edit3 changes, and the point count must follow the
        // new value.
        Select(1, 2);
        const QImage picture = Draw();
        ASSERT_EQ(Series(0)->Count(), count);
        EXPECT_TRUE(chart->DrawnSeries(0)->pointsVisible()) << count;
        // pointsVisible() is only a setting; the pixels show that markers were painted. The
        // threshold grows with the points: over 102 pixels for 51, over 202 for 101.
        EXPECT_GT(CountPixels(*chart, picture, Plot().toAlignedRect(), IsLightCyan), 2 * count)
            << count;
    }
}

TEST_F(DrawingTest, SelectionsThatOnceHungDrawWithinSeconds) {
    form->Edit1->setText("162.99202158853583");
    form->Edit2->setText("7902.8349520200773");
    form->Edit3->setText("0.010220954809403972");
    form->Edit4->setText("1056.1236404436265");
    ExpireIn(137);
    {
        // The block ends the watchdog's life straight after the drawing, so the limit covers
        // selecting and drawing but not the checks below.
        Watchdog watchdog("the index call's Theta", kDrawingLimit);
        Select(1, 4);
        Draw();
    }
    // Finishing in time is not enough: the title shows that the selection took effect, and the
    // labels that an axis was built.
    EXPECT_EQ(chart->Title().Lines(), QStringList{"Theta CALL (Long)"});
    EXPECT_GE(chart->LeftLabels().size(), 2);

    ShowFuturesTab();
    form->Edit1->setText("3");
    form->Edit2->setText("128");
    form->Edit3->setText("32");
    form->Edit4->setText("14");
    ExpireIn(865152);
    {
        Watchdog watchdog("the futures put's Rho", kDrawingLimit);
        Select(2, 6);
        Draw();
    }
    EXPECT_EQ(chart->Title().Lines(), QStringList{"Rho PUT (Long)"});
    EXPECT_GE(chart->LeftLabels().size(), 2);
}

}  // namespace
