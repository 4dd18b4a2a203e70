// Texts on their way in and out: what the boxes show of a message, and the
// decimal separator of a locale whose separator is no single byte.

#include <QLocale>

#include <string>

#include "platform/numeric/exceptions.h"
#include "tests/support/main_window.h"

// A price typed as markup is shown as typed, in a plain-text box.
TEST_F(MainWindowTest, MarkupTypedAsAPriceShowsAsTyped) {
    const QString typed = QStringLiteral("<b>x</b><br><font size=7>BIG</font>");
    form->Edit1->setFocus();
    form->Edit1->selectAll();
    QTest::keyClicks(form->Edit1, typed);
    ASSERT_EQ(form->Edit1->text(), typed);
    Calculate();
    const QString message = "'" + typed + "' is not a valid floating point value.";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const Box& box = boxes.Boxes()[0];
    EXPECT_EQ(box.text, message);
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.shown, message);
}

TEST_F(MainWindowTest, MathsBoxesArePlainTextToo) {
    form->Edit1->setText("0");
    Calculate();
    ASSERT_EQ(boxes.Texts(),
              (std::vector<QString>{"log: SING error", "log: SING error", "log: DOMAIN error",
                                    "Invalid floating point operation."}));
    for (const Box& box : boxes.Boxes())
        EXPECT_EQ(box.format, Qt::PlainText) << box.text.toStdString();
}

// The error box shows an exception's whole message, past a NUL character;
// the full stop still follows the last character.
TEST_F(MainWindowTest, MessageWithANulShowsWhole) {
    const QString nul(QChar(0));
    form->Edit1->setText("3" + nul + "0");
    ASSERT_EQ(form->Edit1->text().size(), 3);
    Calculate();
    EXPECT_EQ(boxes.Texts(),
              std::vector<QString>{"'3" + nul + "0' is not a valid floating point value."});

    boxes.Clear();
    app.Dispatch([] { throw Exception(std::string("before\0after", 12)); });
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"before" + nul + "after."});
}

// Run under LANG=ar_EG.UTF-8, whose decimal separator is U+066B: numbers are
// read and written with "." there.
using ArabicSystemLocale = MainWindowTest;

TEST_F(ArabicSystemLocale, ReadsAndWritesDots) {
    if (QLocale().decimalPoint() != QString(QChar(0x066B)))
        GTEST_SKIP() << "run with LANG=ar_EG.UTF-8";
    Calculate();
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), "3.505");
    form->Edit1->setText("30.5");
    Calculate();
    const std::vector<QString> arabic = Results();
    EXPECT_TRUE(boxes.Boxes().empty());

    QLocale::setDefault(QLocale::c());
    form->StringGrid1->SetCell(1, 1, QString());
    Calculate();
    const std::vector<QString> c = Results();
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(arabic, c);
    for (const QString& cell : arabic) EXPECT_FALSE(cell.contains(QChar(0))) << cell.toStdString();
}
