#pragma once
// Helpers for the window tests.

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "app/version.h"

#include <functional>
#include <ostream>
#include <vector>

// Readable QStrings in test messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// One message box as the user saw it.
struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    // How the box's label reads its text, and the text it shows.
    Qt::TextFormat format;
    QString shown;
};

// Answers every QMessageBox that becomes the active modal widget while it
// lives: records it and presses its OK button.
class BoxAnswerer : public QObject {
    Q_OBJECT

public:
    BoxAnswerer();

    const std::vector<Box>& Boxes() const { return boxes_; }
    // The texts alone, in order.
    std::vector<QString> Texts() const;
    void Clear() { boxes_.clear(); }

private:
    void Poll();

    QTimer timer_;
    std::vector<Box> boxes_;
};

// Runs steps one after the other while the event loop runs: each waits until
// its condition holds, then acts. Used to answer windows shown modally.
class Script : public QObject {
    Q_OBJECT

public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    Script();
    Script& Then(Condition condition, Action action);
    bool Finished() const { return next_ >= steps_.size(); }

private:
    void Poll();

    struct Step {
        Condition condition;
        Action action;
    };
    QTimer timer_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// Processes events for a short while.
void Settle(int milliseconds = 30);

// The captions of the boxes: the program's title for its errors, and for the
// maths functions' reports the file name of the test program, which each test
// target gives as TEST_PROGRAM_NAME.
inline const char* const kErrorTitle = ApplicationTitle;
#ifdef TEST_PROGRAM_NAME
inline const char* const kMathTitle = TEST_PROGRAM_NAME;
#endif
