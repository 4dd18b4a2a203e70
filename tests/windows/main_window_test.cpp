// The main window: its state after creation, the model tabs, the expiration
// date, the Tab-key order and the layout.

#include <QCalendarWidget>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>

#include "app/settings.h"
#include "tests/support/main_window.h"

namespace {

// Checks the main window by feeding it tab clicks, key presses, dates and calendar clicks and
// reading the outcome from its controls. The fixture builds and activates a fresh form for each
// test, so no state carries over. Changing the tab rewrites the model code in Edit8, resets Edit5
// and relabels Label5, while changing the date writes the same day count to Edit6 and Edit12. The
// remaining tests compare the start-up state, the Tab order and the layout with fixed
// expectations.
QColor Green() { return QColor(0, 128, 0); }
QColor Black() { return QColor(0, 0, 0); }

// One past the last pixel, unlike QRect::right(), which is one less. Labels of different width
// that end at the same place give the same value.
int RightEdge(const QWidget* w) { return w->x() + w->width(); }

}  // namespace

TEST_F(MainWindowTest, OpensWithCaptionsTodayAndTheIndexModel) {
    const auto& g = *form->StringGrid1;
    EXPECT_EQ(g.Cell(1, 0), "Call");
    EXPECT_EQ(g.Cell(2, 0), "Put");
    const char* rows[] = {"Theoretical Price", "Delta", "Gamma", "Theta", "Vega", "Rho"};
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(g.Cell(0, r), rows[r - 1]);
    EXPECT_EQ(g.Cell(0, 0), QString());
    for (const QString& cell : Results()) EXPECT_EQ(cell, QString());
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Row(), 1);

    EXPECT_EQ(form->DateTimePicker2->date(), QDate::currentDate());
    // A reported change to today would have written "1", so "90" shows that the date handler did
    // not run.
    EXPECT_EQ(form->Edit6->text(), "90") << "setting today is not reported as a change";
    EXPECT_EQ(form->Edit12->text(), "90");
    EXPECT_EQ(form->Edit8->text(), "2");
    EXPECT_EQ(form->Label5->text(), "Index Price");
    EXPECT_EQ(form->Label5->FontColor(), Black());
    EXPECT_EQ(RightEdge(form->Label5), 176);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
}

TEST_F(MainWindowTest, WindowIsFixedWithoutMaximiseAndCarriesItsDefinition) {
    // The caption is form data; it must follow the version in project().
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("Corvinel ") + QString::fromLatin1(ApplicationTitle));
    EXPECT_EQ(form->size(), QSize(716, 436));
    EXPECT_EQ(form->pos(), QPoint(245, 229));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    EXPECT_EQ(form->BitBtn1->Glyph().size(), QSize(36, 25));
    EXPECT_EQ(form->BitBtn3->Glyph().size(), QSize(36, 25));
    // In a 36 by 25 picture (0, 24) is the lower-left pixel and (17, 12) lies near the middle, so
    // one probes the transparent background and the other the drawing itself.
    const QImage shown = form->BitBtn1->icon().pixmap(QSize(36, 25)).toImage();
    EXPECT_EQ(shown.pixelColor(0, 24).alpha(), 0) << "the lower-left colour is transparent";
    EXPECT_EQ(shown.pixelColor(17, 12).alpha(), 255);
    // Positions are relative to the parent, so a user changing tabs finds the button in the same
    // place.
    EXPECT_EQ(form->BitBtn1->geometry(), form->BitBtn3->geometry());
    EXPECT_EQ(form->Label9->text(), QString::fromUtf8(WebSiteAddress));
    EXPECT_EQ(form->Label11->text(), QString::fromUtf8(SupportAddress));
    EXPECT_EQ(form->Label9->FontColor(), QColor(0, 0, 255));
    EXPECT_EQ(form->Label9->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(form->Label11->font().underline());
    EXPECT_FALSE(form->Edit6->isEnabled());
    // The casts give the braced list a single element type; with several widget classes in it the
    // loop could not deduce one.
    for (QWidget* hidden :
         {static_cast<QWidget*>(form->Edit8), static_cast<QWidget*>(form->Edit11),
          static_cast<QWidget*>(form->Edit12), static_cast<QWidget*>(form->Label3),
          static_cast<QWidget*>(form->Label13)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(form->Edit1->font().family(), "Times New Roman");
    EXPECT_EQ(form->Edit1->font().pointSize(), 10);
    EXPECT_TRUE(form->Label5->font().bold());
    EXPECT_EQ(form->StringGrid1->font().family(), "MS Serif");
}

TEST_F(MainWindowTest, TabsSetTheModelCodeAndTheUnderlyingLabel) {
    // Differs from the "0" that a tab change writes, so an unwanted reset by clicking the shown
    // tab would be noticed.
    form->Edit5->setText("0.03");
    ShowTab(0);  // the shown tab again: nothing happens
    EXPECT_EQ(form->Edit5->text(), "0.03");

    ShowTab(1);
    EXPECT_EQ(form->Edit8->text(), "3");
    EXPECT_EQ(form->Edit5->text(), "0");
    EXPECT_EQ(form->Label5->text(), "Futures Price");
    EXPECT_EQ(form->Label5->FontColor(), Green());
    EXPECT_EQ(RightEdge(form->Label5), 176);

    ShowTab(0);
    EXPECT_EQ(form->Edit8->text(), "2");
    EXPECT_EQ(form->Edit5->text(), "0");
    EXPECT_EQ(form->Label5->text(), "Index Price");
    EXPECT_EQ(form->Label5->FontColor(), Black());
    EXPECT_EQ(RightEdge(form->Label5), 176);
}

TEST_F(MainWindowTest, DateChangesWriteTheDayCountWithTheExpirationDayCounted) {
    // The count is the offset plus one and is not held at zero: 7 days ahead gives "8", yesterday
    // "0" and the day before "-1". Each date must differ from the one before it, because setting
    // the same date again reports no change; offset 0 therefore comes after offset 1, as at the
    // start it would leave "90" in place.
    const struct {
        int offset;
        const char* count;
    } cases[] = {{1, "2"}, {0, "1"}, {7, "8"}, {-1, "0"}, {-2, "-1"}, {1000, "1001"}, {3, "4"}};
    for (const auto& c : cases) {
        form->DateTimePicker2->setDate(QDate::currentDate().addDays(c.offset));
        EXPECT_EQ(form->Edit6->text(), c.count) << c.offset;
        EXPECT_EQ(form->Edit12->text(), c.count) << c.offset;
    }
    // A new date alone does not calculate anything.
    for (const QString& cell : Results()) EXPECT_EQ(cell, QString());
}

TEST_F(MainWindowTest, DateStepsTypedInTheFieldAreChangesToo) {
    form->DateTimePicker2->setFocus();
    form->DateTimePicker2->setCurrentSectionIndex(form->DateTimePicker2->sectionCount() -
                                                  1);  // the year
    QTest::keyClick(form->DateTimePicker2, Qt::Key_Up);
    const QDate picked = form->DateTimePicker2->date();
    ASSERT_EQ(picked.year(), QDate::currentDate().year() + 1);
    // Derived from the picked date because a year step spans 365 or 366 days, giving "366" or
    // "367".
    EXPECT_EQ(form->Edit6->text(), QString::number(QDate::currentDate().daysTo(picked) + 1));
    EXPECT_EQ(form->Edit12->text(), form->Edit6->text());
}

TEST_F(MainWindowTest, DayPickedInTheDropDownCalendarIsAChange) {
    TDateTimePicker* picker = form->DateTimePicker2;
    // Five pixels from the right edge is the drop-down arrow; a click in the text would only place
    // the cursor.
    QTest::mouseClick(picker, Qt::LeftButton, {},
                      QPoint(picker->width() - 5, picker->height() / 2));
    QCalendarWidget* calendar = picker->calendarWidget();
    // The popup may come up after the click returns, so its view is used only once it is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 2000));
    // This is the name Qt itself gives the table inside QCalendarWidget. The check below stops the
    // test before a null view is used.
    auto* view = calendar->findChild<QTableView*>("qt_calendar_calendarview");
    ASSERT_NE(view, nullptr);
    // A week later, or a week earlier from the last row.
    const QModelIndex today = view->currentIndex();
    // Each row is a week, so the same column one row down is 7 days later. From the last row the
    // test goes up instead, and the expected count turns from 7 + 1 = 8 into -7 + 1 = -6.
    const bool lastRow = today.row() + 1 >= view->model()->rowCount();
    const QModelIndex target = today.sibling(today.row() + (lastRow ? -1 : 1), today.column());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(target).center());
    EXPECT_EQ(picker->date(), QDate::currentDate().addDays(lastRow ? -7 : 7));
    EXPECT_EQ(form->Edit6->text(), lastRow ? "-6" : "8");
    EXPECT_EQ(form->Edit12->text(), form->Edit6->text());
    EXPECT_FALSE(calendar->isVisible());
}

TEST_F(MainWindowTest, HintLineTakesTheFocusButCannotBeChanged) {
    form->Memo1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form->Memo1->hasFocus());
    // Letters, Backspace and Return would insert, delete and break a line in an editable memo, so
    // the unchanged text rules out all three.
    QTest::keyClicks(form->Memo1, "typed");
    QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    EXPECT_EQ(form->Memo1->toPlainText(), "Double click the graph to view inverse function");
}

TEST_F(MainWindowTest, TabKeyVisitsTheControlsInOrder) {
    // Climbs from the focused widget to the nearest one with a name that is not Qt's own, so focus
    // on an inner part of a control counts for the control. Gives an empty string for no widget or
    // when the climb reaches the form.
    const auto named = [this](QWidget* w) -> QString {
        for (; w && w != form; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
                return w->objectName();
        return QString();
    };
    for (int tab : {0, 1}) {
        ShowTab(tab);
        form->StringGrid1->setFocus(Qt::TabFocusReason);
        std::vector<QString> visited{named(QApplication::focusWidget())};
        // Starting from the grid, 11 steps on the first tab and 10 on the second, which has no
        // Edit5 stop, are just enough to come back to the grid and show that the order wraps.
        for (int i = 0; i < 11 - tab; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(named(QApplication::focusWidget()));
        }
        const std::vector<QString> index = {
            "StringGrid1",  "Edit1", "Edit2",   "Edit3", "Edit4", "DateTimePicker2",
            "PageControl1", "Edit5", "BitBtn1", "Memo1", "Edit7", "StringGrid1"};
        const std::vector<QString> futures = {
            "StringGrid1",  "Edit1",   "Edit2", "Edit3", "Edit4",      "DateTimePicker2",
            "PageControl1", "BitBtn3", "Memo1", "Edit7", "StringGrid1"};
        EXPECT_EQ(visited, tab == 0 ? index : futures);
    }
}

// Every visible label and input lies inside its parent and clear of its
// neighbours, whatever faces the fonts resolved to.
TEST_F(MainWindowTest, NothingIsClippedOrOverlapping) {
    // Looks at direct children only, so each container has to be passed in separately. Hidden,
    // unnamed, Qt-internal and bevel widgets are left out, since they may lie under or around the
    // others.
    const auto check = [](QWidget* parent) {
        std::vector<QWidget*> children;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !w->isVisibleTo(parent) || w->objectName().startsWith("qt_") ||
                w->objectName().isEmpty() || w->inherits("TBevel"))
                continue;
            children.push_back(w);
        }
        for (QWidget* w : children) {
            EXPECT_TRUE(parent->rect().contains(w->geometry()))
                << w->objectName().toStdString() << " leaves "
                << parent->objectName().toStdString();
            if (auto* label = qobject_cast<QLabel*>(w); label && label->inherits("TLabel")) {
                // A label narrower than its size hint would cut off its text.
                EXPECT_GE(label->width(), label->sizeHint().width())
                    << w->objectName().toStdString();
            }
            for (QWidget* other : children) {
                // Each pair is compared in both orders, so one overlap is reported twice.
                if (other == w) continue;
                // The hint line and the chart share one pixel row by design.
                const QRect common = w->geometry().intersected(other->geometry());
                EXPECT_TRUE(common.isEmpty() || common.height() <= 1)
                    << w->objectName().toStdString() << " overlaps "
                    << other->objectName().toStdString();
            }
        }
    };
    for (QWidget* parent :
         {static_cast<QWidget*>(form), static_cast<QWidget*>(form->Panel4),
          static_cast<QWidget*>(form->GroupBox1), static_cast<QWidget*>(form->TabSheet2)})
        check(parent);
}
