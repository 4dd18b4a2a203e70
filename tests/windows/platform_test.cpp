// The application object: dispatch point and error box, maths-error box,
// form creation, termination, modal showing.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/numeric/exceptions.h"
#include "platform/numeric/mathfunctions.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "tests/support/support.h"

namespace {

// Exercises the application object with small forms that work, throw in their constructor or throw
// in their creation handler. What a handler throws inside Dispatch() becomes an error box, which
// BoxAnswerer records for the test to read, whereas a constructor's exception passes through
// CreateForm() to the caller. Run() and ShowModal() block, so the tests prepare the timer, script
// or termination that ends them beforehand.
class PlainForm : public TForm {
public:
    explicit PlainForm(QObject* owner) : TForm(owner) {
        resize(200, 100);
        setProperty("Visible", true);
        setProperty("BorderStyle", QStringLiteral("bsSingle"));
        connect(this, &TForm::OnCreate, this, [this] { ++created; });
    }
    int created = 0;
};

// The base form is complete when this throws, so it is taken down again during unwinding and
// CreateForm() has no form to hand out.
class FailingForm : public TForm {
public:
    explicit FailingForm(QObject* owner) : TForm(owner) {
        throw Exception("Cannot build the window");
    }
};

// Here the form itself is complete and only its handler fails. The inner Dispatch() catches the
// exception before it can pass through Qt's signal emission.
class FailingCreateForm : public TForm {
public:
    explicit FailingCreateForm(QObject* owner) : TForm(owner) {
        setProperty("Visible", true);
        // Like every handler, it runs through the dispatch point.
        connect(this, &TForm::OnCreate, this, [] { Dispatch([] { throw EZeroDivide(); }); });
    }
};

struct ApplicationTest : ::testing::Test {
    ApplicationTest() { app.SetTitle(QString::fromLatin1(ApplicationTitle)); }
    // Form references outlive the application, which empties them.
    PlainForm* first = nullptr;
    PlainForm* second = nullptr;
    FailingCreateForm* failing = nullptr;
    TApplication app;
    // Members die in reverse order, so this goes before the application does.
    BoxAnswerer boxes;
};

}  // namespace

TEST(ConnectGuard, AConnectionToAMissingSlotFailsTheTest) {
    static QObject object;
    // SIGNAL and SLOT are plain strings matched at run time, so a wrong slot name compiles and
    // shows up only as a failed connection.
    EXPECT_NONFATAL_FAILURE(
        QObject::connect(&object, SIGNAL(destroyed()), &object, SLOT(NoSuchHandler())),
        "QObject::connect");
}

TEST_F(ApplicationTest, DispatchShowsEachFailureInOneErrorBox) {
    struct Case {
        std::function<void()> handler;
        const char* shown;
    };
    // Text ending in a letter gets a full stop, while text already ending in a stop or a space is
    // shown as it is. Standard exceptions follow the same rule as the program's own.
    const Case cases[] = {
        {[] { throw EConvertError("'x' is not a valid floating point value"); },
         "'x' is not a valid floating point value."},
        {[] { throw EInvalidOp(); }, "Invalid floating point operation."},
        {[] { throw Exception("Ends with a stop."); }, "Ends with a stop."},
        {[] { throw Exception("Ends with a space "); }, "Ends with a space "},
        {[] { throw std::runtime_error("out of memory"); }, "out of memory."},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        // False means that the handler threw; the exception itself does not come out.
        EXPECT_FALSE(Application->Dispatch(c.handler));
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.shown;
        EXPECT_EQ(boxes.Boxes()[0].text, QString::fromUtf8(c.shown));
        EXPECT_EQ(boxes.Boxes()[0].title, QString::fromLatin1(kErrorTitle));
        EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Critical);
    }
    boxes.Clear();
    int ran = 0;
    EXPECT_TRUE(Dispatch([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ApplicationTest, MathsErrorsShowTheirOwnBoxUnderTheProgramName) {
    // The error does not stop the calculation: the box is shown and the call still returns, with
    // an infinite value.
    const double value = Log(0.0).Value();
    EXPECT_TRUE(std::isinf(value));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("log: SING error"));
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("windows_tests"));
    EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Critical);
}

TEST_F(ApplicationTest, FirstFormCreatedBecomesMainFormAndIsShownAfterItsCreationEvent) {
    app.CreateForm(first);
    app.CreateForm(second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->created, 1);
    EXPECT_TRUE(first->isVisible());
    // Creating the second form does not take the role away from the first.
    EXPECT_EQ(app.MainForm(), first);
    EXPECT_EQ(first->windowFlags() & Qt::WindowMaximizeButtonHint, Qt::WindowFlags());
    delete second;
    EXPECT_EQ(second, nullptr) << "the reference is emptied when its form dies";
}

TEST_F(ApplicationTest, FormThatFailsToConstructLeavesItsReferenceEmpty) {
    // A non-null start value, never dereferenced, so that the null found afterwards must have been
    // written by CreateForm().
    FailingForm* form = reinterpret_cast<FailingForm*>(0x1);
    EXPECT_THROW(app.CreateForm(form), Exception);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(app.MainForm(), nullptr);
}

TEST_F(ApplicationTest, FailingCreationHandlerIsReportedAndTheFormStillComes) {
    app.CreateForm(failing);
    ASSERT_NE(failing, nullptr);
    EXPECT_TRUE(failing->isVisible());
    EXPECT_EQ(app.MainForm(), failing);
    EXPECT_EQ(boxes.Texts(),
              std::vector<QString>{QStringLiteral("Floating point division by zero.")});
}

TEST_F(ApplicationTest, TerminateBeforeRunEndsTheLoopAtOnce) {
    app.CreateForm(first);
    app.Terminate();
    bool loopRan = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { loopRan = true; });
    // A timer of zero would fire in the first pass of an event loop, so its silence shows that
    // Run() returned without entering one.
    probe.start(0);
    app.Run();
    EXPECT_FALSE(loopRan);
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsTheLoop) {
    app.CreateForm(first);
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] { first->close(); });
    // Fires only once the loop in Run() is turning, so the form is closed from inside it.
    closer.start(20);
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::exit(1);
    });
    // Turns a loop that never ends into a failed check after five seconds.
    guard.start(5000);
    app.Run();
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(app.Terminated());
}

TEST_F(ApplicationTest, ModalFormEndsWithTheButtonsResultOrTwoWhenClosedOrTerminated) {
    app.CreateForm(first);
    struct Case {
        const char* name;
        std::function<void(TForm*, TButton*)> answer;
        int result;
    };
    const Case cases[] = {
        {"button", [](TForm*, TButton* b) { QTest::mouseClick(b, Qt::LeftButton); }, 1},
        {"close box", [](TForm* f, TButton*) { f->close(); }, 2},
        {"terminate", [](TForm*, TButton*) { Application->Terminate(); }, 2},
    };
    for (const Case& c : cases) {
        TForm dialog(nullptr);
        dialog.resize(100, 60);
        auto* button = new TButton(&dialog);
        button->SetModalResult(1);
        Script script;
        // Set up before ShowModal(), which does not return until the dialog ends. The answer waits
        // until the dialog is the active modal widget, so it cannot come too early.
        script.Then([&] { return QApplication::activeModalWidget() == &dialog; },
                    [&] { c.answer(&dialog, button); });
        // The button hands over its own modal result, 1; closing and termination both give 2.
        EXPECT_EQ(dialog.ShowModal(), c.result) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
    }
}
