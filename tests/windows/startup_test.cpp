// Start-up, run in-process through WinMain: the main window behind the
// agreement dialog, every way of answering the dialog, the exit code.

#include <QApplication>
#include <QDate>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "app/Agreement.h"
#include "app/WinMain.h"
#include "app/option.h"
#include "platform/numeric/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "tests/support/support.h"

namespace {

// Runs the whole program through WinMain inside the test and answers its agreement dialog from a
// script. WinMain returns only when the program ends, so steps are queued before Run(), each a
// condition with an action for when it holds. DialogUp also waits for focus inside the dialog,
// because Press() sends its key to whatever has the focus. Afterwards the tests check the exit
// code, the message boxes and whether the guard had to end the run. The last test calls StartUp()
// directly with windows that cannot be built.
bool DialogUp() {
    return Form2 && Form2->isVisible() && QApplication::activeModalWidget() == Form2 &&
           QApplication::focusWidget() && Form2->isAncestorOf(QApplication::focusWidget());
}

// Polled while windows come and go, so the pointers are tested first. The dialog must still exist
// but be hidden, which tells acceptance from a start that has not reached the dialog yet.
bool MainWindowActive() {
    return Form2 && !Form2->isVisible() && Form1 && QApplication::activeWindow() == Form1;
}

// Needs a focused widget. It is looked up anew for each key, so Return after Tab goes to the
// widget that Tab reached.
void Press(int key) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key)); }

// Runs WinMain with a script answering it; a guard ends a run that hangs.
struct Session {
    int Run() {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            // Termination also ends with exit code 0, so a hanging run would look normal without
            // this flag.
            timedOut = true;
            if (Application) Application->Terminate();
        });
        guard.start(15000);
        return WinMain(nullptr, nullptr, nullptr, 0);
    }
    Script script;
    BoxAnswerer boxes;
    bool timedOut = false;
};

}  // namespace

TEST(StartUp, MainWindowIsReadyBehindTheDialogAndDeclineEndsWithZero) {
    Session run;
    // The expectations sit in the script step and would be skipped silently if the dialog never
    // came up; this shows that they ran.
    bool checked = false;
    run.script.Then(DialogUp, [&] {
        checked = true;
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_EQ(Application->MainForm(), Form1);
        EXPECT_EQ(Form1->Label5->text(), "Index Price");
        EXPECT_EQ(Form1->Edit8->text(), "2");
        EXPECT_EQ(Form1->DateTimePicker2->date(), QDate::currentDate());
        EXPECT_EQ(Form1->StringGrid1->Cell(1, 0), "Call");
        EXPECT_EQ(Form1->StringGrid1->Cell(0, 6), "Rho");
        EXPECT_EQ(QApplication::focusWidget(), Form2->Button1)
            << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_EQ(Form2->windowTitle(), "Tarvelo Agreement");
        EXPECT_EQ(Form2->size(), QSize(473, 377));
        EXPECT_EQ(Form2->pos(), QPoint(431, 258));
        EXPECT_EQ(Form2->minimumSize(), Form2->maximumSize());
        EXPECT_TRUE(Form2->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(Form2->Memo1->isReadOnly());
        EXPECT_TRUE(Form2->Memo1->toPlainText().startsWith("Welcome"));
        // Comes last because it ends the dialog, and with it the program whose windows are
        // examined above.
        QTest::mouseClick(Form2->Button2, Qt::LeftButton);
    });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(run.boxes.Boxes().empty());
    // The emptied pointers also keep the next run in this process from taking an old window for
    // its own.
    EXPECT_EQ(Form1, nullptr) << "both windows are destroyed at the end";
    EXPECT_EQ(Form2, nullptr);
}

TEST(StartUp, EveryRefusalEndsTheProgramWithZeroAndNoMessage) {
    const struct {
        const char* name;
        std::function<void()> answer;
    } cases[] = {
        {"Decline clicked", [] { QTest::mouseClick(Form2->Button2, Qt::LeftButton); }},
        {"close box", [] { Form2->close(); }},
        {"termination", [] { Application->Terminate(); }},
        {"Tab to Decline, Enter",
         [] {
             // Return presses the default button, so the focus change must move that role from
             // Accept to Decline.
             Press(Qt::Key_Tab);
             EXPECT_TRUE(Form2->Button2->isDefault())
                 << "the focused button takes the default role";
             EXPECT_FALSE(Form2->Button1->isDefault());
             Press(Qt::Key_Return);
         }},
        {"Right to Decline, Space",
         [] {
             // An arrow key moves between the buttons, and Space presses the one with the focus
             // whatever the default is.
             Press(Qt::Key_Right);
             Press(Qt::Key_Space);
         }},
        {"Shift+Tab twice, Enter",
         [] {
             // The Tab ring is Accept, Decline, memo. Going backwards from Accept, the first step
             // reaches the memo and the second Decline.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
             // A failure here leaves only this step; the dialog stays open until the guard ends
             // the run.
             ASSERT_EQ(QApplication::focusWidget(), Form2->Button2);
             Press(Qt::Key_Enter);
         }},
    };
    for (const auto& c : cases) {
        // Each answer gets its own session and so a complete start-up with a fresh guard and box
        // list.
        Session run;
        run.script.Then(DialogUp, c.answer);
        EXPECT_EQ(run.Run(), 0) << c.name;
        EXPECT_FALSE(run.timedOut) << c.name << ": the program did not end";
        EXPECT_TRUE(run.boxes.Boxes().empty()) << c.name;
    }
}

TEST(StartUp, EnterAcceptsAtOnceAndClosingTheMainWindowEndsWithZero) {
    Session run;
    run.script.Then(DialogUp, [] { Press(Qt::Key_Return); }).Then(MainWindowActive, [] {
        // The main window is usable: a click on Calculate reaches it.
        QWidget* button = Form1->BitBtn1;
        // Sent to the window and not to the button, so Qt has to find the widget under the point,
        // as with a real click. The position is therefore mapped to the form's coordinates.
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(Form1, button->rect().center()));
        EXPECT_EQ(Form1->StringGrid1->Cell(1, 1), "3.505");
        Form1->close();
    });
    EXPECT_EQ(run.Run(), 0);
    // A refusal ends with 0 as well, so only the completed second step shows that the main window
    // became active.
    EXPECT_TRUE(run.script.Finished());
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(run.boxes.Boxes().empty());
}

TEST(StartUp, EscapeAndEnterInTheMemoLeaveTheDialogOpen) {
    Session run;
    run.script
        .Then(DialogUp,
              [] {
                  Press(Qt::Key_Escape);
                  // Lets pending events run, so a close that was merely queued would have happened
                  // before the check.
                  Settle();
                  EXPECT_TRUE(Form2->isVisible());
                  Press(Qt::Key_Tab);
                  Press(Qt::Key_Tab);
                  ASSERT_EQ(QApplication::focusWidget(), Form2->Memo1);
                  // With the focus on the memo, Accept is the default button again, so the Return
                  // that follows would accept the agreement if the memo let it through.
                  EXPECT_TRUE(Form2->Button1->isDefault());
                  const QString text = Form2->Memo1->toPlainText();
                  Press(Qt::Key_Return);
                  QTest::keyClicks(QApplication::focusWidget(), "typed");
                  Press(Qt::Key_Delete);
                  Press(Qt::Key_PageDown);
                  Settle();
                  EXPECT_TRUE(Form2->isVisible());
                  // Zero means that no answer has been given yet.
                  EXPECT_EQ(Form2->ModalResult(), 0);
                  EXPECT_EQ(Form2->Memo1->toPlainText(), text);
                  Press(Qt::Key_Tab);  // wraps to "I Accept"
                  ASSERT_EQ(QApplication::focusWidget(), Form2->Button1);
                  Press(Qt::Key_Return);
              })
        .Then(MainWindowActive, [] { Form1->close(); });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(run.script.Finished());
    EXPECT_FALSE(run.timedOut);
}

TEST(StartUp, MainWindowTakesNoInputWhileTheDialogIsOpen) {
    Session run;
    run.script.Then(DialogUp, [] {
        // Input given to the window passes the point where Qt blocks it for a modal dialog; sent
        // straight to a widget it would bypass that block.
        QWindow* window = Form1->windowHandle();
        ASSERT_NE(window, nullptr);
        const auto at = [](QWidget* w) { return w->mapTo(Form1, w->rect().center()); };
        QTest::mouseClick(window, Qt::LeftButton, {}, at(Form1->Edit1));
        QTest::keyClick(window, Qt::Key_X);
        QTest::mouseClick(window, Qt::LeftButton, {}, at(Form1->BitBtn1));
        QTest::mouseClick(window, Qt::LeftButton, {},
                          Form1->PageControl1->tabBar()->mapTo(
                              Form1, Form1->PageControl1->tabBar()->tabRect(1).center()));
        Settle();
        // One check for each attempt: no letter in Edit1, no calculated result and no change of
        // tab, which would have made the code "3".
        EXPECT_EQ(Form1->Edit1->text(), "30");
        EXPECT_EQ(Form1->StringGrid1->Cell(1, 1), QString());
        EXPECT_EQ(Form1->Edit8->text(), "2");
        EXPECT_TRUE(Form2->isAncestorOf(QApplication::focusWidget()));
        QTest::mouseClick(Form2->Button2, Qt::LeftButton);
    });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(run.script.Finished());
    EXPECT_FALSE(run.timedOut);
}

namespace {

class BrokenWindow : public TForm {
public:
    explicit BrokenWindow(QObject* owner) : TForm(owner) {
        throw Exception("Cannot create the window");
    }
};

// Targets for StartUp() in place of Form1 and Form2, so that either window can be of a type that
// fails. They have to outlive the call, as the test reads them afterwards.
TForm1* MainWindow = nullptr;
BrokenWindow* BrokenMain = nullptr;
BrokenWindow* BrokenDialog = nullptr;
TForm2* Dialog = nullptr;

}  // namespace

TEST(StartUp, AWindowThatCannotBeBuiltShowsOneErrorBoxAndEndsWithZero) {
    {
        BoxAnswerer boxes;
        // The failure is reported inside StartUp(), so the caller sees an ordinary exit code and
        // no exception.
        EXPECT_EQ(StartUp(BrokenMain, Dialog), 0);
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Cannot create the window."});
        EXPECT_EQ(boxes.Boxes().at(0).title, QString::fromLatin1(kErrorTitle));
        EXPECT_EQ(BrokenMain, nullptr);
        EXPECT_EQ(Dialog, nullptr) << "no dialog after a failed main window";
    }
    {
        BoxAnswerer boxes;
        bool mainShown = false;
        QTimer probe;
        // Fires while the error box waits for its answer. The result is latched because the main
        // window is gone by the time StartUp() returns, and the pointer is tested first because it
        // is null until the window exists.
        QObject::connect(&probe, &QTimer::timeout,
                         [&] { mainShown |= MainWindow && MainWindow->isVisible(); });
        probe.start(1);
        EXPECT_EQ(StartUp(MainWindow, BrokenDialog), 0);
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Cannot create the window."});
        EXPECT_TRUE(mainShown) << "the main window is shown while the error box is up";
        EXPECT_EQ(MainWindow, nullptr) << "and closes when the program ends";
    }
}
