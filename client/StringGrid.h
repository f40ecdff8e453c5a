#pragma once
// The record grids' string grid, with the class library's addressing: Cells(col, row), where row 0 is the fixed
// title row and rows 1 .. RowCount()-1 are the data rows (see TCustomGrid for Row() and the events). Its rows are
// the record lines of a reply (RecordListModel). The first columns can be fixed (SetFixedCols): none of their
// cells ever becomes the current cell, and they stay at the left edge, like row titles, while the other columns
// scroll sideways past them one whole column at a time.

#include <vector>

#include "client/CustomGrid.h"
#include "platform/UnicodeString.h"

class QTableView;
class RecordListModel;
class ShownRows;

class TStringGrid : public TCustomGrid {
    Q_OBJECT

public:
    // A grid of `colCount` columns with `rowCount` - 1 blank data rows.
    TStringGrid(int colCount, int rowCount, QWidget* parent = nullptr);

    int ColCount() const;
    void SetTitle(int col, const UnicodeString& title);
    // The record lines of `reply` after its first line become the data rows, or one blank row when there are
    // none; the grid then tells its watchers that its rows were filled anew.
    void ShowRecordLines(UnicodeString reply);

    UnicodeString Cells(int col, int row) const;
    // What a data cell shows: the first MaxShownLength characters of its value.
    QString ShownCells(int col, int row) const;
    // The data row holding the record with id `id`; 0 when none does.
    int RowHoldingId(int id) const;

    // Makes `row` current, in the current column, or in the first column after the fixed ones when there is
    // none yet. Runs OnClick as a click on the row would, also when the row is current already.
    void SetRow(int row);
    void SetColWidth(int col, int width);

    // Fixes columns 0 .. cols-1. A click on a fixed cell keeps the current cell where it is (a double-click
    // there still runs OnDblClick); the keyboard stops at the first column after them. The horizontal scroll bar
    // counts the columns after them: at its value v the v-th of those that are not hidden stands right beside
    // the fixed ones.
    void SetFixedCols(int cols);

    // A string grid has no search by typing: a key that types a letter moves nothing.
    void keyboardSearch(const QString& search) override;

signals:
    // The rows were filled anew (a reload of the list): whatever row is current holds a record just read.
    void rowsRefilled();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onFixedCell(const QMouseEvent* event) const;

    // The fixed columns are drawn once more by a view of their own over the left edge of the cells and the
    // titles. It shows only the rows that the grid shows (ShownRows), so that a list of millions of rows is not
    // laid out twice, with the grid's selection of them. It hands its input to the grid, and only resizes the
    // fixed columns through its own titles.
    void createFixedView();
    void copyFixedColumns();
    void placeFixedView();
    void showFixedRows();
    void copyFixedSelection();
    int fixedWidth() const;
    std::vector<int> scrollingColumns() const;  // the columns after the fixed ones that are not hidden
    int lastLeftCol(const std::vector<int>& columns) const;
    int leftColShowing(int col, int leftCol) const;
    void showLeftCol();

    RecordListModel* rows_;
    int fixedCols_ = 0;
    QTableView* fixedView_ = nullptr;
    ShownRows* fixedRows_ = nullptr;
    bool updatingGeometries_ = false;
    bool copyingColumns_ = false;
};
