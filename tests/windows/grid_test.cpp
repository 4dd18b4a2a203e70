// The string grid's select-cell event: when it is asked, and that a refusal
// keeps the current cell.

#include <QApplication>
#include <QTest>

#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/grids.h"
#include "tests/support/support.h"

namespace {

using Cell = std::pair<int, int>;  // column, row

// Drives a real grid with synthetic mouse and key events and compares what its select-cell event
// asked with where the current cell ended up. The fixture's handler records each cell it is asked
// about in asked and refuses those listed in refused, so a test fills refused before the input and
// reads asked and Current() after it. Cells are written column first, while Qt's model and item
// calls take the row first; At() does that swap for the mouse helpers.
struct GridTest : ::testing::Test {
    GridTest() {
        grid.setColumnCount(3);
        grid.setRowCount(7);
        grid.SetDefaultColWidth(86);
        grid.SetDefaultRowHeight(15);
        // Columns of 86 + 1 and rows of 15 + 1 pixels make the cells 261 by 112 in all, so even
        // the centre of the last cell, near (217, 103), can be clicked without scrolling.
        grid.setGeometry(0, 0, 260, 111);
        grid.Loaded();
        // Connected after Loaded(), so asked holds nothing from loading itself, but it does cover
        // showing, activation and focus.
        QObject::connect(&grid, &TStringGrid::OnSelectCell, [this](int c, int r, bool& can) {
            asked.push_back({c, r});
            if (refused.count({c, r})) can = false;
        });
        grid.show();
        grid.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
    }
    // visualRect() answers in viewport coordinates, which is why clicks go to the viewport and not
    // to the grid.
    QPoint At(int col, int row) const {
        return grid.visualRect(grid.model()->index(row, col)).center();
    }
    Cell Current() const { return {grid.Col(), grid.Row()}; }
    void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(grid.viewport(), button, {}, At(col, row));
    }

    TStringGrid grid;
    std::vector<Cell> asked;
    std::set<Cell> refused;
};

}  // namespace

TEST_F(GridTest, StartsAtTheFirstResultCellWithoutAsking) {
    EXPECT_EQ(Current(), Cell(1, 1));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(grid.columnWidth(0), 87) << "86 pixels and the grid line";
    EXPECT_EQ(grid.rowHeight(0), 16);
}

TEST_F(GridTest, LeftPressOnAResultCellAsksEveryTimeAlsoForTheCurrentCell) {
    Click(2, 3);
    Click(2, 3);
    Click(1, 1);
    EXPECT_EQ(asked, (std::vector<Cell>{{2, 3}, {2, 3}, {1, 1}}));
    EXPECT_EQ(Current(), Cell(1, 1));
}

TEST_F(GridTest, CaptionCellsAndOtherButtonsNeverSelect) {
    Click(0, 2);
    Click(1, 0);
    Click(0, 0);
    Click(2, 4, Qt::RightButton);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Current(), Cell(1, 1));
}

TEST_F(GridTest, RefusedCellDoesNotBecomeCurrent) {
    refused = {{2, 4}, {1, 2}};
    Click(2, 4);
    EXPECT_EQ(Current(), Cell(1, 1));
    // Down asks for (1, 2), which proves the refused click left the cell at (1, 1); from (2, 4) it
    // would have asked for (2, 5).
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(asked, (std::vector<Cell>{{2, 4}, {1, 2}}));
    EXPECT_EQ(Current(), Cell(1, 1));
}

TEST_F(GridTest, KeysThatMoveTheCellAskAndKeysThatDoNotStaySilent) {
    QTest::keyClick(&grid, Qt::Key_Up);    // row 0 is a caption row
    QTest::keyClick(&grid, Qt::Key_Left);  // column 0 too
    EXPECT_TRUE(asked.empty());
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Right);
    // Jumps from (2, 2) to (2, 6) and asks once, for the destination and not for the rows passed
    // over.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(asked, (std::vector<Cell>{{1, 2}, {2, 2}, {2, 6}}));
    EXPECT_EQ(Current(), Cell(2, 6));
    asked.clear();
    QTest::keyClicks(&grid, "Delta");  // no keyboard search, no editing
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Current(), Cell(2, 6));
}

TEST_F(GridTest, DraggingAsksForEachNewCellEntered) {
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, At(1, 1));
    // The repeated (1, 2) is asked about once and the caption cell (0, 2) not at all, so five
    // moves add three entries to the one from the press.
    for (const Cell& c : {Cell(1, 2), Cell(1, 2), Cell(2, 2), Cell(0, 2), Cell(2, 3)}) {
        // A move during a drag has no changed button but the left one held, and sendEvent()
        // delivers it before the next cell is tried.
        QMouseEvent move(QEvent::MouseMove, At(c.first, c.second),
                         grid.viewport()->mapToGlobal(At(c.first, c.second)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    }
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, At(2, 3));
    EXPECT_EQ(asked, (std::vector<Cell>{{1, 1}, {1, 2}, {2, 2}, {2, 3}}));
    EXPECT_EQ(Current(), Cell(2, 3));
}

TEST_F(GridTest, CellsAreAddressedByColumnThenRow) {
    grid.SetCell(2, 5, QStringLiteral("0.001"));
    EXPECT_EQ(grid.Cell(2, 5), QStringLiteral("0.001"));
    EXPECT_EQ(grid.item(5, 2)->text(), QStringLiteral("0.001"));
    // Column 5 does not exist in a three-column grid; reading it gives an empty string.
    EXPECT_EQ(grid.Cell(5, 2), QString());
}
