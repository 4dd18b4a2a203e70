/*
 * Tests the chart and its series through their public calls: stored points and shared labels,
 * deferred drawing, ranges, bottom labels, reduction of long series and the mouse. Changes to
 * points, titles or shown flags only mark the chart as needing an update; the event loop or
 * FlushUpdates then passes them on to Qt. Most tests therefore change something, call Flush and
 * compare the chart's own answers with the Qt series behind it. Tests of the series alone build
 * bare charts without the form.
 */
#include "platform/chart/chart.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "chart_form.h"

namespace {

// Adds a right click and a reader of drawn values to the form's parts. Each test gets its own
// form, so zoom and points do not carry over from one test to the next.
class ChartTest : public ::testing::Test, protected ChartFormParts {
protected:
    // Clicks the middle of the viewport, then flushes so that the ranges read next already reflect
    // the click.
    void RightClick() {
        QTest::mouseClick(chart->viewport(), Qt::RightButton, {},
                          chart->viewport()->rect().center());
        Flush();
    }

    // The y values as handed to Qt, in drawing order. They can be fewer than the stored ones,
    // because values that are not finite are left out and long series are reduced.
    std::vector<double> DrawnY(int index) const {
        std::vector<double> ys;
        for (const QPointF& p : chart->DrawnPoints(index)) ys.push_back(p.y());
        return ys;
    }
};

// --- points ------------------------------------------------------------------

TEST_F(ChartTest, PointsReadBackInTheOrderAdded) {
    // The four points cover a number, an empty text, a huge value and a label with characters
    // beyond ASCII.
    TLineSeries* s = series[0];
    s->Add(1.5, QStringLiteral("16"), kBlue);
    s->Add(-2.25, QString(), kGreen);
    s->Add(1e300, QStringLiteral("1000000"), QColor(1, 2, 3));
    s->Add(0.0, QStringLiteral("\u00e9t\u00e9"), kRed);

    ASSERT_EQ(s->Count(), 4);
    EXPECT_EQ(s->Value(0), 1.5);
    EXPECT_EQ(s->Value(1), -2.25);
    EXPECT_EQ(s->Value(2), 1e300);
    EXPECT_EQ(s->Label(0), "16");
    EXPECT_EQ(s->Label(1), "");
    EXPECT_EQ(s->Label(2), "1000000");
    EXPECT_EQ(s->Label(3), QStringLiteral("\u00e9t\u00e9"));
    EXPECT_EQ(s->Color(1), kGreen);
    EXPECT_EQ(s->Color(2), QColor(1, 2, 3));

    s->Clear();
    EXPECT_EQ(s->Count(), 0);
    // After Clear the indices start at 0 again, and nothing of the earlier labels may show
    // through.
    s->Add(7, QStringLiteral("43"), kBlue);
    ASSERT_EQ(s->Count(), 1);
    EXPECT_EQ(s->Label(0), "43");
    EXPECT_EQ(s->Value(0), 7);
    EXPECT_EQ(series[1]->Count(), 0);
}

// The series of a chart share their labels while they agree: a random mix
// of appends (agreeing labels mostly, and now and then another text, empty,
// 8-bit or wider than 8 bits), clears, reservations and moves into and out of
// the chart must read back exactly as plain per-series lists would hold it.
TEST(ChartSeries, SharedLabelsReadBackAsIfEachSeriesHeldItsOwn) {
    // One entry of the reference model, which keeps a full copy of every label and so has no
    // sharing that could go wrong.
    struct Point {
        double value;
        QString label;
        QRgb color;
    };
    TChart chart;
    TChart other;
    TLineSeries* series[5];
    std::vector<Point> model[5];
    for (int i = 0; i < 4; ++i) series[i] = new TLineSeries(&chart);
    // The fifth series starts in a second chart, so moves between charts meet labels that are
    // already in use there.
    series[4] = new TLineSeries(&other);
    const QRgb colors[] = {kBlue.rgba(), kGreen.rgba(), kRed.rgba()};
    // Texts that differ in one character only, at the start, inside or at the
    // end, of lengths 1 to 12.
    const QString odd[] = {QString(),
                           QStringLiteral("x"),
                           QStringLiteral("\u00e9t\u00e9"),
                           QStringLiteral("\u20ac 5"),
                           QStringLiteral("16"),
                           QStringLiteral("1234567"),
                           QStringLiteral("1234568"),
                           QStringLiteral("12345678"),
                           QStringLiteral("12345679"),
                           QStringLiteral("abcdefghijkl"),
                           QStringLiteral("abcdefghijkm"),
                           QStringLiteral("abcdXfghijkl"),
                           QStringLiteral("Xbcdefghijkl")};
    const int odds = static_cast<int>(std::size(odd));
    // A fixed seed makes a failing step repeat. The raw generator yields the same numbers on each
    // platform, which the standard distributions do not promise.
    std::mt19937 random(20261231);
    // Returns 0 to n - 1; n has to be above 0.
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 8000; ++step) {
        const int s = pick(5);
        TLineSeries* target = series[s];
        // Of 100 draws, 80 append, 8 clear, 6 reserve and 6 move the series, so the lists grow
        // long enough between clears to share many labels.
        const int op = pick(100);
        if (op < 80) {
            // The agreeing label depends on the index alone, so series of equal length get equal
            // texts. Index 15 gives a width of 1 + 15 % 13 = 3 and "015"; index 13 gives a width
            // of 1, and "13" stays whole because nothing is cut off.
            const qsizetype index = target->Count();
            // Agreeing labels of 1 to 13 digits; now and then one that
            // differs in one place from the agreeing one, or another text.
            QString label = QString::number(index).rightJustified(1 + index % 13, u'0');
            if (pick(10) == 0) {
                // 0, 1 and 2 replace the first, middle or last character, and 3 takes a text from
                // odd. The label has at least one digit here, so each of these positions exists.
                const int way = pick(4);
                if (way == 3)
                    label = odd[pick(odds)];
                else
                    label[way == 0 ? 0 : way == 1 ? label.size() / 2 : label.size() - 1] = u'x';
            }
            // Mostly the series' own colour and now and then one drawn from the three, so both
            // uniform and mixed series occur.
            const QRgb color = pick(8) == 0 ? colors[pick(3)] : colors[s % 3];
            // Differs at every step, so a value that ends up in the wrong place or series is
            // noticed.
            const double value = step + 0.5;
            // The 8-bit overload is used only where the text survives the round trip; the euro
            // sign does not. The other two overloads take the remaining appends. Both buffers end
            // with this pass, so the later reads also show that the series kept copies.
            const QByteArray latin1 = label.toLatin1();
            if (label == QString::fromLatin1(latin1) && pick(2) == 0)
                target->Add(value, QLatin1String(latin1.constData(), latin1.size()),
                            QColor::fromRgba(color));
            else if (pick(2) == 0)
                target->Add(value, QStringView(label), QColor::fromRgba(color));
            else
                target->Add(value, label, QColor::fromRgba(color));
            model[s].push_back({value, label, color});
        } else if (op < 88) {
            // Clearing one series may not take away labels that others still share.
            target->Clear();
            model[s].clear();
        } else if (op < 94) {
            // The room asked for in characters can be less than the labels already fill. Reserve
            // may change capacity but no content.
            target->Reserve(target->Count() + pick(50), static_cast<std::size_t>(pick(200)));
        } else {
            // Into the other chart or out of any, and back.
            TChart* charts[] = {&chart, &other, nullptr};
            // With nullptr the series belongs to no chart and must still hold its points and
            // labels.
            target->setParent(charts[pick(3)]);
        }
        // All five series are read back after every step, not just the one changed, because a
        // fault in the sharing would show in a neighbour.
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", series " << k);
            ASSERT_EQ(series[k]->Count(), qsizetype(model[k].size()));
            for (std::size_t i = 0; i < model[k].size(); ++i) {
                ASSERT_EQ(series[k]->Label(qsizetype(i)), model[k][i].label) << "point " << i;
                ASSERT_EQ(series[k]->Value(qsizetype(i)), model[k][i].value) << "point " << i;
                ASSERT_EQ(series[k]->Color(qsizetype(i)).rgba(), model[k][i].color)
                    << "point " << i;
            }
            // Count() is the first index past the end; for an empty series that is 0.
            ASSERT_THROW(series[k]->Label(series[k]->Count()), std::out_of_range);
            ASSERT_THROW(series[k]->Color(series[k]->Count()), std::out_of_range);
        }
    }
    // A series may have no parent at this point, and then no chart would delete it. Those that
    // have one leave it when deleted, so the charts do not delete them again.
    for (TLineSeries* s : series) delete s;
}

// Four series given the same labels, with room reserved, hold a value per
// point each and the labels once; cleared and filled again alike they need
// no more room.
TEST(ChartSeries, SeriesThatAgreeHoldTheirLabelsOnce) {
    TChart chart;
    TLineSeries* series[4];
    for (TLineSeries*& s : series) s = new TLineSeries(&chart);
    // Four series, 1000 points and 4000 label characters: the labels 1000 to 1999 have four digits
    // each and are counted once, not once per series.
    const std::uint64_t expected = TLineSeries::StorageBytes(4, 1000, 4000);
    // The second round has to end at the same number of bytes, which shows that cleared room is
    // used again.
    for (int round = 0; round < 2; ++round) {
        for (TLineSeries* s : series) {
            s->Clear();
            s->Reserve(1000, 4000);
        }
        for (int x = 1000; x < 2000; ++x) {
            const QByteArray label = QByteArray::number(x);
            for (TLineSeries* s : series)
                s->Add(x, QLatin1String(label.constData(), label.size()), kRed);
        }
        EXPECT_EQ(chart.SeriesHeldBytes(), expected) << "round " << round;
        EXPECT_EQ(series[3]->Label(999), "1999");
        // All points are red, so the line is drawn red whatever line colour the series has.
        EXPECT_EQ(series[0]->DrawnColor(), kRed);
    }
    // One series that goes its own way takes a copy of the labels before it;
    // the others keep theirs.
    series[2]->Clear();
    // The first label still agrees with the other series; the second one, "other" against "1001",
    // is where this series parts from them.
    series[2]->Add(1, QStringLiteral("1000"), kBlue);
    series[2]->Add(2, QStringLiteral("other"), kGreen);
    EXPECT_EQ(series[2]->Label(1), "other");
    EXPECT_EQ(series[2]->Color(0), kBlue);
    // Points of two colours leave no common one, so the line falls back to the colour set for the
    // series.
    EXPECT_EQ(series[2]->DrawnColor(), series[2]->lineColor());
    EXPECT_EQ(series[1]->Label(1), "1001");
    EXPECT_EQ(series[3]->Label(1), "1001");
}

TEST(ChartSeries, JoinTheChartInCreationOrderAndLeaveWhenDeleted) {
    TChart chart;
    auto* a = new TLineSeries(&chart);
    auto* b = new TLineSeries(&chart);
    auto* c = new TLineSeries(&chart);
    // Has no parent and so no chart until setParent is called below.
    TLineSeries loose;
    ASSERT_EQ(chart.SeriesCount(), 3);
    EXPECT_EQ(chart.Series(0), a);
    EXPECT_EQ(chart.Series(2), c);
    EXPECT_EQ(b->ParentChart(), &chart);
    EXPECT_EQ(loose.ParentChart(), nullptr);
    // The series is a child widget of the chart but must not appear as one on top of it.
    EXPECT_FALSE(a->isVisibleTo(&chart));

    // The series behind it moves up, so c goes from index 2 to index 1, and the Qt chart loses its
    // line as well.
    delete b;
    ASSERT_EQ(chart.SeriesCount(), 2);
    EXPECT_EQ(chart.Series(1), c);
    EXPECT_EQ(chart.chart()->series().size(), 2);

    loose.setParent(&chart);
    ASSERT_EQ(chart.SeriesCount(), 3);
    EXPECT_EQ(chart.Series(2), &loose);
    // Taking away the parent removes the series from the chart but does not destroy it. The test
    // owns it from here and deletes it below.
    a->setParent(nullptr);
    EXPECT_EQ(a->ParentChart(), nullptr);
    EXPECT_EQ(chart.Series(0), c);
    delete a;
    // An update after the removals must get by without the series that are gone.
    chart.FlushUpdates();
    // A parent widget deletes its children, which must not happen to an object on the stack. Taken
    // out here, it does not depend on the order in which the two are destroyed.
    loose.setParent(nullptr);
}

TEST_F(ChartTest, ValuesThatAreNotFiniteAreKeptButNotDrawn) {
    const double inf = std::numeric_limits<double>::infinity();
    // The values that are not finite stand between finite ones, so the drawn points also show that
    // the order survives the gaps.
    for (double v : {1.0, std::nan(""), 3.0, -inf, 2.0})
        series[0]->Add(v, QStringLiteral("x"), kBlue);
    Flush();
    EXPECT_EQ(series[0]->Count(), 5);
    EXPECT_TRUE(std::isnan(series[0]->Value(1)));
    EXPECT_EQ(DrawnY(0), (std::vector<double>{1, 3, 2}));
    // The range comes from 1, 2 and 3 alone; an infinity or NaN let into it would spoil both ends.
    EXPECT_EQ(chart->LeftRange(), std::make_pair(1.0, 3.0));
}

// --- deferred drawing ------------------------------------------------------------

TEST_F(ChartTest, DrawingCatchesUpWhenControlReturnsToTheEventLoop) {
    // Settles the update left over from building the form, so the pending one seen below comes
    // from Fill.
    Flush();
    Fill(
        series[0], 16, 28, [](int x) { return x * 0.5; }, kBlue);
    EXPECT_TRUE(chart->UpdatePending());
    // Nothing has reached Qt yet: Add only stores the point and marks the chart.
    EXPECT_EQ(chart->DrawnSeries(0)->count(), 0);

    // Runs the event loop without FlushUpdates, since the test is about the chart catching up by
    // itself.
    QApplication::processEvents();
    EXPECT_FALSE(chart->UpdatePending());
    EXPECT_EQ(chart->DrawnSeries(0)->count(), 28);
}

TEST_F(ChartTest, PointsOfAHandlerThatFailedHalfWayAreShown) {
    Flush();
    auto handler = [&] {
        chart->Title().Clear();
        chart->Title().Add(QStringLiteral("Gamma CALL (Long)"));
        for (auto* s : series) s->Clear();
        for (int x = 16; x <= 43; ++x) {
            // Thrown after 16 to 20 have been added to all four series, so each holds five points.
            if (x == 21) throw std::runtime_error("Invalid floating point operation");
            for (auto* s : series) s->Add(x, QString::number(x), kRed);
        }
    };
    EXPECT_THROW(handler(), std::runtime_error);
    QApplication::processEvents();

    EXPECT_EQ(chart->chart()->title(), "Gamma CALL (Long)");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(chart->DrawnSeries(i)->count(), 5) << i;
    // The bottom axis counts points from 0 and not their labels, so five points span 0 to 4.
    EXPECT_EQ(chart->BottomRange(), std::make_pair(0.0, 4.0));
}

TEST_F(ChartTest, SettingTheShownFlagItAlreadyHasChangesNothing) {
    Fill(
        series[0], 16, 28, [](int x) { return x; }, kBlue);
    Flush();
    ASSERT_TRUE(series[0]->Active());
    // The flag is already true, so no update may be scheduled; repeated calls with the same state
    // then cost no redrawing.
    series[0]->SetActive(true);
    EXPECT_FALSE(chart->UpdatePending());

    series[0]->SetActive(false);
    EXPECT_FALSE(series[0]->Active());
    EXPECT_TRUE(chart->UpdatePending());
    Flush();
    // The same for a series that is already hidden.
    series[0]->SetActive(false);
    EXPECT_FALSE(chart->UpdatePending());
}

TEST_F(ChartTest, TitleShowsItsLinesInItsColor) {
    chart->Title().Clear();
    chart->Title().SetFontColor(kRed);
    chart->Title().Add(QStringLiteral("Short"));
    Flush();
    EXPECT_EQ(chart->Title().Lines(), QStringList{"Short"});
    EXPECT_EQ(chart->chart()->title(), "Short");
    EXPECT_EQ(chart->chart()->titleBrush().color(), kRed);

    // Qt Charts reads a title as HTML. The lines are therefore joined with a break tag, and the
    // characters of the text that HTML would interpret are escaped.
    chart->Title().Add(QStringLiteral("a < b & c"));
    Flush();
    EXPECT_EQ(chart->chart()->title(), "Short<br>a &lt; b &amp; c");

    chart->Title().Clear();
    Flush();
    EXPECT_EQ(chart->chart()->title(), "");
}

// --- ranges and shown series -----------------------------------------------------

struct RangeCase {
    const char* name;
    bool shown[4];
    // In point indices: the longest counted series with 20 points gives 0 to 19.
    double x0, x1;     // expected bottom range
    double low, high;  // data the left range must take in ...
    double outside;    // ... and a value it must leave out (NaN: none)
    // The Qt series that must be visible: those that are shown and also have points.
    bool drawn[4];
};

class ChartRangeTest : public ChartTest, public ::testing::WithParamInterface<RangeCase> {};

// NaN equals nothing, itself included, so the test asks isnan before it uses the value.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

TEST_P(ChartRangeTest, RangesTakeInTheShownSeriesOnly) {
    const RangeCase& c = GetParam();
    // Series1: 10 points in [1, 2]; Series2: 20 points in [100, 200];
    // Series3: empty; Series4: 5 points in [-50, -40].
    Fill(
        series[0], 0, 10, [](int i) { return 1 + i / 9.0; }, kBlue);
    Fill(
        series[1], 0, 20, [](int i) { return 100 + 100 * i / 19.0; }, kGreen);
    Fill(
        series[3], 0, 5, [](int i) { return -50 + 2.5 * i; }, kRed);
    // Set after filling, so a hidden series holds points that the ranges must leave out.
    for (int i = 0; i < 4; ++i) series[i]->SetActive(c.shown[i]);
    Flush();

    EXPECT_EQ(chart->BottomRange(), std::make_pair(c.x0, c.x1));
    const auto [y0, y1] = chart->LeftRange();
    EXPECT_LE(y0, c.low);
    EXPECT_GE(y1, c.high);
    // Bounds the rounding out: data from 1 to 2 may get a range at most 1.5 wide. Without this, a
    // range that took in hidden data could pass the two checks above.
    EXPECT_LE(y1 - y0, 1.5 * (c.high - c.low));
    if (!std::isnan(c.outside)) {
        EXPECT_FALSE(y0 <= c.outside && c.outside <= y1) << y0 << " " << y1;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chart->DrawnSeries(i)->isVisible(), c.drawn[i]) << i;
        // A hidden series must hand no points to Qt, not just be invisible there.
        if (!c.drawn[i]) {
            EXPECT_EQ(chart->DrawnSeries(i)->count(), 0) << i;
        }
    }
}

// The last two cases are special. With nothing shown, the ranges come from the hidden points,
// hence 0 to 19 and -50 to 200. With only the empty third series shown, the hidden ones stay out
// and the bottom range is -1 to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartRangeTest,
    ::testing::Values(
        RangeCase{"AllShown",
                  {true, true, true, true},
                  0,
                  19,
                  -50,
                  200,
                  kNone,
                  {true, true, false, true}},
        RangeCase{
            "FirstOnly", {true, false, false, false}, 0, 9, 1, 2, 100, {true, false, false, false}},
        RangeCase{"FirstOnlyLeavesOutBelow",
                  {true, false, false, false},
                  0,
                  9,
                  1,
                  2,
                  -40,
                  {true, false, false, false}},
        RangeCase{"SecondAndFourth",
                  {false, true, false, true},
                  0,
                  19,
                  -50,
                  200,
                  kNone,
                  {false, true, false, true}},
        RangeCase{"FourthOnly",
                  {false, false, false, true},
                  0,
                  4,
                  -50,
                  -40,
                  1,
                  {false, false, false, true}},
        RangeCase{"NoneShownCountsTheHidden",
                  {false, false, false, false},
                  0,
                  19,
                  -50,
                  200,
                  kNone,
                  {false, false, false, false}},
        RangeCase{"ShownButEmptyKeepsHiddenOut",
                  {false, false, true, false},
                  -1,
                  1,
                  0,
                  1,
                  100,
                  {false, false, false, false}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(ChartTest, HiddenSeriesLeavesNoPixels) {
    // The shown flags are set before there are any points here, and the later fills must not turn
    // them back on.
    for (auto* s : series) s->SetActive(false);
    Fill(
        series[2], 0, 41, [](int i) { return std::sin(i / 5.0); }, kRed);
    // A cosine against the sine of the other series, so the two lines run apart and neither hides
    // the other's pixels.
    Fill(
        series[0], 0, 41, [](int i) { return std::cos(i / 5.0); }, kBlue);
    series[0]->SetActive(true);
    Flush();
    const QRect plot = Plot().toAlignedRect();
    QImage picture = chart->grab().toImage();
    EXPECT_EQ(CountPixels(*chart, picture, plot, IsRed), 0);
    EXPECT_GT(CountPixels(*chart, picture, plot, IsBlue), 100);

    // Once shown, the same points do give red pixels, so the 0 counted before came from hiding and
    // not from a count that misses red.
    series[2]->SetActive(true);
    Flush();
    picture = chart->grab().toImage();
    EXPECT_GT(CountPixels(*chart, picture, plot, IsRed), 100);
}

TEST_F(ChartTest, LineTakesTheColorOfItsPoints) {
    Fill(
        series[0], 0, 3, [](int i) { return i; }, kGreen);
    Fill(
        series[1], 0, 3, [](int i) { return i; }, kGreen);
    // One point of another colour is enough to send the line back to the series' own colour.
    series[1]->Add(4, QStringLiteral("4"), kRed);
    Flush();
    EXPECT_EQ(chart->DrawnSeries(0)->pen().color(), kGreen);
    EXPECT_EQ(chart->DrawnSeries(1)->pen().color(), series[1]->lineColor());
    // An empty series has no point colours to go by and reports its line colour, which the form
    // sets to red.
    EXPECT_EQ(series[2]->DrawnColor(), kRed);
}

// --- bottom labels --------------------------------------------------------------------

TEST_F(ChartTest, BottomLabelsStandUnderTheirPointsWithoutCrowding) {
    Fill(
        series[0], 16, 28, [](int x) { return x; }, kBlue);
    Flush();
    const QStringList labels = chart->BottomLabels();
    // Positions are point indices, each belonging to the label at the same place in the other
    // list.
    const QList<double> at = chart->BottomLabelPositions();
    ASSERT_EQ(labels.size(), at.size());
    ASSERT_GE(labels.size(), 6);
    EXPECT_EQ(labels.front(), "16");
    const auto [x0, x1] = chart->BottomRange();
    // Pixels between neighbouring points; times the gap in indices, it gives the distance between
    // two labels, which must be at least 20 pixels.
    const double pixelsPerPoint = Plot().width() / (x1 - x0);
    for (int i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i], series[0]->Label(int(at[i])));
        if (i > 0) {
            EXPECT_GE((at[i] - at[i - 1]) * pixelsPerPoint, 20) << i;
        }
    }
    EXPECT_EQ(chart->BottomAxis()->labelsAngle(), -90);
}

// A QCategoryAxis by itself refuses a second category with the same label. The repeated "A" and
// the empty text must still count as entries of their own and read back unchanged.
TEST_F(ChartTest, RepeatedLabelsAreAllShown) {
    series[0]->Add(1, QStringLiteral("A"), kBlue);
    series[0]->Add(2, QStringLiteral("A"), kBlue);
    series[0]->Add(3, QString(), kBlue);
    Flush();
    EXPECT_EQ(chart->BottomLabels(), (QStringList{"A", "A", ""}));
    EXPECT_EQ(chart->BottomAxis()->count(), 3);
}

// --- many points -------------------------------------------------------------------

TEST_F(ChartTest, LongSeriesIsReducedToWhatThePlotCanShow) {
    constexpr int kCount = 400001;
    // A single point among 400001. Thinning that takes every n-th point would most likely miss it,
    // while keeping the extremes of each column cannot.
    constexpr int kSpike = 123457;
    for (int s = 0; s < 4; ++s) {
        Fill(
            series[s], 800000, kCount,
            [s](int x) {
                // Amplitudes of 1 to 4 give every series its own expected top and bottom.
                return x == 800000 + kSpike && s == 0 ? 1e7 : std::sin(x / 1000.0) * (s + 1);
            },
            s == 1   ? kGreen
            : s == 0 ? kBlue
                     : kRed);
    }
    Flush();

    ASSERT_EQ(series[3]->Count(), kCount);
    EXPECT_EQ(series[3]->Label(kCount - 1), "1200000");
    EXPECT_EQ(chart->BottomRange(), std::make_pair(0.0, double(kCount - 1)));
    // For a plot 600 pixels wide, the checks below allow more than 600 and at most 4 * 604 = 2416
    // drawn points.
    const double width = Plot().width();
    for (int s = 0; s < 4; ++s) {
        const std::vector<double> ys = DrawnY(s);
        EXPECT_GT(ys.size(), width) << s;
        EXPECT_LE(ys.size(), 4 * (width + 4)) << s;
        EXPECT_FALSE(chart->DrawnSeries(s)->pointsVisible()) << s;
        // The spike tops the first series; the others reach their amplitude. The tolerance grows
        // with the value: 1e4 for the spike and 0.002 for an amplitude of 2.
        const double expectedTop = s == 0 ? 1e7 : s + 1;
        EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), expectedTop, 1e-3 * expectedTop) << s;
        EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), -(s + 1), 1e-3) << s;
    }
    EXPECT_GE(chart->LeftRange().second, 1e7);
    const QStringList labels = chart->BottomLabels();
    EXPECT_GE(labels.size(), 3);
    // At least 20 pixels per label: 600 pixels leave room for at most 31.
    EXPECT_LE(labels.size(), width / 20 + 1);
    EXPECT_EQ(labels.front(), "800000");

    // Refilled with a short band, the points get their markers back.
    for (auto* s : series) s->Clear();
    Fill(
        series[0], 16, 28, [](int x) { return x; }, kBlue);
    Fill(
        series[2], 16, 28, [](int x) { return x; }, kRed);
    Flush();
    EXPECT_TRUE(chart->DrawnSeries(0)->pointsVisible());
    EXPECT_EQ(chart->DrawnSeries(0)->count(), 28);
    // The form gives the third series no markers, so they must not appear even when its points
    // stand far apart.
    EXPECT_FALSE(chart->DrawnSeries(2)->pointsVisible());
}

// --- mouse ---------------------------------------------------------------------------

TEST_F(ChartTest, ZoomFixesTheRangesThroughARefillUntilUndone) {
    Fill(
        series[0], 16, 28, [](int x) { return x * 2.0; }, kBlue);
    Flush();
    // The automatic ranges are the measure for the zoomed ones, so they have to be read before the
    // drag.
    const auto autoX = chart->BottomRange();
    const auto autoY = chart->LeftRange();

    Drag(0.25, 0.25, 0.75, 0.75);
    ASSERT_TRUE(chart->IsZoomed());
    const auto zoomX = chart->BottomRange();
    const auto zoomY = chart->LeftRange();
    const double spanX = autoX.second - autoX.first;
    const double spanY = autoY.second - autoY.first;
    // The mouse moves in whole pixels, hence the tolerance of 2 % of the span. From 0.25 to 0.75
    // the drag lies evenly about the middle, so it does not matter that pixel rows count downwards
    // and values upwards.
    EXPECT_NEAR(zoomX.first, autoX.first + 0.25 * spanX, 0.02 * spanX);
    EXPECT_NEAR(zoomX.second, autoX.first + 0.75 * spanX, 0.02 * spanX);
    EXPECT_NEAR(zoomY.first, autoY.first + 0.25 * spanY, 0.02 * spanY);
    EXPECT_NEAR(zoomY.second, autoY.first + 0.75 * spanY, 0.02 * spanY);
    // A zoom to about 6.75 to 20.25 leaves the points 7 to 20 in range, which is 20 - 7 + 1 = 14
    // labels.
    for (double x : chart->BottomLabelPositions()) {
        EXPECT_GE(x, zoomX.first);
        EXPECT_LE(x, zoomX.second);
    }
    // Zoomed in, the points stand far apart: every one in range is labelled.
    EXPECT_EQ(chart->BottomLabels().size(),
              int(std::floor(zoomX.second) - std::ceil(zoomX.first)) + 1);

    series[0]->Clear();
    // The new values run from -80 to -120, far outside the zoomed range, and still must not move
    // it.
    Fill(
        series[0], 80, 41, [](int x) { return -x; }, kBlue);
    Flush();
    EXPECT_TRUE(chart->IsZoomed());
    EXPECT_EQ(chart->BottomRange(), zoomX);
    EXPECT_EQ(chart->LeftRange(), zoomY);

    RightClick();
    EXPECT_FALSE(chart->IsZoomed());
    // With the zoom undone, the ranges follow the new 41 points and not those present when the
    // zoom was made.
    EXPECT_EQ(chart->BottomRange(), std::make_pair(0.0, 40.0));
    EXPECT_LE(chart->LeftRange().first, -120);
    EXPECT_GE(chart->LeftRange().second, -80);
}

TEST_F(ChartTest, DragTowardsTheTopLeftUndoesAndATinyDragDoesNothing) {
    Fill(
        series[0], 16, 28, [](int x) { return x; }, kBlue);
    Flush();
    const auto autoX = chart->BottomRange();

    // Half a percent of the plot is 3 pixels at a width of 600, too little to be taken for a zoom.
    Drag(0.5, 0.5, 0.505, 0.505);
    EXPECT_FALSE(chart->IsZoomed());
    EXPECT_EQ(chart->BottomRange(), autoX);

    Drag(0.1, 0.1, 0.6, 0.6);
    ASSERT_TRUE(chart->IsZoomed());
    Drag(0.1, 0.1, 0.2, 0.2);  // zooms further in
    ASSERT_TRUE(chart->IsZoomed());
    // A single drag back undoes both zooms at once and returns to the automatic range.
    Drag(0.8, 0.8, 0.2, 0.2);
    EXPECT_FALSE(chart->IsZoomed());
    EXPECT_EQ(chart->BottomRange(), autoX);
}

TEST_F(ChartTest, DoubleClickIsReportedOnceAndDoesNotZoom) {
    Fill(
        series[0], 16, 28, [](int x) { return x; }, kBlue);
    Flush();
    const auto autoX = chart->BottomRange();
    // The spy counts the chart's signal, while form.dblClicks counts what arrives at the slot the
    // form definition connects to it.
    QSignalSpy spy(chart, &TChart::OnDblClick);

    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, OnViewport(*chart, Plot().center()));
    Flush();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(form.dblClicks, 1);
    // A double click also brings presses and releases of the left button, which must not pass for
    // a drag.
    EXPECT_FALSE(chart->IsZoomed());
    EXPECT_EQ(chart->BottomRange(), autoX);

    // Outside the plot, over the title, too.
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {},
                       QPoint(chart->viewport()->width() / 2, 5));
    EXPECT_EQ(form.dblClicks, 2);
}

TEST_F(ChartTest, ZoomCanBeSwitchedOff) {
    Fill(
        series[0], 16, 28, [](int x) { return x; }, kBlue);
    Flush();
    chart->setAllowZoom(false);
    // The same drag zooms in when zooming is allowed, as the test of the drag to the top left
    // shows.
    Drag(0.1, 0.1, 0.6, 0.6);
    EXPECT_FALSE(chart->IsZoomed());
}

}  // namespace
