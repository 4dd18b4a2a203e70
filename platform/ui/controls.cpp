/*
 * Adapts Qt widgets to the behaviour the forms rely on, mostly by setting them up in their
 * constructors and overriding single event handlers. Buttons reach their form through window() and
 * hand it their modal result, which is what ends ShowModal. Labels are fitted again whenever their
 * caption is set through SetCaption, and once more when the form calls AdjustBounds from Loaded.
 */
#include "platform/ui/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QBitmap>
#include <QCalendarWidget>
#include <QLocale>
#include <QTextDocument>
#include <QTextOption>

#include "platform/ui/forms.h"

// ---- TLabel ----

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    AdjustBounds();
}

QColor TLabel::FontColor() const { return palette().color(QPalette::Active, QPalette::WindowText); }

// Sets the active and inactive groups, so the colour stays when the window loses activation; a
// disabled label keeps its own colour.
void TLabel::SetFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, color);
    p.setColor(QPalette::Inactive, QPalette::WindowText, color);
    setPalette(p);
}

// The new left edge comes from the old geometry and the text's size hint. With left 100, width 80
// and a hint 50 wide, a right-aligned label moves to 130 and still ends at 180, while a centred
// one moves to 115. The height can grow but never shrinks.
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

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label and released outside it is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit OnClick();
}

// ---- TButton ----

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    // Enter presses the focused button, wherever it sits.
    setAutoDefault(true);
    // Connected in the constructor, so the modal result is already set when click handlers
    // connected later run. A result of 0 leaves the form open.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (modalResult_ == 0) return;
        if (auto* form = qobject_cast<TForm*>(window())) form->SetModalResult(modalResult_);
    });
}

void TButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        // An arrow key with a modifier held goes to QPushButton unchanged.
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

void TBitBtn::SetGlyph(const QPixmap& glyph) {
    // The unmasked picture is kept, so Glyph() returns what was set; the mask goes on the copy
    // used for the icon.
    glyph_ = glyph;
    QPixmap shown = glyph;
    // A null glyph has no corner pixel to read; it skips the mask and clears the icon.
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
    // setReadOnly chooses interaction flags of its own, so these must be set after it.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TMemo::SetCentered(bool value) {
    centered_ = value;
    // Changes a copy of the document's present option, so its other settings, such as the wrap
    // mode, survive.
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
    // Spontaneous show events come from the window system; switching pages sends one that is not.
    if (!event->spontaneous()) emit OnShow();
}

// ---- TDateTimePicker ----

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent) {
    // Must come before calendarWidget() is used below, which gives null while the popup is off.
    setCalendarPopup(true);
    // The C locale's short format spells the month out; use digits there.
    const QLocale locale;
    setDisplayFormat(locale.language() == QLocale::C ? QStringLiteral("dd/MM/yy")
                                                     : locale.dateFormat(QLocale::ShortFormat));
    connect(this, &QDateEdit::dateChanged, this, &TDateTimePicker::OnChange);
    // The drop-down calendar's title in the button-face colour.
    if (auto* title = calendarWidget()->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        // It is drawn in the highlight colours; make those the button's.
        QPalette colours = title->palette();
        colours.setColor(QPalette::Highlight, colours.color(QPalette::Button));
        colours.setColor(QPalette::HighlightedText, colours.color(QPalette::ButtonText));
        title->setPalette(colours);
    }
}

// Goes straight to QWidget, past QDateTimeEdit's version, which would step through the date's
// sections first.
bool TDateTimePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }
