#pragma once

// The chart and its four series as the main window's form definition builds
// them (uic generates ui_TForm1.h from app/forms/TForm1.ui for these tests),
// on a plain widget that stands in for the window: the form's bindings
// reach empty slots, so nothing but the chart's own code acts on the chart.

#include <QApplication>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

#include "platform/chart/chart.h"
#include "tests/support/chart_probe.h"
#include "ui_TForm1.h"

class TestForm : public QWidget {
    Q_OBJECT
public:
    TestForm() {
        ui.setupUi(this);
        show();
        QApplication::processEvents();
    }

    Ui::TForm1 ui;
    int dblClicks = 0;

signals:
    void OnCreate();

public slots:
    void Chart1DblClick() { ++dblClicks; }
    // The window's other handlers, which these tests leave alone.
    void FormCreate() {}
    void TabSheet2Show() {}
    void TabSheet5Show() {}
    void DateTimePicker2Change() {}
    void BitBtn2Click() {}
    void StringGrid1SelectCell(int, int, bool&) {}
    void Label9Click() {}
    void Label11Click() {}
};

// Appends count points labelled first, first + 1 ... with the values f(price).
inline void Fill(TLineSeries* series, int first, int count, const std::function<double(int)>& f,
                 const QColor& color) {
    for (int i = 0; i < count; ++i) series->Add(f(first + i), QString::number(first + i), color);
}

// The form with its chart and series, for test fixtures.
struct ChartFormParts {
    TestForm form;
    TChart* chart = form.ui.Chart1;
    TLineSeries* series[4] = {form.ui.Series1, form.ui.Series2, form.ui.Series3, form.ui.Series4};

    void Flush() {
        QApplication::processEvents();
        chart->FlushUpdates();
    }

    QRectF Plot() const { return chart->chart()->plotArea(); }

    // Drags the mouse over the plot, from and to fractions of its width and
    // height.
    void Drag(double fromX, double fromY, double toX, double toY) {
        DragOverPlot(*chart, fromX, fromY, toX, toY);
        Flush();
    }
};
