// Selecting a result cell: the title, the band of prices, the sensitivity
// curves, and what failures leave behind.

#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QTest>

#include <cstdint>
#include <new>

#include "app/band_storage.h"
#include "app/sensitivity.h"
#include "platform/numeric/exceptions.h"
#include "tests/support/main_window.h"

namespace {

using Field = QLineEdit* Ui_TForm1::*;
using Edits = std::vector<std::pair<Field, const char*>>;

const char* const kTitles[2][6] = {
    {"CALL (Long)", "Delta CALL (Long)", "Gamma CALL (Long)", "Theta CALL (Long)",
     "Vega CALL (Long)", "Rho CALL (Long)"},
    {"PUT (Long)", "Delta PUT (Long)", "Gamma PUT (Long)", "Theta PUT (Long)", "Vega PUT (Long)",
     "Rho PUT (Long)"},
};

constexpr SensitivityKind kKinds[] = {SensitivityKind::Delta, SensitivityKind::Gamma,
                                      SensitivityKind::Theta, SensitivityKind::Vega,
                                      SensitivityKind::Rho};

const SeenBox kInvalid{kErrorTitle, "Invalid floating point operation."};
const SeenBox kZeroDivide{kErrorTitle, "Floating point division by zero."};
const SeenBox kOverflow{kErrorTitle, "Floating point overflow."};
const SeenBox kOutOfMemory{kErrorTitle, "Out of memory."};
const SeenBox kLogDomain{kMathTitle, "log: DOMAIN error"};
const SeenBox kLogSing{kMathTitle, "log: SING error"};

SeenBox NotANumber(const char* text) {
    return {kErrorTitle, QStringLiteral("'%1' is not a valid floating point value.").arg(text)};
}

}  // namespace

// The form's defaults chart 28 prices, 16 to 43, in every series of every
// cell; rows 2 to 6 carry the row's sensitivity of the column's option.
TEST_F(ChartWindowTest, EveryResultCellChartsItsQuantityOverTheDefaultBand) {
    const QStringList labels = PriceLabels(16, 43);
    for (int col = 1; col <= 2; ++col) {
        for (int row = 1; row <= 6; ++row) {
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
            Select(col, row);
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(Current(), Cell(col, row));
            EXPECT_EQ(form->Chart1->Title().Lines(), QStringList{kTitles[col - 1][row - 1]});
            EXPECT_EQ(form->Chart1->Title().FontColor(), kGreen);
            const ChartState state = State();
            EXPECT_EQ(state.shown, (Flags{true, false, row == 1, false}));
            const QColor colors[] = {kBlue, kGreen, kRed, kRed};
            for (int s = 0; s < 4; ++s) {
                EXPECT_EQ(Labels(s), labels) << "Series" << s + 1;
                for (const ChartPoint& p : state.points[s]) EXPECT_EQ(p.color, colors[s]);
            }
            if (row == 1) continue;  // the profit and loss: profit_loss_test.cpp
            const OptionKind option = col == 1 ? OptionKind::Call : OptionKind::Put;
            for (int i = 0; i < 28; ++i) {
                const double v =
                    Sensitivity(kKinds[row - 2], option, 2, 30, 16.0 + i, 90, 0, 23, 45);
                EXPECT_EQ(state.points[0][i].value, v) << "at " << 16 + i;
                EXPECT_EQ(state.points[1][i].value, -v);
                EXPECT_EQ(state.points[2][i].value, 0.0);
                EXPECT_EQ(state.points[3][i].value, 1.0);
            }
        }
    }
}

TEST_F(ChartWindowTest, ArrowKeysSelectCellsAndAKeyThatMovesNothingAsksNothing) {
    Select(1, 1);
    QTest::keyClick(form->StringGrid1, Qt::Key_Down);
    EXPECT_EQ(form->Chart1->Title().Lines(), QStringList{"Delta CALL (Long)"});
    QTest::keyClick(form->StringGrid1, Qt::Key_Right);
    EXPECT_EQ(form->Chart1->Title().Lines(), QStringList{"Delta PUT (Long)"});
    EXPECT_EQ(Current(), Cell(2, 2));
    QTest::keyClick(form->StringGrid1, Qt::Key_Up);
    EXPECT_EQ(form->Chart1->Title().Lines(), QStringList{"PUT (Long)"});
    EXPECT_EQ(State().shown, (Flags{true, false, true, false}));
    DoubleClickChart();
    const ChartState shortView = State();
    QTest::keyClick(form->StringGrid1, Qt::Key_Up);     // already in the first result row
    QTest::keyClick(form->StringGrid1, Qt::Key_Right);  // already in the last column
    EXPECT_EQ(State(), shortView);
    EXPECT_TRUE(Boxes().empty());
}

// The band runs from the truncation of S - S*vol/100 to that of S + S*vol/100,
// both ends included, charted with the new inputs at once.
TEST_F(ChartWindowTest, TheBandFollowsTheUnderlyingPriceAndTheVolatility) {
    const struct {
        const char* underlying;
        const char* vol;
        int from, to;
    } cases[] = {
        {"100", "20", 80, 120},
        {"12.5", "20", 10, 15},
        {"30.5", "1", 30, 30},
        {"30", "45", 16, 43},
    };
    Calculate();
    for (const auto& c : cases) {
        form->Edit1->setText(c.underlying);
        form->Edit3->setText(c.vol);
        for (const Cell& cell : {Cell(1, 3), Cell(2, 1)}) {
            SCOPED_TRACE(testing::Message() << c.underlying << "/" << c.vol << " cell "
                                            << cell.first << "," << cell.second);
            Select(cell.first, cell.second);
            for (int s = 0; s < 4; ++s) EXPECT_EQ(Labels(s), PriceLabels(c.from, c.to));
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

// A negative volatility turns the band around: no pass, but the new title and
// the long view's flags.
TEST_F(ChartWindowTest, ANegativeVolatilityLeavesTheSeriesEmptyUnderTheNewTitle) {
    for (const Cell& cell : {Cell(1, 5), Cell(2, 1)}) {
        Select(1, 2);
        DoubleClickChart();  // from the short view
        form->Edit3->setText("-45");
        Select(cell.first, cell.second);
        form->Edit3->setText("45");
        const ChartState state = State();
        EXPECT_EQ(state.title, QStringList{kTitles[cell.first - 1][cell.second - 1]});
        EXPECT_EQ(state.titleColor, kGreen);
        for (const auto& points : state.points) EXPECT_TRUE(points.empty());
        EXPECT_EQ(state.shown, (Flags{true, false, cell.second == 1, false}));
    }
    EXPECT_TRUE(Boxes().empty());
}

// A failure during the passes keeps the new title and the points of the
// passes before it, leaves the flags of the view before, and the grid's
// current cell where it was. The chart still shows what is there.
TEST_F(ChartWindowTest, AFailureDuringThePassesKeepsTitleAndPointsSoFar) {
    const struct {
        const char* name;
        const char* vol;
        int expireIn;  // days to expiration
        Cell cell;
        std::vector<SeenBox> boxes;
        std::array<int, 4> counts;
        QString firstLabel;
    } cases[] = {
        // Band -15 to 75: the first price is below zero.
        {"Delta below zero", "150", 90, {1, 2}, {kLogDomain, kInvalid}, {0, 0, 0, 0}, ""},
        {"Vega below zero", "150", 90, {2, 5}, {kLogDomain, kInvalid}, {0, 0, 0, 0}, ""},
        {"call price below zero", "150", 90, {1, 1}, {kLogDomain, kInvalid}, {1, 1, 0, 0}, "-15"},
        {"put price below zero", "150", 90, {2, 1}, {kLogDomain, kInvalid}, {1, 1, 0, 0}, "-15"},
        // Band 0 to 60: Delta and Gamma step below zero at 0.
        {"Delta at zero", "100", 90, {1, 2}, {kLogDomain, kInvalid}, {0, 0, 0, 0}, ""},
        {"Gamma at zero", "100", 90, {2, 3}, {kLogSing, kLogDomain, kInvalid}, {0, 0, 0, 0}, ""},
        // Expiration today: Theta prices at zero days.
        {"Theta expiring today", "45", 1, {1, 4}, {kZeroDivide}, {0, 0, 0, 0}, ""},
        {"put Theta expiring today", "45", 1, {2, 4}, {kZeroDivide}, {0, 0, 0, 0}, ""},
        {"Theta expiring today from zero",
         "100",
         1,
         {1, 4},
         {kLogSing, kLogSing, kZeroDivide},
         {1, 1, 1, 1},
         "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->Edit3->setText("45");
        ExpireIn(90);
        Select(2, 6);
        DoubleClickChart();  // the short sensitivity view
        QTest::qWait(1);
        const Flags before = State().shown;
        ASSERT_EQ(before, (Flags{false, true, false, false}));
        boxes.Clear();

        form->Edit3->setText(c.vol);
        ExpireIn(c.expireIn);
        Select(c.cell.first, c.cell.second);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(Current(), Cell(2, 6));
        const ChartState state = State();
        EXPECT_EQ(state.title, QStringList{kTitles[c.cell.first - 1][c.cell.second - 1]});
        EXPECT_EQ(state.titleColor, kGreen);
        EXPECT_EQ(state.shown, before);
        for (int s = 0; s < 4; ++s) {
            ASSERT_EQ(static_cast<int>(state.points[s].size()), c.counts[s]) << "Series" << s + 1;
            if (c.counts[s] > 0) {
                EXPECT_EQ(state.points[s][0].label, c.firstLabel);
            }
        }
        // The chart catches up by itself once the handler has returned.
        Settle();
        EXPECT_FALSE(form->Chart1->UpdatePending());
        EXPECT_EQ(form->Chart1->DrawnSeries(1)->count() > 0, c.counts[1] > 0);
    }
}

// A band that starts at exactly zero: Theta, Vega, Rho and the prices pass
// through zero after one logarithm box per evaluation there.
TEST_F(ChartWindowTest, ABandFromZeroShowsTheLogarithmBoxesAndChartsOn) {
    form->Edit3->setText("100");
    for (const Cell& cell : {Cell(1, 4), Cell(1, 5), Cell(2, 6), Cell(1, 1), Cell(2, 1)}) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.first << "," << cell.second);
        boxes.Clear();
        Select(cell.first, cell.second);
        EXPECT_EQ(Boxes(), (std::vector<SeenBox>{kLogSing, kLogSing}));
        EXPECT_EQ(Current(), cell);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(Labels(s), PriceLabels(0, 60));
        EXPECT_EQ(State().shown, (Flags{true, false, cell.second == 1, false}));
    }
}

// With the expiration today every cell but Theta charts as usual.
TEST_F(ChartWindowTest, ExpirationTodayChartsEveryCellButTheta) {
    ExpireIn(1);
    ASSERT_EQ(form->Edit6->text(), "1");
    ASSERT_EQ(form->Edit12->text(), "1");
    for (const Cell& cell : {Cell(1, 1), Cell(1, 2), Cell(1, 3), Cell(1, 5), Cell(1, 6), Cell(2, 1),
                             Cell(2, 2), Cell(2, 3), Cell(2, 5), Cell(2, 6)}) {
        Select(cell.first, cell.second);
        EXPECT_EQ(Labels(0), PriceLabels(16, 43)) << cell.first << "," << cell.second;
    }
    EXPECT_TRUE(Boxes().empty());
    // Moving down onto Theta fails and keeps the current cell.
    Select(2, 3);
    QTest::keyClick(form->StringGrid1, Qt::Key_Down);
    EXPECT_EQ(Boxes(), std::vector<SeenBox>{kZeroDivide});
    EXPECT_EQ(Current(), Cell(2, 3));
    EXPECT_EQ(form->Chart1->Title().Lines(), QStringList{"Theta PUT (Long)"});
    EXPECT_EQ(Series(0)->Count(), 0);
}

// Failures while reading the inputs, pricing the premiums or forming the band
// change nothing in the chart, whatever the cell; the first bad input in the
// reading order is the one reported.
TEST_F(ChartWindowTest, FailuresBeforeThePassesLeaveTheChartAsItWas) {
    const struct {
        const char* name;
        Edits edits;
        SeenBox box;
    } cases[] = {
        {"multiplier", {{&Ui_TForm1::Edit7, "x"}}, NotANumber("x")},
        {"strike before underlying",
         {{&Ui_TForm1::Edit1, "u"}, {&Ui_TForm1::Edit2, "k"}},
         NotANumber("k")},
        {"volatility before yield",
         {{&Ui_TForm1::Edit5, "y"}, {&Ui_TForm1::Edit3, "v"}},
         NotANumber("v")},
        {"yield before milestone",
         {{&Ui_TForm1::Edit12, "m"}, {&Ui_TForm1::Edit5, ""}},
         NotANumber("")},
        {"milestone before commission",
         {{&Ui_TForm1::Edit11, "c"}, {&Ui_TForm1::Edit12, "m"}},
         NotANumber("m")},
        {"commission before multiplier",
         {{&Ui_TForm1::Edit7, "x"}, {&Ui_TForm1::Edit11, "c"}},
         NotANumber("c")},
        // The truncated inputs are read in extended precision: beyond the
        // double range is still outside the integers, beyond the extended
        // range is too large to read.
        {"milestone beyond the doubles", {{&Ui_TForm1::Edit12, "1e400"}}, kInvalid},
        {"commission beyond the doubles", {{&Ui_TForm1::Edit11, "-1e400"}}, kInvalid},
        {"multiplier beyond the doubles", {{&Ui_TForm1::Edit7, "1e400"}}, kInvalid},
        {"multiplier too large to read", {{&Ui_TForm1::Edit7, "1e4999"}}, kOverflow},
        {"multiplier beyond the integers", {{&Ui_TForm1::Edit7, "3e9"}}, kInvalid},
        {"multiplier just beyond the integers", {{&Ui_TForm1::Edit7, "2147483648"}}, kInvalid},
        {"commission beyond the integers", {{&Ui_TForm1::Edit11, "-2147483649"}}, kInvalid},
        {"volatility zero", {{&Ui_TForm1::Edit3, "0"}}, kZeroDivide},
        {"band beyond the integers",
         {{&Ui_TForm1::Edit1, "2e9"}, {&Ui_TForm1::Edit2, "2e9"}},
         kInvalid},
    };
    const Edits restore = {{&Ui_TForm1::Edit1, "30"}, {&Ui_TForm1::Edit2, "30"},
                           {&Ui_TForm1::Edit3, "45"}, {&Ui_TForm1::Edit5, "0"},
                           {&Ui_TForm1::Edit7, "1"},  {&Ui_TForm1::Edit11, "0"},
                           {&Ui_TForm1::Edit12, "90"}};
    Select(1, 1);
    DoubleClickChart();  // the short price view, with points
    const ChartState before = State();
    for (const auto& c : cases) {
        for (const auto& [field, text] : c.edits) (form->*field)->setText(text);
        for (int col = 1; col <= 2; ++col) {
            for (int row = 1; row <= 6; ++row) {
                SCOPED_TRACE(testing::Message() << c.name << ", cell " << col << "," << row);
                boxes.Clear();
                Select(col, row);
                EXPECT_EQ(Boxes(), std::vector<SeenBox>{c.box});
                EXPECT_EQ(State(), before);
                EXPECT_EQ(Current(), Cell(1, 1));
            }
        }
        for (const auto& [field, text] : restore) (form->*field)->setText(text);
    }
}

// A band that the four series cannot hold fails before the chart changes,
// with the out-of-memory error, and the window goes on: two billion points
// at a price of 1e9 and a volatility of 100.
TEST_F(ChartWindowTest, ABandTooLargeToHoldFailsBeforeTheChartChanges) {
    Select(1, 1);
    DoubleClickChart();  // the short price view, with points
    const ChartState before = State();
    form->Edit1->setText("1e9");
    form->Edit3->setText("100");
    for (const Cell& cell : {Cell(1, 1), Cell(2, 1), Cell(1, 2), Cell(2, 6)}) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.first << "," << cell.second);
        boxes.Clear();
        Select(cell.first, cell.second);
        EXPECT_EQ(Boxes(), std::vector<SeenBox>{kOutOfMemory});
        EXPECT_EQ(State(), before);
        EXPECT_EQ(Current(), Cell(1, 1));
    }
    boxes.Clear();
    form->Edit1->setText("30");
    form->Edit3->setText("45");
    Select(2, 3);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Current(), Cell(2, 3));
    EXPECT_EQ(form->Chart1->Title().Lines(), QStringList{"Gamma PUT (Long)"});
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Labels(s), PriceLabels(16, 43));
}

// Every label is its price's digits, across every change in the number of
// digits and from zero: 1 to 9998, and 0 to 200 (whose first pass, at 0,
// shows the logarithm's two boxes). Then a band of other prices, whose labels
// start afresh.
TEST_F(ChartWindowTest, LabelsAreThePricesDigitsAcrossEveryNumberOfDigits) {
    form->Edit1->setText("5000");
    form->Edit3->setText("99.97");
    Select(1, 5);
    EXPECT_TRUE(Boxes().empty());
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Labels(s), PriceLabels(1, 9998)) << "Series" << s + 1;
    form->Edit1->setText("100");
    form->Edit3->setText("100");
    Select(1, 5);
    EXPECT_EQ(Boxes(), (std::vector<SeenBox>{kLogSing, kLogSing}));
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Labels(s), PriceLabels(0, 200)) << "Series" << s + 1;
    boxes.Clear();
    form->Edit1->setText("99999.5");
    form->Edit3->setText("0.001");
    Select(2, 6);
    EXPECT_TRUE(Boxes().empty());
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(Labels(s), PriceLabels(99998, 100000)) << "Series" << s + 1;
}

// A big band that fits still charts in full: 400,001 prices.
TEST_F(ChartWindowTest, ABigBandThatFitsCharts) {
    form->Edit1->setText("1000000");
    form->Edit2->setText("1000000");
    form->Edit3->setText("20");
    Select(1, 2);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Current(), Cell(1, 2));
    for (int s = 0; s < 4; ++s) {
        ASSERT_EQ(Series(s)->Count(), 400001) << "Series" << s + 1;
        EXPECT_EQ(Series(s)->Label(0), "800000");
        EXPECT_EQ(Series(s)->Label(400000), "1200000");
    }
    // The same band again, while the series hold it.
    Select(1, 2);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Series(0)->Count(), 400001);
}

// The four series hold a band in exactly the room that the check before the
// passes counts for it: a value per point and series, the labels once, no
// room for growth. A smaller band after a bigger one reuses its room.
TEST_F(ChartWindowTest, TheSeriesHoldTheBandInTheRoomCountedForIt) {
    Select(1, 3);
    EXPECT_EQ(form->Chart1->SeriesHeldBytes(),
              TLineSeries::StorageBytes(kChartSeries, 28, BandLabelChars(16, 43)));
    form->Edit1->setText("1000000");
    form->Edit3->setText("20");
    for (const Cell& cell : {Cell(1, 1), Cell(2, 3)}) {
        Select(cell.first, cell.second);
        ASSERT_TRUE(Boxes().empty());
        const std::uint64_t held = form->Chart1->SeriesHeldBytes();
        EXPECT_EQ(held,
                  TLineSeries::StorageBytes(kChartSeries, 400001, BandLabelChars(800000, 1200000)));
        EXPECT_LE(held / 400001, 64u);
    }
    form->Edit1->setText("30");
    form->Edit3->setText("45");
    const std::uint64_t big = form->Chart1->SeriesHeldBytes();
    Select(1, 3);
    EXPECT_EQ(form->Chart1->SeriesHeldBytes(), big);
    EXPECT_EQ(Labels(3), PriceLabels(16, 43));
}

// An allocation that fails in a handler is reported as the out-of-memory
// error.
TEST_F(ChartWindowTest, AFailedAllocationShowsOutOfMemory) {
    EXPECT_FALSE(app.Dispatch([] { throw std::bad_alloc(); }));
    EXPECT_EQ(Boxes(), std::vector<SeenBox>{kOutOfMemory});
}

// The grid never offers a caption cell or one outside the grid, but the
// handler itself reads and checks the inputs first and charts nothing for
// such a cell.
TEST_F(ChartWindowTest, CellsOutsideTheResultsReadTheInputsAndChartNothing) {
    Select(1, 4);
    const ChartState before = State();
    for (const Cell& cell :
         {Cell(0, 1), Cell(1, 0), Cell(0, 0), Cell(3, 2), Cell(2, 7), Cell(-1, 1)}) {
        bool canSelect = true;
        form->StringGrid1SelectCell(form->StringGrid1, cell.first, cell.second, canSelect);
        EXPECT_TRUE(canSelect);
        EXPECT_EQ(State(), before) << cell.first << "," << cell.second;
        form->Edit7->setText("x");
        EXPECT_THROW(
            form->StringGrid1SelectCell(form->StringGrid1, cell.first, cell.second, canSelect),
            EConvertError);
        form->Edit7->setText("1");
    }
    EXPECT_TRUE(Boxes().empty());
}

namespace {
struct GermanChartWindowTest : DefaultLocale, ChartWindowTest {
    GermanChartWindowTest() : DefaultLocale(QLocale(QLocale::German, QLocale::Germany)) {}
};
}  // namespace

// Inputs are read with the user's decimal separator.
TEST_F(GermanChartWindowTest, InputsAreReadWithTheDecimalComma) {
    form->Edit1->setText("12,5");
    form->Edit3->setText("20");
    Select(1, 2);
    EXPECT_EQ(Labels(0), PriceLabels(10, 15));
    EXPECT_TRUE(Boxes().empty());
    form->Edit1->setText("12.5");
    Select(1, 2);
    EXPECT_EQ(Boxes(), std::vector<SeenBox>{NotANumber("12.5")});
}
