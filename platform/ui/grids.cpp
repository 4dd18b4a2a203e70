/*
 * A read-only text grid whose leading rows and columns are fixed and whose other cells are
 * selected one at a time with a handler's consent. Mouse presses, drags and key moves each find
 * their target cell and pass it to AskSelect, which raises OnSelectCell; a refusal leaves the
 * current cell alone. Two members carry the mouse state from press to release, and inKey_ marks
 * cursor moves that come from the keyboard.
 */
#include "platform/ui/grids.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Paints the fixed row and column in the button-face colour.
class FixedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills the option from the item, so the brush has to be set after it to
        // win.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() == 0 || index.column() == 0)
            option->backgroundBrush = option->palette.brush(QPalette::Button);
    }
};

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new FixedCellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        // Lowered before the default sizes are set, so that small widths and heights are not held
        // at the style's minimum.
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    SetDefaultColWidth(colWidth_);
    SetDefaultRowHeight(rowHeight_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Keeps the view from scrolling by itself to a current cell that is partly hidden.
    setAutoScroll(false);
}

void TStringGrid::SetDefaultColWidth(int width) {
    colWidth_ = width;
    // A section holds the cell and the grid line after it.
    horizontalHeader()->setDefaultSectionSize(width + 1);
    // Columns that already exist are resized too; a width of 64 gives sections of 65.
    for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, width + 1);
}

void TStringGrid::SetDefaultRowHeight(int height) {
    rowHeight_ = height;
    verticalHeader()->setDefaultSectionSize(height + 1);
    for (int r = 0; r < rowCount(); ++r) setRowHeight(r, height + 1);
}

// Takes the column first, while QTableWidget takes the row first. A cell never written has no item
// and reads as empty.
QString TStringGrid::Cell(int ACol, int ARow) const {
    const QTableWidgetItem* it = item(ARow, ACol);
    return it ? it->text() : QString();
}

void TStringGrid::SetCell(int ACol, int ARow, const QString& text) {
    QTableWidgetItem* it = item(ARow, ACol);
    // Items are made on first writing, without the editable flag, and the table then owns them.
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(ARow, ACol, it);
    }
    it->setText(text);
}

void TStringGrid::Loaded() {
    // A grid with nothing beyond its fixed cells gets no current cell. This first selection does
    // not raise OnSelectCell.
    if (rowCount() > FixedRows() && columnCount() > FixedCols())
        setCurrentCell(FixedRows(), FixedCols());
}

bool TStringGrid::IsFixed(const QModelIndex& index) const {
    return index.row() < FixedRows() || index.column() < FixedCols();
}

bool TStringGrid::AskSelect(const QModelIndex& index) {
    // Handlers get this variable by reference and must run directly. With none connected the
    // selection is allowed; with several, the last one to write it decides.
    bool CanSelect = true;
    emit OnSelectCell(index.column(), index.row(), CanSelect);
    return CanSelect;
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    pressVetoed_ = false;
    lastAsked_ = QPersistentModelIndex();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() || IsFixed(index)) {
        // Only the left button on a result cell selects.
        setFocus(Qt::MouseFocusReason);
        // Also makes the moves and the release that follow this press do nothing.
        pressVetoed_ = true;
        return;
    }
    // Remembered before asking, so that small movements within the pressed cell do not ask again.
    lastAsked_ = index;
    if (!AskSelect(index)) {
        setFocus(Qt::MouseFocusReason);
        pressVetoed_ = true;
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (pressVetoed_ || !(event->buttons() & Qt::LeftButton)) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // Asks once on entering a cell, not at each movement. If a drag from column 1 to column 2 is
    // refused, lastAsked_ stays at column 2: moving about there, or going back to column 1 and
    // returning, raises no further question, but column 3 does.
    if (!index.isValid() || IsFixed(index) || index == currentIndex() || index == lastAsked_)
        return;
    lastAsked_ = index;
    if (AskSelect(index)) QTableWidget::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    // The base class never saw the press, so it must not see the release either.
    if (pressVetoed_) {
        pressVetoed_ = false;
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click selects nothing.
    event->accept();
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    // QTableWidget calls moveCursor from its key handling; the flag lets moveCursor know that a
    // key is behind the call.
    inKey_ = true;
    QTableWidget::keyPressEvent(event);
    inKey_ = false;
}

QModelIndex TStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    QModelIndex next = QTableWidget::moveCursor(cursorAction, modifiers);
    if (!next.isValid()) return next;
    // Pulls a target in the fixed cells back to the first free one: with FixedCols() at 1, Home
    // lands in column 1 instead of 0.
    const int row = std::max(next.row(), FixedRows());
    const int col = std::max(next.column(), FixedCols());
    // With no free cell to go to, the cursor stays where it is.
    if (row >= rowCount() || col >= columnCount()) return currentIndex();
    next = model()->index(row, col, rootIndex());
    // A move that ends on the current cell asks nothing, such as Up in the first free row.
    if (!inKey_ || next == currentIndex()) return next;
    return AskSelect(next) ? next : currentIndex();
}

QItemSelectionModel::SelectionFlags TStringGrid::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    // NoUpdate leaves the present selection standing when a fixed cell is involved.
    if (!index.isValid() || IsFixed(index)) return QItemSelectionModel::NoUpdate;
    return QTableWidget::selectionCommand(index, event);
}

// Left empty so that typing letters does not jump to a matching cell, which would bypass
// AskSelect.
void TStringGrid::keyboardSearch(const QString& search) { (void)search; }
