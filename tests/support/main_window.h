#pragma once
// The main window as start-up creates it, with helpers that select grid cells
// and double click the chart as a user does, and read back what the chart
// holds.

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <ostream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/option.h"
#include "app/version.h"
#include "platform/ui/application.h"
#include "support.h"

// The caption of the maths functions' boxes: the program's file name.
inline const char* const kProgramName = "chart_window_tests";
inline const char* const kAppTitle = ApplicationTitle;

inline const QColor kBlue(0, 0, 255);
inline const QColor kGreen(0, 128, 0);
inline const QColor kRed(255, 0, 0);

struct ChartPoint {
    double value;
    QString label;
    QColor colour;
    bool operator==(const ChartPoint&) const = default;
};

// Everything a selection or a double click may change.
struct ChartState {
    QStringList title;
    QColor titleColour;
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

struct ChartWindowTest : ::testing::Test {
    ChartWindowTest();

    TLineSeries* Series(int index) const;  // 0 to 3

    // A left click on a grid cell.
    void Select(int col, int row);
    // A double click in the middle of the chart.
    void DoubleClickChart();
    void Calculate();
    // Sets the expiration date so that the day count becomes days.
    void ExpireIn(int days);

    Cell Current() const;
    ChartState State() const;
    QStringList Labels(int series) const;
    std::vector<double> Values(int series) const;
    std::vector<SeenBox> Boxes() const;

    // Declared before the application, which empties it when the form dies.
    TForm1* form = nullptr;
    TApplication app;
    BoxAnswerer boxes;
};

// The labels "from" to "to".
QStringList PriceLabels(int from, int to);
