#pragma once

// What a chart shows as the scene holds it: the left axis' labels as Qt laid
// them out, and a watchdog for drawings that might never finish.

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/chart/chart.h"

struct DrawnLabel {
    QString text;
    QRectF box; // in the chart's coordinates, as plotArea()
};

// The visible texts left of the plot, beside it, bottom to top: the left
// axis' labels as drawn (the axis title excepted).
inline std::vector<DrawnLabel> DrawnLeftLabels(const TChart& chart)
{
    const QRectF plot = chart.chart()->plotArea();
    std::vector<DrawnLabel> labels;
    for (QGraphicsItem* item : chart.scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->defaultTextColor().alpha() == 0)
            continue;
        const QString s = text->toPlainText();
        if (s.isEmpty() || s == chart.leftAxisTitle())
            continue;
        const QRectF box = chart.chart()->mapFromScene(text->sceneBoundingRect()).boundingRect();
        if (box.right() > plot.left() + 1 || box.center().y() < plot.top() - 20 ||
            box.center().y() > plot.bottom() + 20)
            continue;
        labels.push_back({s, box});
    }
    std::sort(labels.begin(), labels.end(), [](const DrawnLabel& a, const DrawnLabel& b) {
        return a.box.center().y() > b.box.center().y();
    });
    return labels;
}

// Ends the process when it is not destroyed within the limit: a drawing
// that hangs inside Qt cannot be interrupted any other way.
class Watchdog {
public:
    Watchdog(std::string what, std::chrono::seconds limit)
        : thread_([this, what = std::move(what), limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_changed_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "HUNG: %s did not finish within %lld s\n", what.c_str(),
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    std::thread thread_;
};
