#pragma once
// The controls whose behaviour plain Qt widgets do not have. Properties meant
// to be set from a form definition are Q_PROPERTYs, written there with
// stdset="0".

#include <QColor>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>

// A label that sizes itself to its caption, keeping its left edge, its right
// edge (right-aligned) or its centre, and that reports clicks.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)

public:
    explicit TLabel(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }

    QColor FontColor() const;
    void SetFontColor(const QColor& color);

    // Fits the size to the caption.
    void AdjustBounds();

signals:
    void OnClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A push button whose press sets the modal result of its form.
class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)

public:
    explicit TButton(QWidget* parent = nullptr);

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int modalResult_ = 0;
};

// A button with a glyph drawn left of its caption. The colour of the glyph's
// lower-left pixel is drawn as transparent.
class TBitBtn : public TButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)

public:
    explicit TBitBtn(QWidget* parent = nullptr);

    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);

private:
    QPixmap glyph_;
};

// A read-only memo: takes the focus, can be scrolled and selected, never
// changed. Tab moves the focus on.
class TMemo : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(bool Centered READ Centered WRITE SetCentered)

public:
    explicit TMemo(QWidget* parent = nullptr);

    bool Centered() const { return centered_; }
    void SetCentered(bool value);

private:
    bool centered_ = false;
};

// A lowered box.
class TBevel : public QFrame {
    Q_OBJECT

public:
    explicit TBevel(QWidget* parent = nullptr);
};

// A panel with a raised bevel.
class TPanel : public QFrame {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);
};

// A page of a page control that reports each time it goes from hidden to
// shown (not when the window comes back from being minimised).
class TTabSheet : public QWidget {
    Q_OBJECT

public:
    explicit TTabSheet(QWidget* parent = nullptr);

signals:
    void OnShow();

protected:
    void showEvent(QShowEvent* event) override;
};

// A date picker with a drop-down calendar, in the locale's short date format
// with a four-digit year. Reports each change of its date, however it is
// made, and each day chosen in the calendar, also the day already shown; one
// report for a choice that changes the date, none for closing the calendar.
class TDateTimePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

signals:
    void OnChange();

protected:
    // Tab and Shift+Tab leave the control.
    bool event(QEvent* event) override;
    // The separator key and Ctrl+Left/Right move between the date's parts,
    // and stay in the field at either end.
    bool focusNextPrevChild(bool next) override;
    // A separator typed just after a full part took the field on to the next
    // part is swallowed, so that a whole date can be typed as it is written.
    void keyPressEvent(QKeyEvent* event) override;
    // The narrow drop-down button gets an arrow that still reads.
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DayChosen();
    // Widens the calendar so that every weekday header fits its column.
    void FitCalendarHeaders();

    // Whether the date shown has been reported since the calendar opened or
    // was last pressed.
    bool reported_ = false;
    // Whether the last key filled a part and moved on to the next one.
    bool advanced_ = false;
};
