#pragma once

// A window built from a small form definition holding a chart and its four
// series, the way the program's main window holds them.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>

#include "platform/chart/chart.h"
#include "chart_probe.h"
#include "ui_chart_form.h"

class TestForm : public QWidget {
    Q_OBJECT
public:
    TestForm()
    {
        ui.setupUi(this);
        show();
        QApplication::processEvents();
    }

    Ui::TForm1 ui;
    int dblClicks = 0;

public slots:
    void Chart1DblClick() { ++dblClicks; }
};

inline const QColor kBlue(0, 0, 255);
inline const QColor kGreen(0, 128, 0);
inline const QColor kRed(255, 0, 0);

// Appends count points labelled first, first + 1 ... with the values f(price).
inline void Fill(TLineSeries* series, int first, int count, const std::function<double(int)>& f,
                 const QColor& colour)
{
    for (int i = 0; i < count; ++i)
        series->Add(f(first + i), QString::number(first + i), colour);
}

// The form with its chart and series, for test fixtures.
struct ChartFormParts {
    TestForm form;
    TChart* chart = form.ui.Chart1;
    TLineSeries* series[4] = {form.ui.Series1, form.ui.Series2, form.ui.Series3, form.ui.Series4};

    void Flush()
    {
        QApplication::processEvents();
        chart->FlushUpdates();
    }

    QRectF Plot() const { return chart->chart()->plotArea(); }

    // Drags the mouse over the viewport from one point of the plot area to
    // another, given as fractions of its width and height.
    void Drag(double fromX, double fromY, double toX, double toY)
    {
        const QRectF plot = Plot();
        auto at = [&](double fx, double fy) {
            return OnViewport(*chart, QPointF(plot.left() + fx * plot.width(), plot.top() + fy * plot.height()));
        };
        QWidget* viewport = chart->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(fromX, fromY));
        QTest::mouseMove(viewport, at((fromX + toX) / 2, (fromY + toY) / 2));
        QTest::mouseMove(viewport, at(toX, toY));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(toX, toY));
        Flush();
    }
};
