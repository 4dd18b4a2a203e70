#pragma once
// The string grid: cells addressed by column and row, a fixed first row and
// column in the button-face colour that can never become current, and the
// select-cell event asked before any cell becomes current.

#include <QTableWidget>

class TStringGrid : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)

public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int FixedCols() const { return 1; }
    int FixedRows() const { return 1; }

    // Sizes without the grid line of 1 pixel that follows every cell.
    int DefaultColWidth() const { return colWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int height);

    QString Cell(int ACol, int ARow) const;
    void SetCell(int ACol, int ARow, const QString& text);

    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }

    // Makes the first non-fixed cell current without asking.
    void Loaded();

signals:
    // Asked before a cell becomes current: on every left press on a
    // non-fixed cell (also the current one), on every new cell entered while
    // the button stays down, on every key that moves the current cell. The
    // cell becomes current only if CanSelect is still true afterwards.
    void OnSelectCell(int ACol, int ARow, bool& CanSelect);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void keyboardSearch(const QString& search) override;

private:
    bool IsFixed(const QModelIndex& index) const;
    bool AskSelect(const QModelIndex& index);

    int colWidth_ = 64;
    int rowHeight_ = 24;
    bool inKey_ = false;
    bool pressVetoed_ = false;
    QPersistentModelIndex lastAsked_;
};
