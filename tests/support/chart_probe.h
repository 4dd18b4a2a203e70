#pragma once

// What a chart shows: its pixels, the left axis' labels as Qt laid them out;
// a drag over its plot; and a watchdog for drawings that might never finish.

#include <QChart>
#include <QColor>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/chart/chart.h"

// The colours of the main window's chart.
inline const QColor kBlue(0, 0, 255);
inline const QColor kGreen(0, 128, 0);
inline const QColor kRed(255, 0, 0);

// A point of the chart's own coordinates (plot area) on the view's viewport.
inline QPoint OnViewport(const TChart& chart, QPointF chartPoint) {
    return chart.mapFromScene(chart.chart()->mapToScene(chartPoint));
}

// Drags the mouse over the viewport from one point of the plot area to
// another, given as fractions of its width and height.
inline void DragOverPlot(TChart& chart, double fromX, double fromY, double toX, double toY) {
    const QRectF plot = chart.chart()->plotArea();
    auto at = [&](double fx, double fy) {
        const QPointF point(plot.left() + fx * plot.width(), plot.top() + fy * plot.height());
        return OnViewport(chart, point);
    };
    QWidget* viewport = chart.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(fromX, fromY));
    QTest::mouseMove(viewport, at((fromX + toX) / 2, (fromY + toY) / 2));
    QTest::mouseMove(viewport, at(toX, toY));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(toX, toY));
}

// Pixels of the picture inside rect (viewport coordinates) that pass test.
inline int CountPixels(const TChart& chart, const QImage& picture, const QRect& rect,
                       const std::function<bool(QColor)>& test) {
    const QPoint offset = chart.viewport()->pos();
    int n = 0;
    const QRect area = rect.translated(offset).intersected(picture.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(picture.pixelColor(x, y))) ++n;
        }
    }
    return n;
}

inline bool IsBlue(QColor c) { return c.blue() > 180 && c.red() < 110 && c.green() < 110; }
inline bool IsGreen(QColor c) { return c.green() > 90 && c.red() < 90 && c.blue() < 90; }
inline bool IsRed(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
// The fill of Series1's markers.
inline bool IsLightCyan(QColor c) {
    return c.red() > 90 && c.red() < 170 && c.green() > 230 && c.blue() > 230;
}

struct DrawnLabel {
    QString text;
    QRectF box;  // in the chart's coordinates, as plotArea()
};

// The visible texts left of the plot, beside it, bottom to top: the left
// axis' labels as drawn (the axis title excepted).
inline std::vector<DrawnLabel> DrawnLeftLabels(const TChart& chart) {
    const QRectF plot = chart.chart()->plotArea();
    std::vector<DrawnLabel> labels;
    for (QGraphicsItem* item : chart.scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->defaultTextColor().alpha() == 0) continue;
        const QString s = text->toPlainText();
        if (s.isEmpty() || s == chart.leftAxisTitle()) continue;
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
          }) {}
    ~Watchdog() {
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
