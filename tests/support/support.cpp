/*
 * Lets test code deal with windows that block their caller: a modal window runs its own event
 * loop, and that loop still fires the 5 ms timers started here. BoxAnswerer records and closes
 * message boxes, while Script runs queued steps in order. Neither does anything unless events are
 * being processed.
 */
#include "tests/support/support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

BoxAnswerer::BoxAnswerer() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::Poll);
    timer_.start();
}

std::vector<QString> BoxAnswerer::Texts() const {
    std::vector<QString> texts;
    for (const Box& box : boxes_) texts.push_back(box.text);
    return texts;
}

void BoxAnswerer::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    boxes_.push_back({box->windowTitle(), box->text(), box->icon(),
                      label ? label->textFormat() : box->textFormat(),
                      label ? label->text() : QString()});
    // The box is recorded before this, while it is still open. One without an OK button is
    // rejected, so that its modal loop ends too.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        box->reject();
}

Script::Script() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &Script::Poll);
    timer_.start();
}

Script& Script::Then(Condition condition, Action action) {
    steps_.push_back({std::move(condition), std::move(action)});
    return *this;
}

void Script::Poll() {
    // Finished comes first, as it keeps next_ within steps_. At most one step starts per tick.
    if (Finished() || !steps_[next_].condition()) return;
    // Advance first: the action may start a nested event loop.
    Step& step = steps_[next_++];
    step.action();
}

void Settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qSleep(2);
    }
}
