// The two link labels of the bottom bar: each click is one request to the
// desktop shell, and a desktop without a browser or mail program changes
// nothing in the window.

#include <QLineEdit>

#include <cstdlib>
#include <string>

#include "app/settings.h"
#include "fixture.h"
#include "platform/shell/shell_recorder.h"

namespace {

const ShellCall BrowserRequest{nullptr, "open", "iexplore.exe", WebSiteAddress, std::nullopt,
                               SW_SHOW};
const ShellCall MailRequest{nullptr, "open", std::string("mailto:") + SupportAddress,
                            std::nullopt, std::nullopt, SW_SHOW};

TEST_F(MainWindowTest, LinkClicksMakeExactlyTheirShellRequests) {
    ShellRecorder shell;
    QTest::mouseClick(form->Label9, Qt::LeftButton);
    QTest::mouseClick(form->Label11, Qt::LeftButton);
    QTest::mouseClick(form->Label9, Qt::LeftButton);
    EXPECT_EQ(shell.calls(), (std::vector<ShellCall>{BrowserRequest, MailRequest, BrowserRequest}));
    // The labels show exactly what their clicks use.
    EXPECT_EQ(form->Label9->text().toStdString(), WebSiteAddress);
    EXPECT_EQ(form->Label11->text().toStdString(), SupportAddress);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MainWindowTest, LinksAnswerTheMouseOnly) {
    ShellRecorder shell;
    for (QWidget* label : {static_cast<QWidget*>(form->Label9), static_cast<QWidget*>(form->Label11)}) {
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
}

TEST_F(MainWindowTest, LinksWithoutADesktopHandlerChangeNothing) {
    // No xdg-open on the path: the real shell layer finds no launcher.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    const std::vector<QString> before = Results();
    const QRect web = form->Label9->geometry(), mail = form->Label11->geometry();

    QTest::mouseClick(form->Label9, Qt::LeftButton);
    QTest::mouseClick(form->Label11, Qt::LeftButton);
    Settle(100);
    qputenv("PATH", path);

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
