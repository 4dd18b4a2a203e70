/*
 * Implements the controls as thin Qt subclasses that adjust geometry, key handling, painting and
 * event reporting while leaving the rest to the base widget. Most overrides either handle an event
 * themselves or pass it to the base class and then act on the outcome. A button hands its modal
 * result to the TForm that is its window. The date picker is the one with real state: two flags,
 * set and cleared across its event, key and filter methods, decide whether a calendar choice still
 * needs reporting and whether a typed separator is redundant.
 */
#include "platform/ui/controls.h"

#include <QBitmap>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

#include <algorithm>

#include "platform/ui/forms.h"

// ---- TLabel ----

TLabel::TLabel(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignLeft | Qt::AlignTop); }

// The text must be set before the bounds are fitted, because AdjustBounds measures the size hint
// of the current text.
void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    AdjustBounds();
}

QColor TLabel::FontColor() const { return palette().color(QPalette::Active, QPalette::WindowText); }

// Active and Inactive are set together so the colour stays the same when the window loses
// activation. The Disabled colour is left as it was.
void TLabel::SetFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, color);
    p.setColor(QPalette::Inactive, QPalette::WindowText, color);
    setPalette(p);
}

// Width follows the caption exactly, while height can grow but never shrinks. With left 10, width
// 50 and a hint 30 wide, a right-aligned label moves to left 30 and keeps its right edge at 60; a
// centred one moves to 20.
void TLabel::AdjustBounds() {
    const QSize hint = sizeHint();
    const QRect r = geometry();
    int left = r.left();
    if (alignment() & Qt::AlignRight)
        left = r.left() + r.width() - hint.width();
    else if (alignment() & Qt::AlignHCenter)
        left = r.left() + (r.width() - hint.width()) / 2;
    setGeometry(left, r.top(), hint.width(), std::max(r.height(), hint.height()));
}

// A release outside the label does not count, so a press can be abandoned by dragging away.
void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit OnClick();
}

// ---- TButton ----

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    // Enter presses the focused button, wherever it sits.
    setAutoDefault(true);
    // Connected in the constructor, so this runs before any handler attached to clicked later, and
    // such a handler already sees the form's new modal result. A result of 0 leaves the form
    // alone.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (modalResult_ == 0) return;
        if (auto* form = qobject_cast<TForm*>(window())) form->SetModalResult(modalResult_);
    });
}

// Plain arrow keys walk the focus through neighbouring controls. An arrow with any modifier goes
// to QPushButton instead.
void TButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (event->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (event->modifiers() == Qt::NoModifier) {
            focusPreviousChild();
            return;
        }
        break;
    default:
        break;
    }
    QPushButton::keyPressEvent(event);
}

// ---- TBitBtn ----

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) {}

// The glyph is stored unmasked, so Glyph() returns what was set; the mask goes on a copy. Every
// pixel matching the lower-left colour turns transparent, inside the picture too. A null glyph has
// no pixel to sample and skips the masking.
void TBitBtn::SetGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    QPixmap shown = glyph;
    if (!glyph.isNull()) {
        const QImage image = glyph.toImage();
        const QColor transparent = image.pixelColor(0, image.height() - 1);
        shown.setMask(QBitmap::fromImage(image.createMaskFromColor(transparent.rgb())));
    }
    setIcon(QIcon(shown));
    setIconSize(glyph.size());
}

// ---- TMemo ----

TMemo::TMemo(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setTabChangesFocus(true);
    // Must follow setReadOnly, which replaces the interaction flags and would drop selection by
    // keyboard.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Alignment goes into the document's default option, so text set later follows it too. The option
// is read first to keep its other settings, such as wrapping.
void TMemo::SetCentered(bool value) {
    centered_ = value;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(value ? Qt::AlignHCenter : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
}

// ---- TBevel, TPanel ----

TBevel::TBevel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
}

// ---- TTabSheet ----

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) {}

void TTabSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and are not reported.
    if (!event->spontaneous()) emit OnShow();
}

// ---- TDateTimePicker ----

namespace {

// The locale's short date format with its year widened to four digits. The C
// locale's spells the month out; digits there.
QString ShortDateFormat(const QLocale& locale) {
    if (locale.language() == QLocale::C) return QStringLiteral("dd/MM/yyyy");
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString widened;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) quoted = !quoted;
        // Text between single quotes is literal, so a y there is copied. Elsewhere a whole run of
        // y becomes one yyyy: d/M/yy gives d/M/yyyy, and a format that already has four stays the
        // same.
        if (quoted || c != QLatin1Char('y')) {
            widened += c;
            ++i;
            continue;
        }
        while (i < format.size() && format.at(i) == QLatin1Char('y')) ++i;
        widened += QLatin1String("yyyy");
    }
    return widened;
}

// Looks up Qt's internal view by object name. The result may be null, so callers check it.
QTableView* CalendarDays(QCalendarWidget* calendar) {
    return calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}

}  // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent) {
    // Must come first: calendarWidget() returns null while the calendar popup is off.
    setCalendarPopup(true);
    setDisplayFormat(ShortDateFormat(QLocale()));
    // Room for a four-digit year in the narrow field: a slimmer drop-down
    // button, and the text closer to the frame.
    setStyleSheet(
        QStringLiteral("QDateEdit { padding: -1px -1px -1px -2px; }"
                       " QDateEdit::drop-down { width: 9px; }"));
    connect(this, &QDateEdit::dateChanged, this, [this] {
        reported_ = true;
        emit OnChange();
    });
    QCalendarWidget* calendar = calendarWidget();
    // A day clicked, or taken with Enter, is a choice even where it is the
    // date already shown.
    connect(calendar, &QCalendarWidget::clicked, this, &TDateTimePicker::DayChosen);
    connect(calendar, &QCalendarWidget::activated, this, &TDateTimePicker::DayChosen);
    calendar->window()->installEventFilter(this);
    if (QTableView* days = CalendarDays(calendar)) days->viewport()->installEventFilter(this);
    // The drop-down calendar's title in the button-face colour.
    if (auto* title = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        // It is drawn in the highlight colours; make those the button's.
        QPalette colors = title->palette();
        colors.setColor(QPalette::Highlight, colors.color(QPalette::Button));
        colors.setColor(QPalette::HighlightedText, colors.color(QPalette::ButtonText));
        title->setPalette(colors);
        // Under the style sheet above a palette no longer passes to the
        // title's buttons by itself.
        for (QWidget* part : title->findChildren<QWidget*>()) part->setPalette(colors);
    }
    FitCalendarHeaders();
}

bool TDateTimePicker::event(QEvent* event) {
    if (event->type() == QEvent::FocusIn) advanced_ = false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (plain && (back || key->key() == Qt::Key_Tab)) {
            // Calls QWidget's version explicitly, since the override below moves between date
            // parts rather than controls.
            QWidget::focusNextPrevChild(!back);
            return true;
        }
    }
    return QDateEdit::event(event);
}

bool TDateTimePicker::focusNextPrevChild(bool next) {
    // Returning true at the first or last part claims the request as handled, so the focus stays
    // here.
    if (currentSectionIndex() == (next ? sectionCount() - 1 : 0)) return true;
    return QDateEdit::focusNextPrevChild(next);
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool separator =
        !text.isEmpty() && !text.front().isLetterOrNumber() && displayFormat().contains(text);
    // With dd/MM/yyyy, typing 25 fills the day and moves to the month, so the slash that follows
    // is dropped; passed on, it would skip to the year. After a single 5 the flag is false and the
    // slash moves on as usual. Clearing the flag lets a second slash through.
    if (separator && advanced_) {
        advanced_ = false;
        event->accept();
        return;
    }
    const int before = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    advanced_ = !text.isEmpty() && text.front().isNumber() && currentSectionIndex() == before + 1;
}

void TDateTimePicker::paintEvent(QPaintEvent* event) {
    QDateEdit::paintEvent(event);
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = true;
    const QRect button =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    // A triangle five pixels wide and three high in the button's middle.
    const QPointF centre = QRectF(button).center();
    // Fractional coordinates keep the arrow centred: a button 9 wide starting at x 50 has its
    // centre at 54.5, giving corners at 52 and 57.
    const QPointF corners[] = {centre + QPointF(-2.5, -1.5), centre + QPointF(2.5, -1.5),
                               centre + QPointF(0, 1.5)};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawPolygon(corners, 3);
}

bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    // Watched: the calendar's window, and the viewport of its days.
    const bool popup = watched == calendarWidget()->window();
    const bool opened = popup && event->type() == QEvent::Show;
    const bool pressed = !popup && event->type() == QEvent::MouseButtonPress;
    // The filter runs before the calendar handles the event, so a date change caused by this very
    // press sets the flag again. Clearing on opening covers a day taken with Enter, without a
    // press.
    if (opened || pressed) reported_ = false;
    return QDateEdit::eventFilter(watched, event);
}

void TDateTimePicker::DayChosen() {
    // A pressed day that changed the date has been reported already.
    if (reported_) return;
    // Set before the signal, so that clicked and activated arriving for the same choice give one
    // report.
    reported_ = true;
    emit OnChange();
}

void TDateTimePicker::FitCalendarHeaders() {
    QCalendarWidget* calendar = calendarWidget();
    QTableView* days = CalendarDays(calendar);
    if (!days) return;
    days->ensurePolished();
    const int margin = days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1;
    const QAbstractItemModel* model = days->model();
    qreal widest = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex header = model->index(0, column);
        // Attributes the header's own font leaves unset are taken from the view's font, so the
        // measurement matches what is drawn.
        const QFont font = header.data(Qt::FontRole).value<QFont>().resolve(days->font());
        widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(header.data().toString()));
    }
    const QMargins outside = calendar->contentsMargins();
    // Each column gets room for the widest header. With 8 columns, a widest text of 20.3 and a
    // margin of 3, that is 8 * (21 + 6) = 216, plus frame and outer margins.
    const int needed = model->columnCount() * (qCeil(widest) + 2 * margin) +
                       2 * days->frameWidth() + outside.left() + outside.right();
    calendar->setMinimumWidth(std::max(needed, calendar->sizeHint().width()));
}
