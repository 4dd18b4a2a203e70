// Writes pictures of the windows for looking at, into the folder given as the
// argument: the main window on both tabs, the agreement dialog, the date
// picker in three locales, and the chart of every result cell. Run through
// scripts/screenshots.sh.

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QString>
#include <QTest>

#include <cstdio>
#include <utility>

#include "app/Agreement.h"
#include "tests/support/main_window.h"

namespace {

// Writes pictures as PNG files into one folder. A failed write is counted and does not stop the
// run, so the remaining pictures are still made; main turns the count into the exit status.
class Pictures {
public:
    explicit Pictures(const QDir& dir) : dir_(dir) {}

    void Save(const QImage& picture, const QString& name) {
        const QString path = dir_.filePath(name + ".png");
        const bool saved = picture.save(path);
        std::printf("%s %s\n", saved ? "wrote" : "COULD NOT WRITE", qPrintable(path));
        if (!saved) ++failures_;
    }
    // grab() draws the widget as it stands at the time of the call, so callers finish changing the
    // window and call Settle() before they save.
    void Save(QWidget* widget, const QString& name) { Save(widget->grab().toImage(), name); }

    int Failures() const { return failures_; }

private:
    QDir dir_;
    int failures_ = 0;
};

void MainWindowAndAgreement(Pictures& pictures) {
    MainWindow window;
    window.Calculate();
    Settle();
    pictures.Save(window.form, "main-window");
    window.ShowTab(1);
    window.Calculate();
    Settle();
    pictures.Save(window.form, "main-window-futures");
    TForm2* dialog = nullptr;
    window.app.CreateForm(dialog);
    dialog->show();
    Settle();
    pictures.Save(dialog, "agreement");
    delete dialog;  // before its reference goes out of scope
}

void DatePicker(Pictures& pictures) {
    const std::pair<QLocale, const char*> locales[] = {
        {QLocale::c(), "c"},
        {QLocale(QLocale::German, QLocale::Germany), "de"},
        {QLocale(QLocale::Arabic, QLocale::Egypt), "ar"}};
    for (const auto& [locale, name] : locales) {
        // Built anew on each pass and destroyed at its end, so every locale gets a window of its
        // own and no two exist together.
        const LocaleWindow window(locale);
        TForm1* form = window.form;
        // Day 6 and month 5 differ, so the picture shows the order in which the locale writes
        // them.
        form->DateTimePicker2->setDate(QDate(2105, 5, 6));
        Settle();
        const QString prefix = QString::fromLatin1(name);
        pictures.Save(form->DateTimePicker2, prefix + "-picker");
        pictures.Save(form->Panel4, prefix + "-panel");
        QCalendarWidget* calendar = DropDownCalendar(form->DateTimePicker2);
        Settle();
        // window() is the top-level widget around the calendar, so the picture holds the whole
        // drop-down and not just the calendar inside it.
        pictures.Save(calendar->window(), prefix + "-calendar");
        // Sent while the calendar and its form still exist; the form goes away at the end of this
        // pass.
        QTest::keyClick(Days(calendar), Qt::Key_Escape);
    }
}

// One window serves all four pictures, so each starts from the state the previous one left: the
// double click acts on the cell selected just before it, and the wide band follows in the same
// window.
void ChartInTheWindow(Pictures& pictures) {
    MainWindow window;
    TForm1* form = window.form;
    window.Calculate();
    window.Select(1, 2);
    Settle();
    pictures.Save(form, "chart-delta-call");
    window.Select(1, 1);
    Settle();
    pictures.Save(form, "chart-call-long");
    window.DoubleClickChart();
    Settle();
    pictures.Save(form, "chart-call-short");
    form->Edit1->setText("1000");
    form->Edit2->setText("1000");
    form->Edit3->setText("20");
    window.Select(2, 1);
    Settle();
    pictures.Save(form, "chart-put-long-wide");
}

// The chart alone, for every result cell of both tabs and a few bands that
// once drew badly.
void ChartOfEachCell(Pictures& pictures) {
    MainWindow window;
    TForm1* form = window.form;
    TChart* chart = form->Chart1;
    // Every picture of the chart goes through here: the updates still pending are carried out
    // first, so that the grab shows the latest selection and input.
    const auto draw = [chart] {
        Settle(5);
        chart->FlushUpdates();
        return chart->grab().toImage();
    };
    // Has to come before the first Select(), while no cell has been chosen.
    pictures.Save(draw(), "empty");
    for (int tab = 0; tab < 2; ++tab) {
        if (tab == 1) window.ShowTab(1);
        // The tab's twelve charts on one sheet, a column of the grid each.
        QImage sheet(chart->width() * 4, chart->height() * 3, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before anything is painted on it.
        sheet.fill(Qt::gray);
        QPainter painter(&sheet);
        for (int col = 1; col <= 2; ++col) {
            for (int row = 1; row <= 6; ++row) {
                window.Select(col, row);
                const QImage picture = draw();
                pictures.Save(picture,
                              QStringLiteral("tab%1-col%2-row%3").arg(tab + 1).arg(col).arg(row));
                // Places run from 0 to 11, left to right and four to a line. Column 2, row 3 gives
                // 6 + 2 = 8, which is the first place (8 % 4 = 0) of the third line (8 / 4 = 2).
                const int at = (col - 1) * 6 + row - 1;
                painter.drawImage((at % 4) * chart->width(), (at / 4) * chart->height(), picture);
            }
        }
        // Painting has to be finished before the sheet is saved.
        painter.end();
        pictures.Save(sheet, QStringLiteral("sheet-tab%1").arg(tab + 1));
    }
    // These are drawn on the second tab, where the loop above ends. A rate or number of days stays
    // in the window for the rows after it, so the one row that sets them comes last.
    const struct {
        const char* underlying;
        const char* strike;
        const char* volatility;
        const char* rate;  // nullptr: as it is
        int days;          // 0: as it is
        int col, row;
        const char* name;
    } bands[] = {
        {"100", "100", "25", nullptr, 0, 1, 2, "delta-51-points"},
        {"1000", "1000", "20", nullptr, 0, 1, 1, "call-401-points"},
        {"100", "1", "20", nullptr, 0, 1, 2, "nearly-flat-delta"},
        {"162.99202158853583", "7902.8349520200773", "0.010220954809403972", "1056.1236404436265",
         137, 1, 4, "once-hung-index-theta"},
    };
    for (const auto& band : bands) {
        form->Edit1->setText(band.underlying);
        form->Edit2->setText(band.strike);
        form->Edit3->setText(band.volatility);
        if (band.rate) form->Edit4->setText(band.rate);
        if (band.days) window.ExpireIn(band.days);
        window.Select(band.col, band.row);
        pictures.Save(draw(), band.name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Checked after QApplication has taken its own options out of argc and argv, so "-platform
    // offscreen FOLDER" still counts as one argument.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself with any missing parents, and also succeeds when it already
    // exists.
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "cannot make the folder %s\n", argv[1]);
        return 1;
    }
    Pictures pictures(dir);
    MainWindowAndAgreement(pictures);
    DatePicker(pictures);
    ChartInTheWindow(pictures);
    ChartOfEachCell(pictures);
    return pictures.Failures() == 0 ? 0 : 1;
}
