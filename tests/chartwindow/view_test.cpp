// The long and the short view switched by double clicks, and the mouse zoom
// across selections.

#include <QChart>
#include <QLineEdit>
#include <QLineSeries>
#include <QTest>

#include <algorithm>
#include <functional>

#include "tests/support/main_window.h"

namespace {

// Each scenario is a table of steps that one parameterized test replays on a single window, so a
// step starts from whatever the step before it left behind. The switch in that test turns the
// event into a user action, and the rest of the step is what the chart must then report. The
// remaining tests skip the tables and read what is actually drawn, which needs a Settle() after
// each action.
enum class Event { DoubleClick, Select, Calculate, FailingPriceSelection };

// Title, colour and flags are the state expected after the event. The cell stays {} for events
// other than Select, and FailingPriceSelection picks its own cell.
struct Step {
    Event event;
    Cell cell;  // for Select
    const char* title;
    bool red;
    Flags shown;
};

// Flags are in series order: long and short at expiration, then long and short at the milestone.
// Before any selection or double click all four are shown.
constexpr Flags kStart{true, true, true, true};
constexpr Flags kLongPrice{true, false, true, false};
constexpr Flags kShortPrice{false, true, false, true};
// A sensitivity uses just the first pair; the other two series hold the constants 0 and 1 and stay
// hidden.
constexpr Flags kLongSensitivity{true, false, false, false};
constexpr Flags kShortSensitivity{false, true, false, false};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

const Event dc = Event::DoubleClick;
// The last scenario separates title from view: the failed selection already shows a green "CALL
// (Long)" over the short sensitivity flags, and the next double click goes to the long sensitivity
// view. The switch therefore continues from the flags on show, not from the title.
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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Scenario.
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
        // Taken before the event so that the points can be compared afterwards.
        const ChartState before = State();
        switch (step.event) {
        case Event::DoubleClick:
            DoubleClickChart();
            break;
        case Event::Select:
            Select(step.cell.first, step.cell.second);
            break;
        case Event::Calculate:
            Calculate();
            break;
        case Event::FailingPriceSelection:
            // The band starts below zero: one expiration point each.
            form->Edit3->setText("150");
            // The band starts at 30 - 30*150/100 = -15. Both expiration points for -15 are added
            // before the model price fails there, hence counts of 1, 1 and 0 below.
            Select(1, 1);
            // Later steps need a valid volatility again; changing the text alone must not rechart,
            // since the failed state is read after this.
            form->Edit3->setText("45");
            break;
        }
        const ChartState after = State();
        EXPECT_EQ(after.title, QStringList{step.title});
        EXPECT_EQ(after.titleColor, step.red ? kRed : kGreen);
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

// The scenario name becomes part of the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Views, ViewTransitions, ::testing::ValuesIn(kScenarios),
                         [](const auto& instance) { return std::string(instance.param.name); });

// What a double click shows is drawn: the shown series, each in its colour.
TEST_F(ChartWindowTest, TheDrawingFollowsTheView) {
    Select(1, 1);
    // The chart redraws only after the handler has returned, so the drawn series are not current
    // until then.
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
    // front() on an empty list is undefined, so the test must stop here.
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front(), "16");
    for (const QString& label : labels)
        EXPECT_TRUE(PriceLabels(16, 43).contains(label)) << label.toStdString();
}

// A zoom fixes the ranges across new selections until a right click undoes it.
TEST_F(ChartWindowTest, AZoomSurvivesARefillUntilARightClickUndoesIt) {
    TChart* chart = form->Chart1;
    Select(1, 2);
    Settle();
    const auto automaticX = chart->BottomRange();
    // The bottom axis counts points, not prices: the 28 prices 16 to 43 lie at 0 to 27.
    EXPECT_EQ(automaticX, std::make_pair(0.0, 27.0));

    // Framing the middle half of the plot moves both ends of the range inwards, as the strict
    // comparisons below require.
    DragOverPlot(*chart, 0.25, 0.25, 0.75, 0.75);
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

    QWidget* viewport = chart->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, {}, viewport->rect().center());
    Settle();
    EXPECT_FALSE(chart->IsZoomed());
    // The automatic range is that of the new band, 91 prices at 0 to 90, not the 0 to 27 from
    // before the zoom.
    EXPECT_EQ(chart->BottomRange(), std::make_pair(0.0, 90.0));
    // Kept in a named vector because low and high are iterators into it.
    const std::vector<double> vega = Values(0);
    const auto [low, high] = std::minmax_element(vega.begin(), vega.end());
    EXPECT_LE(chart->LeftRange().first, *low);
    EXPECT_GE(chart->LeftRange().second, *high);
    EXPECT_TRUE(Boxes().empty());
}
