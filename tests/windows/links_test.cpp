// The two link labels of the bottom bar: each click is one request to the
// desktop shell, which hands its address to the desktop; a desktop without a
// browser or mail program changes nothing in the window.

#include <QLineEdit>

#include <string>
#include <vector>

#include "app/settings.h"
#include "tests/shell/desktop_urls.h"
#include "tests/shell/shell_recorder.h"
#include "tests/support/main_window.h"

namespace {

const ShellCall BrowserRequest{nullptr,        "open",       "iexplore.exe",
                               WebSiteAddress, std::nullopt, SW_SHOW};
const ShellCall MailRequest{nullptr,      "open",       std::string("mailto:") + SupportAddress,
                            std::nullopt, std::nullopt, SW_SHOW};
const std::string WebSiteUrl = WebSiteAddress;
const std::string MailUrl = std::string("mailto:") + SupportAddress;

// The main window with the desktop replaced for web and mail addresses, and
// every shell request recorded on its way there.
struct LinksTest : MainWindowTest {
    DesktopUrls desktop;
    ShellRecorder shell;
};

TEST_F(LinksTest, LinkClicksMakeExactlyTheirShellRequests) {
    QTest::mouseClick(form->Label9, Qt::LeftButton);
    QTest::mouseClick(form->Label11, Qt::LeftButton);
    QTest::mouseClick(form->Label9, Qt::LeftButton);
    EXPECT_EQ(shell.calls(), (std::vector<ShellCall>{BrowserRequest, MailRequest, BrowserRequest}));
    EXPECT_EQ(desktop.opened(), (std::vector<std::string>{WebSiteUrl, MailUrl, WebSiteUrl}));
    EXPECT_EQ(shell.results(), (std::vector<int>{ShellOpened, ShellOpened, ShellOpened}));
    // The labels show exactly what their clicks use.
    EXPECT_EQ(form->Label9->text().toStdString(), WebSiteAddress);
    EXPECT_EQ(form->Label11->text().toStdString(), SupportAddress);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LinksTest, LinksAnswerTheMouseOnly) {
    for (QWidget* label :
         {static_cast<QWidget*>(form->Label9), static_cast<QWidget*>(form->Label11)}) {
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    }
    // A whole Tab cycle never lands on a label, and clicking one leaves the
    // focus where it was.
    form->Edit1->setFocus();
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), form->Label9);
        EXPECT_NE(QApplication::focusWidget(), form->Label11);
    }
    QWidget* focused = QApplication::focusWidget();
    QTest::mouseClick(form->Label11, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    QTest::keyClick(focused, Qt::Key_Return);
    QTest::keyClick(focused, Qt::Key_Space);
    EXPECT_EQ(shell.calls(), std::vector<ShellCall>{MailRequest});
    EXPECT_EQ(desktop.opened(), std::vector<std::string>{MailUrl});
}

TEST_F(MainWindowTest, LinksWithoutADesktopHandlerChangeNothing) {
    // No handler registered and no desktop: the requests reach Qt, which has
    // nothing to open them with.
    ShellRecorder shell;
    WithoutDesktop noDesktop;
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    const std::vector<QString> before = Results();
    const QRect web = form->Label9->geometry(), mail = form->Label11->geometry();

    QTest::mouseClick(form->Label9, Qt::LeftButton);
    QTest::mouseClick(form->Label11, Qt::LeftButton);
    Settle(100);

    EXPECT_EQ(shell.calls(), (std::vector<ShellCall>{BrowserRequest, MailRequest}));
    EXPECT_EQ(shell.results(), (std::vector<int>{ShellNoLauncher, ShellNoLauncher}));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Results(), before);
    EXPECT_EQ(form->Label9->geometry(), web);
    EXPECT_EQ(form->Label11->geometry(), mail);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(MainWindowTest, LinkLabelsKeepTheirLeftEdges) {
    EXPECT_EQ(form->Label9->x(), 268);
    EXPECT_EQ(form->Label11->x(), 538);
    form->Label9->SetCaption(QStringLiteral("https://a.example"));
    form->Label11->SetCaption(QStringLiteral("a-much-longer-support-address@corvinel.example"));
    EXPECT_EQ(form->Label9->x(), 268);
    EXPECT_EQ(form->Label11->x(), 538);
    EXPECT_GT(form->Label11->width(), 118);
}

}  // namespace
