/*
 * Drives the form with QTest mouse events sent to the positions a user would click, and reads the
 * outcome straight from the widgets. The constructor has to get the form created and shown first,
 * because the clicks and readers dereference it without a check. State, Labels and Values reach
 * the chart lines through Series and copy what they find, so a snapshot taken before an action can
 * be compared with a later one.
 */
#include "tests/support/main_window.h"

#include <QDate>
#include <QTabBar>
#include <QTest>

void PrintTo(const ChartState& state, std::ostream* out) {
    *out << "title [" << state.title.join('|').toStdString() << "] in "
         << state.titleColor.name().toStdString() << ", shown";
    for (bool shown : state.shown) *out << ' ' << shown;
    for (std::size_t i = 0; i < state.points.size(); ++i) {
        *out << "; Series" << i + 1 << ':';
        for (const ChartPoint& p : state.points[i])
            *out << ' ' << p.label.toStdString() << '=' << p.value << p.color.name().toStdString();
    }
}

void PrintTo(const SeenBox& box, std::ostream* out) {
    *out << '[' << box.title.toStdString() << ": " << box.text.toStdString() << ']';
}

MainWindow::MainWindow() {
    app.SetTitle(QString::fromLatin1(ApplicationTitle));
    app.CreateForm(form);
    form->activateWindow();
    // False when the wait times out. The result is kept rather than asserted, so that the caller
    // decides what an inactive window means.
    active_ = QTest::qWaitForWindowActive(form);
}

void MainWindow::ShowTab(int index) {
    QTabBar* bar = form->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void MainWindow::Calculate() {
    QTest::mouseClick(form->PageControl1->currentIndex() == 0 ? form->BitBtn1 : form->BitBtn3,
                      Qt::LeftButton);
}

void MainWindow::Select(int col, int row) {
    TStringGrid* grid = form->StringGrid1;
    // The model takes the row first, Select the column. visualRect answers in viewport
    // coordinates, so the click has to go to the viewport and not to the grid itself.
    const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

void MainWindow::DoubleClickChart() {
    QWidget* viewport = form->Chart1->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
}

void MainWindow::ExpireIn(int days) {
    // The date change event fires only for a new date.
    const QDate date = QDate::currentDate().addDays(days - 1);
    // Today counts as day one: ExpireIn(10) sets today + 10, then today + 9. The detour makes the
    // second call a change even if the picker already held the wanted date.
    form->DateTimePicker2->setDate(date.addDays(1));
    form->DateTimePicker2->setDate(date);
}

std::vector<QString> MainWindow::Results() const {
    std::vector<QString> cells;
    // Row 0 and column 0 are left out. Cell (col, row) lands at index (row - 1) * 2 + col - 1, so
    // column 1 of row 2 is element 2.
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 2; ++col) cells.push_back(form->StringGrid1->Cell(col, row));
    return cells;
}

Cell MainWindow::Current() const { return {form->StringGrid1->Col(), form->StringGrid1->Row()}; }

TLineSeries* MainWindow::Series(int index) const {
    TLineSeries* const all[] = {form->Series1, form->Series2, form->Series3, form->Series4};
    return all[index];
}

ChartState MainWindow::State() const {
    ChartState state;
    state.title = form->Chart1->Title().Lines();
    state.titleColor = form->Chart1->Title().FontColor();
    for (int s = 0; s < 4; ++s) {
        const TLineSeries* series = Series(s);
        for (int i = 0; i < series->Count(); ++i)
            state.points[s].push_back({series->Value(i), series->Label(i), series->Color(i)});
        state.shown[s] = series->Active();
    }
    return state;
}

QStringList MainWindow::Labels(int series) const {
    QStringList labels;
    for (int i = 0; i < Series(series)->Count(); ++i) labels.append(Series(series)->Label(i));
    return labels;
}

std::vector<double> MainWindow::Values(int series) const {
    std::vector<double> values;
    for (int i = 0; i < Series(series)->Count(); ++i) values.push_back(Series(series)->Value(i));
    return values;
}

std::vector<SeenBox> MainWindow::Boxes() const {
    std::vector<SeenBox> seen;
    for (const Box& box : boxes.Boxes()) seen.push_back({box.title, box.text});
    return seen;
}

QCalendarWidget* DropDownCalendar(TDateTimePicker* picker) {
    // Five pixels in from the right edge, at half height: (75, 11) for a picker of 80 by 23.
    const QPoint button(picker->width() - 5, picker->height() / 2);
    QTest::mouseClick(picker, Qt::LeftButton, {}, button);
    QCalendarWidget* calendar = picker->calendarWidget();
    // The outcome of the wait is dropped, so after a timeout the calendar comes back still hidden;
    // callers that depend on it check isVisible.
    static_cast<void>(QTest::qWaitFor([&] { return calendar->isVisible(); }, 2000));
    return calendar;
}

QTableView* Days(QCalendarWidget* calendar) {
    return calendar->findChild<QTableView*>("qt_calendar_calendarview");
}

QStringList PriceLabels(int from, int to) {
    QStringList labels;
    for (int x = from; x <= to; ++x) labels.append(QString::number(x));
    return labels;
}
