#pragma once
// The main window as start-up creates it, shown and active, with helpers that
// click and type as a user does and read back the grid, the chart and the
// boxes.

#include <QCalendarWidget>
#include <QColor>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <array>
#include <ostream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/option.h"
#include "app/version.h"
#include "platform/ui/application.h"
#include "tests/support/chart_probe.h"
#include "tests/support/support.h"

struct ChartPoint {
    double value;
    QString label;
    QColor color;
    bool operator==(const ChartPoint&) const = default;
};

// Everything a selection or a double click may change.
struct ChartState {
    QStringList title;
    QColor titleColor;
    std::array<std::vector<ChartPoint>, 4> points;
    std::array<bool, 4> shown;
    bool operator==(const ChartState&) const = default;
};
void PrintTo(const ChartState& state, std::ostream* out);

using Flags = std::array<bool, 4>;
using Cell = std::pair<int, int>;  // column, row

// A box as seen: caption and text.
struct SeenBox {
    QString title;
    QString text;
    bool operator==(const SeenBox&) const = default;
};
void PrintTo(const SeenBox& box, std::ostream* out);

// The window itself, also for programs that are not tests.
class MainWindow {
public:
    MainWindow();

    // Whether the window became the active window once shown.
    bool Active() const { return active_; }

    void ShowTab(int index);
    // A click on the shown tab's Calculate button.
    void Calculate();
    // A left click on a grid cell.
    void Select(int col, int row);
    // A double click in the middle of the chart.
    void DoubleClickChart();
    // Sets the expiration date so that the day count becomes days.
    void ExpireIn(int days);

    // The twelve result cells, row by row.
    std::vector<QString> Results() const;
    Cell Current() const;
    TLineSeries* Series(int index) const;  // 0 to 3
    ChartState State() const;
    QStringList Labels(int series) const;
    std::vector<double> Values(int series) const;
    std::vector<SeenBox> Boxes() const;

    // Declared before the application, which empties it when the form dies.
    TForm1* form = nullptr;
    TApplication app;
    BoxAnswerer boxes;

private:
    bool active_ = false;
};

struct MainWindowTest : ::testing::Test, MainWindow {
    MainWindowTest() { EXPECT_TRUE(Active()); }
};

// Makes a locale the default while it lives; the one before comes back.
struct DefaultLocale {
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(before); }
    const QLocale before;
};

// The main window built while another locale is the default.
struct LocaleWindow : DefaultLocale, MainWindow {
    explicit LocaleWindow(const QLocale& locale) : DefaultLocale(locale) {}
};

// Opens the picker's drop-down calendar with a click on its button, as the
// user does, and waits up to two seconds for it to show.
QCalendarWidget* DropDownCalendar(TDateTimePicker* picker);
// The calendar's table of days.
QTableView* Days(QCalendarWidget* calendar);

// The chart's tests name their suite after it.
using ChartWindowTest = MainWindowTest;

// The labels "from" to "to".
QStringList PriceLabels(int from, int to);
