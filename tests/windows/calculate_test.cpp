// Calculate: the twelve results of the form's defaults on both tabs, the
// failures a user can bring about, and the user's decimal separator.

#include <QLineEdit>
#include <QLocale>

#include <climits>

#include "tests/support/main_window.h"

namespace {

using Field = QLineEdit* Ui_TForm1::*;

// Caption and text of one box a failing press must show. They are turned into QStrings before the
// comparison, so that contents and not pointers are compared.
struct Expected {
    const char* title;
    const char* text;
};

}  // namespace

// Call and put alternate in the list. The premiums agree with put-call parity for underlying 30,
// strike 30, rate 23 % and 90 days: 3.505 - 1.851 = 1.654 = 30 - 30 * exp(-0.23 * 90 / 365). With
// yield 0 the Deltas lie exactly 1 apart.
TEST_F(MainWindowTest, DefaultsFillTheTwelveCellsOnTheIndexTab) {
    Calculate();
    EXPECT_TRUE(boxes.Boxes().empty());
    // Call and put premiums; then Delta, Gamma, Theta, Vega, Rho of each.
    EXPECT_EQ(Results(),
              (std::vector<QString>{"3.505", "1.851", "0.643", "-0.357", "0.056", "0.056", "-0.024",
                                    "-0.006", "0.001", "0.001", "0.000", "0.000"}));
}

// With the future at the strike, call and put cost the same. Their Deltas lie 0.514 + 0.430 =
// 0.944 apart, which is the discount factor exp(-0.23 * 90 / 365) to within rounding.
TEST_F(MainWindowTest, DefaultsFillTheTwelveCellsOnTheFuturesTab) {
    ShowTab(1);
    Calculate();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Results(),
              (std::vector<QString>{"2.522", "2.522", "0.514", "-0.430", "0.056", "0.056", "-0.012",
                                    "-0.012", "0.001", "0.001", "0.000", "0.000"}));
}

TEST_F(MainWindowTest, SameInputsGiveTheSameTextsWhateverRanBefore) {
    Calculate();
    const std::vector<QString> first = Results();
    form->Edit3->setText("x");
    Calculate();  // fails
    form->Edit3->setText("45");
    ShowTab(1);
    ShowTab(0);
    // The new date moves the day count to 11, so 90 is written back below. The picker keeps its
    // later date, which must not affect the results.
    form->DateTimePicker2->setDate(QDate::currentDate().addDays(10));
    form->Edit6->setText("90");
    Calculate();
    EXPECT_EQ(Results(), first);
}

TEST_F(MainWindowTest, InputChangesAloneLeaveTheCellsAsTheyWere) {
    Calculate();
    const std::vector<QString> before = Results();
    form->Edit1->setText("50");
    ShowTab(1);
    // This changes the day count at once, but the cells must wait for the next press of Calculate.
    form->DateTimePicker2->setDate(QDate::currentDate().addDays(3));
    EXPECT_EQ(Results(), before);
}

TEST_F(MainWindowTest, UnusualButValidInputsFillAllCells) {
    // Two negative prices have the ratio 1, whose logarithm exists; -30 against a strike of 30 is
    // a failure in the next test. Likewise 0.004 passes here, while 0.005 is listed there as a
    // division by zero.
    const struct {
        const char* name;
        std::vector<std::pair<Field, const char*>> edits;
    } cases[] = {
        {"negative volatility", {{&Ui_TForm1::Edit3, "-45"}}},
        {"negative underlying and strike",
         {{&Ui_TForm1::Edit1, "-30"}, {&Ui_TForm1::Edit2, "-30"}}},
        {"volatility below the Vega step", {{&Ui_TForm1::Edit3, "0.004"}}},
    };
    for (const auto& c : cases) {
        // Blank the cells first, or the texts of the case before would satisfy the check that none
        // is empty.
        for (int col = 1; col <= 2; ++col)
            for (int row = 1; row <= 6; ++row) form->StringGrid1->SetCell(col, row, QString());
        for (const auto& [field, text] : c.edits) (form->*field)->setText(text);
        Calculate();
        EXPECT_TRUE(boxes.Boxes().empty()) << c.name;
        for (const QString& cell : Results()) EXPECT_FALSE(cell.isEmpty()) << c.name;
        // Puts back 45 for Edit3 and 30 for whatever else was edited, which is right for Edit1 and
        // Edit2 only. A case that edits another field needs its own default here.
        for (const auto& [field, text] : c.edits)
            (form->*field)->setText(field == &Ui_TForm1::Edit3 ? "45" : "30");
        boxes.Clear();
    }
}

// Each failure shows its boxes in order, ending in one error box, and leaves
// the cells of the last successful press.
TEST_F(MainWindowTest, FailuresShowTheirBoxesAndLeaveTheCells) {
    // Zero divided by zero is an invalid operation, another number divided by zero a division by
    // zero. Hence strike 0 alone (30 / 0) expects zeroDivide, but strike and underlying both 0
    // expect invalid.
    const Expected invalid{kErrorTitle, "Invalid floating point operation."};
    const Expected zeroDivide{kErrorTitle, "Floating point division by zero."};
    const Expected overflow{kErrorTitle, "Floating point overflow."};
    const Expected sqrtDomain{kMathTitle, "sqrt: DOMAIN error"};
    const Expected logDomain{kMathTitle, "log: DOMAIN error"};
    const Expected logSing{kMathTitle, "log: SING error"};
    const Expected expOverflow{kMathTitle, "exp: OVERFLOW error"};
    // A value no real offset takes. It is tested before the date arithmetic and leaves the day
    // count at the default 90.
    constexpr int keepDate = INT_MIN;
    // The conversion cases put two bad fields against each other: only the one read first is
    // reported, which pins the reading order. "1e400" fails while it is read, as a double ends
    // near 1.8e308. For the dates, offset 0 gives a day count of 1, -1 gives 0 and -2 gives -1,
    // where sqrt reports its domain error.
    const struct {
        const char* name;
        int tab;
        int dayOffset;  // expiration relative to today, or keepDate
        std::vector<std::pair<Field, const char*>> edits;
        std::vector<Expected> boxes;
    } cases[] = {
        {"strike quoted before underlying",
         0,
         keepDate,
         {{&Ui_TForm1::Edit1, "x"}, {&Ui_TForm1::Edit2, "abc"}},
         {{kErrorTitle, "'abc' is not a valid floating point value."}}},
        {"rate quoted before volatility",
         0,
         keepDate,
         {{&Ui_TForm1::Edit3, "v"}, {&Ui_TForm1::Edit4, "r"}},
         {{kErrorTitle, "'r' is not a valid floating point value."}}},
        {"empty yield",
         0,
         keepDate,
         {{&Ui_TForm1::Edit5, ""}},
         {{kErrorTitle, "'' is not a valid floating point value."}}},
        {"too large a strike before a bad underlying",
         0,
         keepDate,
         {{&Ui_TForm1::Edit2, "1e400"}, {&Ui_TForm1::Edit1, "abc"}},
         {overflow}},
        {"bad underlying before too large a rate",
         0,
         keepDate,
         {{&Ui_TForm1::Edit1, "abc"}, {&Ui_TForm1::Edit4, "1e999"}},
         {{kErrorTitle, "'abc' is not a valid floating point value."}}},
        {"expiration today, underlying equal to strike", 0, 0, {}, {invalid}},
        {"expiration today, strike 31", 0, 0, {{&Ui_TForm1::Edit2, "31"}}, {zeroDivide}},
        {"expiration today on the futures tab", 1, 0, {}, {invalid}},
        {"expiration yesterday", 0, -1, {}, {invalid}},
        {"expiration yesterday, strike 31", 0, -1, {{&Ui_TForm1::Edit2, "31"}}, {zeroDivide}},
        {"expiration two days ago", 0, -2, {}, {sqrtDomain, sqrtDomain, invalid}},
        {"volatility 0",
         0,
         keepDate,
         {{&Ui_TForm1::Edit3, "0"}, {&Ui_TForm1::Edit2, "31"}},
         {zeroDivide}},
        {"volatility 0, futures at the money", 1, keepDate, {{&Ui_TForm1::Edit3, "0"}}, {invalid}},
        {"volatility 0, index at the money, rate and yield 0",
         0,
         keepDate,
         {{&Ui_TForm1::Edit3, "0"}, {&Ui_TForm1::Edit4, "0"}},
         {invalid}},
        {"volatility equal to the Vega step",
         0,
         keepDate,
         {{&Ui_TForm1::Edit3, "0.005"}},
         {zeroDivide}},
        {"strike 0", 0, keepDate, {{&Ui_TForm1::Edit2, "0"}}, {zeroDivide}},
        {"strike and underlying 0",
         0,
         keepDate,
         {{&Ui_TForm1::Edit2, "0"}, {&Ui_TForm1::Edit1, "0"}},
         {invalid}},
        {"negative underlying", 0, keepDate, {{&Ui_TForm1::Edit1, "-30"}}, {logDomain, invalid}},
        {"underlying 0",
         0,
         keepDate,
         {{&Ui_TForm1::Edit1, "0"}},
         {logSing, logSing, logDomain, invalid}},
        {"rate far below zero, index",
         0,
         keepDate,
         {{&Ui_TForm1::Edit4, "-1000000"}},
         {expOverflow, invalid}},
        {"rate far below zero, futures",
         1,
         keepDate,
         {{&Ui_TForm1::Edit4, "-1000000"}},
         {expOverflow, expOverflow, expOverflow, expOverflow, invalid}},
        {"yield far below zero",
         0,
         keepDate,
         {{&Ui_TForm1::Edit5, "-1000000"}},
         {expOverflow, expOverflow, invalid}},
        {"ratio of underlying to strike beyond double",
         0,
         keepDate,
         {{&Ui_TForm1::Edit1, "1e300"}, {&Ui_TForm1::Edit2, "1e-300"}},
         {overflow}},
    };
    Calculate();
    const std::vector<QString> good = Results();
    // Stops here if the good press failed, since each case below compares its cells with this
    // result.
    ASSERT_EQ(good[0], "3.505");
    for (const auto& c : cases) {
        // Fresh defaults for every case.
        const struct {
            Field field;
            const char* text;
        } defaults[] = {{&Ui_TForm1::Edit1, "30"}, {&Ui_TForm1::Edit2, "30"},
                        {&Ui_TForm1::Edit3, "45"}, {&Ui_TForm1::Edit4, "23"},
                        {&Ui_TForm1::Edit5, "0"},  {&Ui_TForm1::Edit6, "90"}};
        ShowTab(0);
        // Edit6 matters as much as the others: a case that moved the date leaves its day count
        // behind. This has to come before the date is set, or 90 would overwrite the count the
        // date produces.
        for (const auto& d : defaults) (form->*d.field)->setText(d.text);
        ShowTab(c.tab);
        if (c.dayOffset != keepDate) {
            // Another date first, so that picking the wanted one is a change.
            form->DateTimePicker2->setDate(QDate::currentDate().addDays(c.dayOffset + 1));
            form->DateTimePicker2->setDate(QDate::currentDate().addDays(c.dayOffset));
        }
        // Edits go in last, so that they win over the defaults.
        for (const auto& [field, text] : c.edits) (form->*field)->setText(text);
        boxes.Clear();
        Calculate();
        std::vector<std::pair<QString, QString>> seen, expected;
        for (const Box& b : boxes.Boxes()) {
            seen.emplace_back(b.title, b.text);
            EXPECT_EQ(b.icon, QMessageBox::Critical) << c.name;
        }
        for (const Expected& e : c.boxes) expected.emplace_back(e.title, e.text);
        // Compares number and order as well as texts: two equal sqrt reports in a row must both be
        // there.
        EXPECT_EQ(seen, expected) << c.name;
        EXPECT_EQ(Results(), good) << c.name;
    }
}

TEST_F(MainWindowTest, CommaLocaleReadsAndWritesCommas) {
    form->Edit1->setText("30.5");
    Calculate();
    std::vector<QString> dot = Results();
    ASSERT_TRUE(boxes.Boxes().empty());

    const QLocale before;
    // The default locale is global to the process. It is put back before the checks below, because
    // a failing ASSERT returns at once and would leave German to the tests that follow.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    form->Edit1->setText("30");
    Calculate();
    const QString defaultCall = form->StringGrid1->Cell(1, 1);
    form->Edit1->setText("30,5");
    Calculate();
    const std::vector<QString> comma = Results();
    // This press has to fail, so the cells read next are still those of "30,5".
    form->Edit1->setText("30.5");
    Calculate();
    const std::vector<QString> afterDot = Results();
    const std::vector<Box> seen = boxes.Boxes();
    QLocale::setDefault(before);

    // The same numbers are expected with only the separator changed, such as "3.505" to "3,505".
    for (QString& text : dot) text.replace('.', ',');
    EXPECT_EQ(comma, dot);
    EXPECT_EQ(defaultCall, "3,505");
    EXPECT_EQ(afterDot, comma) << "a dot is no separator here";
    // Of the three presses under the German locale, only the one with the dot shows a box.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "'30.5' is not a valid floating point value.");
}
