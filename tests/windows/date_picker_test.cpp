// The expiration date picker as the user meets it: typing a date, moving
// between its parts, picking a day in the drop-down calendar, four-digit
// years, the popup's weekday headers, and the greyed day count beside it.

#include <QCalendarWidget>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>

#include <cmath>

#include "tests/support/main_window.h"

namespace {

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& color) {
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
           0.0722 * channel(color.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const QLocale kC = QLocale::c();
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kArabic(QLocale::Arabic, QLocale::Egypt);

QLineEdit* Field(TDateTimePicker* picker) { return picker->findChild<QLineEdit*>(); }

// Tabs from Edit4 into the picker, as the user does.
void TabIn(TForm1* form) {
    form->Edit4->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->Edit4, Qt::Key_Tab);
    ASSERT_TRUE(form->DateTimePicker2->hasFocus());
}

QCalendarWidget* OpenCalendar(TDateTimePicker* picker) {
    QCalendarWidget* calendar = DropDownCalendar(picker);
    EXPECT_TRUE(calendar->isVisible());
    return calendar;
}

// Clicks the cell of the given date in the open calendar's shown month.
void ClickDay(QCalendarWidget* calendar, QDate date) {
    QTableView* view = Days(calendar);
    ASSERT_NE(view, nullptr);
    for (int row = 1; row < view->model()->rowCount(); ++row)
        for (int col = 0; col < view->model()->columnCount(); ++col) {
            const QModelIndex index = view->model()->index(row, col);
            const int day = index.data().toInt();
            // The first row may show the previous month, the last the next.
            const bool shownMonth = !((row == 1 && day > 20) || (row >= 5 && day < 15));
            if (shownMonth && day == date.day()) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(index).center());
                return;
            }
        }
    FAIL() << "no cell for " << date.toString(Qt::ISODate).toStdString();
}

// The weekday headers of the open calendar that do not fit their cells, so
// that the delegate shortens them to "…".
std::vector<QString> ElidedHeaders(QCalendarWidget* calendar) {
    QTableView* view = Days(calendar);
    std::vector<QString> elided;
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int col = 0; col < view->model()->columnCount(); ++col) {
        const QModelIndex index = view->model()->index(0, col);
        const QFont font = index.data(Qt::FontRole).value<QFont>().resolve(view->font());
        const QString text = index.data().toString();
        const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
        if (needed > view->visualRect(index).width() - 2 * margin) elided.push_back(text);
    }
    return elided;
}

}  // namespace

// The date typed in the locale's own short format, separators and all, is
// the date taken, and its day count follows; the focus stays in the field.
TEST(DatePicker, TypingAWholeDateWithItsSeparatorsLandsOnThatDate) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const QLocale& locale : {kC, kGerman, english}) {
        const LocaleWindow window(locale);
        EXPECT_TRUE(window.Active());
        TForm1* form = window.form;
        TDateTimePicker* picker = form->DateTimePicker2;
        for (const QDate target : {QDate(2027, 6, 15), QDate(2031, 11, 28), QDate(2026, 3, 9)}) {
            const QString typed = QLocale().toString(target, picker->displayFormat());
            TabIn(form);
            QTest::keyClicks(picker, typed);
            const std::string name = locale.name().toStdString() + " " + typed.toStdString();
            EXPECT_EQ(picker->date(), target) << name;
            EXPECT_EQ(form->Edit6->text(), QString::number(QDate::currentDate().daysTo(target) + 1))
                << name;
            EXPECT_EQ(form->Edit12->text(), form->Edit6->text()) << name;
            EXPECT_TRUE(picker->hasFocus()) << name;
        }
    }
}

// Ctrl+Right and Ctrl+Left and the separator key move between the parts
// inside the field, also at its ends; Tab and Shift+Tab leave it.
TEST_F(MainWindowTest, PartsAreWalkedInsideTheFieldAndTabLeavesIt) {
    TDateTimePicker* picker = form->DateTimePicker2;
    const int last = picker->sectionCount() - 1;
    TabIn(form);
    EXPECT_EQ(picker->currentSectionIndex(), 0);
    QTest::keyClick(picker, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(picker->hasFocus());
    EXPECT_EQ(picker->currentSectionIndex(), 1);
    QTest::keyClick(picker, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(picker->currentSectionIndex(), 0);
    QTest::keyClick(picker, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(picker->hasFocus()) << "Ctrl+Left in the first part";
    EXPECT_EQ(picker->currentSectionIndex(), 0);
    const QString format = picker->displayFormat();
    const char separator = format.at(format.indexOf(QRegularExpression("[^dMy]"))).toLatin1();
    for (int i = 1; i <= last + 1; ++i) {
        QTest::keyClick(picker, separator);
        EXPECT_TRUE(picker->hasFocus()) << "separator " << i;
        EXPECT_EQ(picker->currentSectionIndex(), std::min(i, last)) << "separator " << i;
    }
    QTest::keyClick(picker, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(picker->hasFocus()) << "Ctrl+Right in the last part";
    EXPECT_EQ(picker->date(), QDate::currentDate()) << "moving changes nothing";
    EXPECT_EQ(form->Edit6->text(), "90");

    TabIn(form);
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_TRUE(form->PageControl1->isAncestorOf(QApplication::focusWidget()))
        << "Tab from the first part";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(picker->hasFocus());
    picker->setCurrentSectionIndex(1);
    QTest::keyClick(picker, Qt::Key_Backtab);
    EXPECT_TRUE(form->Edit4->hasFocus()) << "Shift+Tab from the middle part";
}

// Every day chosen in the calendar is one report, also the day already
// shown; opening and closing the calendar without a choice is none.
TEST_F(MainWindowTest, EachDayChosenInTheCalendarIsReportedOnce) {
    TDateTimePicker* picker = form->DateTimePicker2;
    QSignalSpy reports(picker, &TDateTimePicker::OnChange);
    const QDate today = QDate::currentDate();

    QCalendarWidget* calendar = OpenCalendar(picker);
    EXPECT_EQ(reports.count(), 0) << "opening";
    QTest::keyClick(Days(calendar), Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(reports.count(), 0) << "closing without a choice";
    EXPECT_EQ(form->Edit6->text(), "90");

    calendar = OpenCalendar(picker);
    ClickDay(calendar, today);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(reports.count(), 1) << "today, already shown";
    EXPECT_EQ(form->Edit6->text(), "1");
    EXPECT_EQ(form->Edit12->text(), "1");

    form->Edit6->setText("90");  // so that the next run shows
    ClickDay(OpenCalendar(picker), today);
    EXPECT_EQ(reports.count(), 2) << "today again";
    EXPECT_EQ(form->Edit6->text(), "1");

    const QDate other = today.day() > 14 ? today.addDays(-7) : today.addDays(7);
    ClickDay(OpenCalendar(picker), other);
    EXPECT_EQ(picker->date(), other);
    EXPECT_EQ(reports.count(), 3) << "a day that changes the date";
    EXPECT_EQ(form->Edit6->text(), QString::number(today.daysTo(other) + 1));

    // A step in the field and a date set keep reporting once each.
    TabIn(form);
    picker->setCurrentSectionIndex(picker->sectionCount() - 1);
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(reports.count(), 4) << "a step";
    picker->setDate(other.addDays(1));
    EXPECT_EQ(reports.count(), 5) << "a date set";
    calendar = OpenCalendar(picker);
    QTest::keyClick(Days(calendar), Qt::Key_Escape);
    EXPECT_EQ(reports.count(), 5) << "closing without a choice after changes";
    EXPECT_EQ(picker->date(), other.addDays(1));
}

// The year shows all four digits in every locale, and the whole text fits
// the field at the form's size.
TEST(DatePicker, YearsShowFourDigitsAndTheTextFitsTheField) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const QLocale& locale : {kC, kGerman, english, kArabic}) {
        const LocaleWindow window(locale);
        EXPECT_TRUE(window.Active());
        TDateTimePicker* picker = window.form->DateTimePicker2;
        const std::string name = locale.name().toStdString();
        EXPECT_EQ(picker->size(), QSize(80, 23)) << name;
        EXPECT_EQ(picker->displayFormat().count(QLatin1Char('y')), 4) << name;
        if (locale == kC) {
            EXPECT_EQ(picker->displayFormat(), "dd/MM/yyyy");
        }
        QLineEdit* field = Field(picker);
        ASSERT_NE(field, nullptr);
        // The widest digits in every place.
        for (const QDate date :
             {QDate(2105, 5, 6), QDate(2088, 12, 28), QDate(2000, 10, 20), QDate::currentDate()}) {
            picker->setDate(date);
            const QString text = field->text();
            EXPECT_TRUE(text.contains(QLocale().toString(date, QStringLiteral("yyyy"))))
                << name << " " << text.toStdString();
            // A frameless line edit scrolls its text once it, with the cursor,
            // is wider than the field less its 2-pixel margins.
            const int used = qRound(QFontMetricsF(field->font()).horizontalAdvance(text)) + 1;
            EXPECT_LE(used, field->contentsRect().width() - 4) << name << " " << text.toStdString();
            EXPECT_TRUE(picker->rect().contains(field->geometry())) << name;
            EXPECT_GE(field->x(), 1) << name << ": the field covers the frame's outer line";
        }
    }
}

TEST_F(MainWindowTest, GreyedDayCountReadsAtFourAndAHalfToOne) {
    ASSERT_FALSE(form->Edit6->isEnabled());
    const QPalette& palette = form->Edit6->palette();
    const QColor text = palette.color(QPalette::Disabled, QPalette::Text);
    const QColor base = palette.color(QPalette::Disabled, QPalette::Base);
    EXPECT_GE(Contrast(text, base), 4.5)
        << text.name().toStdString() << " on " << base.name().toStdString();
    // The drawn field: the darkest pixel of its digits on its background.
    const QImage picture = form->Edit6->grab().toImage();
    QColor darkest = Qt::white;
    for (int y = 3; y < picture.height() - 3; ++y)
        for (int x = 3; x < picture.width() - 3; ++x)
            if (Luminance(picture.pixelColor(x, y)) < Luminance(darkest))
                darkest = picture.pixelColor(x, y);
    const QColor background = picture.pixelColor(picture.width() - 4, picture.height() / 2);
    EXPECT_GE(Contrast(darkest, background), 4.5)
        << darkest.name().toStdString() << " on " << background.name().toStdString();
}

TEST(DatePicker, CalendarHeadersFitTheirCellsAndTheTitleReads) {
    for (const QLocale& locale : {kC, kGerman, kArabic}) {
        const LocaleWindow window(locale);
        EXPECT_TRUE(window.Active());
        TDateTimePicker* picker = window.form->DateTimePicker2;
        QCalendarWidget* calendar = OpenCalendar(picker);
        EXPECT_EQ(ElidedHeaders(calendar), std::vector<QString>()) << locale.name().toStdString();
        // The month in the title, drawn in the buttons' text colour on the
        // title's button face.
        const auto* title = calendar->findChild<QWidget*>("qt_calendar_navigationbar");
        const auto* month = calendar->findChild<QWidget*>("qt_calendar_monthbutton");
        ASSERT_TRUE(title && month);
        EXPECT_GE(Contrast(month->palette().color(QPalette::HighlightedText),
                           title->palette().color(QPalette::Highlight)),
                  4.5);
        QTest::keyClick(Days(calendar), Qt::Key_Escape);
    }
}
