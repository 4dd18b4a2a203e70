// The chart as the form defines it, the long and the short view switched by
// double clicks, and the mouse zoom across selections.

#include <QChart>
#include <QDir>
#include <QLineEdit>
#include <QLineSeries>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "fixture.h"

TEST_F(ChartWindowTest, TheChartIsAsTheFormDefinesIt) {
    TChart* chart = form->Chart1;
    EXPECT_EQ(chart->geometry(), QRect(278, 32, 433, 331));
    EXPECT_EQ(chart->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(chart->Title().Lines(), QStringList{"Tarvelo"});
    EXPECT_EQ(chart->Title().FontColor(), kGreen);
    EXPECT_EQ(chart->Title().Font().family(), "Arial");
    EXPECT_EQ(chart->Title().Font().pointSize(), 12);
    EXPECT_TRUE(chart->Title().Font().bold());
    EXPECT_EQ(chart->bottomAxisTitle(), "Price");
    EXPECT_EQ(chart->leftAxisTitle(), "Dollars");
    for (const QFont& font : {chart->bottomAxisTitleFont(), chart->leftAxisTitleFont()}) {
        EXPECT_EQ(font.family(), "Arial");
        EXPECT_EQ(font.pointSize(), 10);
        EXPECT_TRUE(font.bold());
    }
    EXPECT_EQ(chart->bottomAxisTitleColor(), kBlue);
    EXPECT_EQ(chart->leftAxisTitleColor(), kBlue);
    EXPECT_EQ(chart->bottomAxisLabelsAngle(), 90);
    EXPECT_EQ(chart->leftAxisMinorTickCount(), 0);
    EXPECT_FALSE(chart->legendVisible());
    EXPECT_EQ(chart->backgroundColor(), QColor(Qt::white));
    EXPECT_FALSE(chart->backWallVisible());
    EXPECT_EQ((std::array{chart->marginLeft(), chart->marginTop(), chart->marginRight(),
                          chart->marginBottom()}),
              (std::array{2, 4, 2, 2}));
    EXPECT_TRUE(chart->allowZoom());

    ASSERT_EQ(chart->SeriesCount(), 4);
    const QColor lines[] = {kBlue, kGreen, kRed, kRed};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(chart->Series(s), Series(s));
        EXPECT_EQ(Series(s)->lineColor(), lines[s]);
        EXPECT_EQ(Series(s)->pointerVisible(), s < 2);
        EXPECT_TRUE(Series(s)->Active());
        EXPECT_EQ(Series(s)->Count(), 0);
    }
    for (TLineSeries* s : {form->Series1, form->Series2}) {
        EXPECT_EQ(s->pointerStyle(), TLineSeries::Circle);
        EXPECT_EQ(s->pointerHorizSize(), 3);
        EXPECT_EQ(s->pointerVertSize(), 3);
        EXPECT_EQ(s->pointerPenColor(), s->lineColor());
    }
    EXPECT_EQ(form->Series1->pointerBrushColor(), QColor(128, 255, 255));
    EXPECT_EQ(form->Series2->pointerBrushColor(), QColor(128, 255, 128));
}

namespace {

enum class Event { DoubleClick, Select, Calculate, FailingPriceSelection };

struct Step {
    Event event;
    Cell cell;  // for Select
    const char* title;
    bool red;
    Flags shown;
};

constexpr Flags kStart{true, true, true, true};
constexpr Flags kLongPrice{true, false, true, false};
constexpr Flags kShortPrice{false, true, false, true};
constexpr Flags kLongSensitivity{true, false, false, false};
constexpr Flags kShortSensitivity{false, true, false, false};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

const Event dc = Event::DoubleClick;
const Scenario kScenarios[] = {
    {"BeforeAnySelection",
     {{Event::Calculate, {}, "Tarvelo", false, kStart},
      {dc, {}, "Short", true, kShortPrice},
      {dc, {}, "Long", false, kLongPrice},
      {dc, {}, "Short", true, kShortPrice}}},
    {"PriceCell",
     {{Event::Select, {1, 1}, "CALL (Long)", false, kLongPrice},
      {dc, {}, "Short", true, kShortPrice},
      {dc, {}, "Long", false, kLongPrice},
      {dc, {}, "Short", true, kShortPrice},
      {Event::Calculate, {}, "Short", true, kShortPrice},
      {Event::Select, {2, 1}, "PUT (Long)", false, kLongPrice},
      {dc, {}, "Short", true, kShortPrice},
      {Event::Select, {2, 4}, "Theta PUT (Long)", false, kLongSensitivity}}},
    {"SensitivityCell",
     {{Event::Select, {1, 3}, "Gamma CALL (Long)", false, kLongSensitivity},
      {dc, {}, "Short", true, kShortSensitivity},
      {dc, {}, "Long", false, kLongSensitivity},
      {dc, {}, "Short", true, kShortSensitivity},
      {Event::Select, {1, 3}, "Gamma CALL (Long)", false, kLongSensitivity},
      {Event::Calculate, {}, "Gamma CALL (Long)", false, kLongSensitivity},
      {dc, {}, "Short", true, kShortSensitivity},
      {Event::Select, {2, 1}, "PUT (Long)", false, kLongPrice}}},
    {"FailedSelectionInTheShortView",
     {{Event::Select, {1, 2}, "Delta CALL (Long)", false, kLongSensitivity},
      {dc, {}, "Short", true, kShortSensitivity},
      {Event::FailingPriceSelection, {}, "CALL (Long)", false, kShortSensitivity},
      {dc, {}, "Long", false, kLongSensitivity},
      {dc, {}, "Short", true, kShortSensitivity}}},
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

struct ViewTransitions : ChartWindowTest, ::testing::WithParamInterface<Scenario> {};

}  // namespace

// Title and shown flags after each event, from the window as start-up leaves
// it. Double clicks and Calculate never touch the points.
TEST_P(ViewTransitions, TitleAndShownSeries) {
    ASSERT_EQ(State().shown, kStart);
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++index);
        const ChartState before = State();
        switch (step.event) {
        case Event::DoubleClick: DoubleClickChart(); break;
        case Event::Select: Select(step.cell.first, step.cell.second); break;
        case Event::Calculate: Calculate(); break;
        case Event::FailingPriceSelection:
            // The band starts below zero: one expiration point each.
            form->Edit3->setText("150");
            Select(1, 1);
            form->Edit3->setText("45");
            break;
        }
        const ChartState after = State();
        EXPECT_EQ(after.title, QStringList{step.title});
        EXPECT_EQ(after.titleColour, step.red ? kRed : kGreen);
        EXPECT_EQ(after.shown, step.shown);
        if (step.event == Event::DoubleClick || step.event == Event::Calculate) {
            EXPECT_EQ(after.points, before.points);
        }
        if (step.event == Event::FailingPriceSelection) {
            EXPECT_EQ(Series(0)->Count(), 1);
            EXPECT_EQ(Series(1)->Count(), 1);
            EXPECT_EQ(Series(2)->Count(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ViewTransitions, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.name); });

// What a double click shows is drawn: the shown series, each in its colour.
TEST_F(ChartWindowTest, TheDrawingFollowsTheView) {
    Select(1, 1);
    Settle();
    TChart* chart = form->Chart1;
    auto visible = [chart] {
        Flags flags;
        for (int s = 0; s < 4; ++s) flags[s] = chart->DrawnSeries(s)->isVisible();
        return flags;
    };
    EXPECT_EQ(visible(), kLongPrice);
    EXPECT_EQ(chart->DrawnSeries(0)->color(), kBlue);
    DoubleClickChart();
    Settle();
    EXPECT_EQ(visible(), kShortPrice);
    EXPECT_EQ(chart->DrawnSeries(1)->color(), kGreen);
    EXPECT_EQ(chart->DrawnSeries(3)->color(), kRed);
    // The axis labels as many prices as fit, from the first.
    const QStringList labels = chart->BottomLabels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front(), "16");
    for (const QString& label : labels) EXPECT_TRUE(PriceLabels(16, 43).contains(label)) << label.toStdString();
}

namespace {
QPoint OnViewport(const TChart& chart, QPointF inChart) {
    return chart.mapFromScene(chart.chart()->mapToScene(inChart));
}
}  // namespace

// A zoom fixes the ranges across new selections until a right click undoes it.
TEST_F(ChartWindowTest, AZoomSurvivesARefillUntilARightClickUndoesIt) {
    TChart* chart = form->Chart1;
    Select(1, 2);
    Settle();
    const auto automaticX = chart->BottomRange();
    EXPECT_EQ(automaticX, std::make_pair(0.0, 27.0));

    const QRectF plot = chart->chart()->plotArea();
    const QPoint from = OnViewport(*chart, plot.topLeft() + QPointF(plot.width() / 4, plot.height() / 4));
    const QPoint to = OnViewport(*chart, plot.topLeft() + QPointF(plot.width() * 3 / 4, plot.height() * 3 / 4));
    QWidget* viewport = chart->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    Settle();
    ASSERT_TRUE(chart->IsZoomed());
    const auto zoomedX = chart->BottomRange();
    const auto zoomedY = chart->LeftRange();
    EXPECT_GT(zoomedX.first, automaticX.first);
    EXPECT_LT(zoomedX.second, automaticX.second);

    form->Edit1->setText("100");
    Select(1, 5);  // another band (55 to 145), other values
    Settle();
    EXPECT_TRUE(chart->IsZoomed());
    EXPECT_EQ(chart->BottomRange(), zoomedX);
    EXPECT_EQ(chart->LeftRange(), zoomedY);

    QTest::mouseClick(viewport, Qt::RightButton, {}, viewport->rect().center());
    Settle();
    EXPECT_FALSE(chart->IsZoomed());
    EXPECT_EQ(chart->BottomRange(), std::make_pair(0.0, 90.0));
    const std::vector<double> vega = Values(0);
    const auto [low, high] = std::minmax_element(vega.begin(), vega.end());
    EXPECT_LE(chart->LeftRange().first, *low);
    EXPECT_GE(chart->LeftRange().second, *high);
    EXPECT_TRUE(Boxes().empty());
}

// Pictures for looking at: written when TARVELO_SCREENSHOTS names a folder.
TEST_F(ChartWindowTest, Screenshots) {
    const char* dir = std::getenv("TARVELO_SCREENSHOTS");
    if (!dir) GTEST_SKIP() << "set TARVELO_SCREENSHOTS to a folder to write the pictures";
    Calculate();
    Select(1, 2);
    Settle();
    EXPECT_TRUE(form->grab().save(QDir(dir).filePath("chart-delta-call.png")));
    Select(1, 1);
    Settle();
    EXPECT_TRUE(form->grab().save(QDir(dir).filePath("chart-call-long.png")));
    DoubleClickChart();
    Settle();
    EXPECT_TRUE(form->grab().save(QDir(dir).filePath("chart-call-short.png")));
    form->Edit1->setText("1000");
    form->Edit2->setText("1000");
    form->Edit3->setText("20");
    Select(2, 1);
    Settle();
    EXPECT_TRUE(form->grab().save(QDir(dir).filePath("chart-put-long-wide.png")));
}
