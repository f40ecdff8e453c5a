#pragma once
// What the client's string grids and value list editors share over QTableView: row 0 is the title row (shown
// as the table's horizontal header) and rows 1 .. RowCount()-1 are the data rows; Row() is the current data
// row, 1 while nothing is current, as in a fresh grid. OnClick runs whenever the current cell changes (a click,
// the keyboard, or the program), OnDblClick on a double-click. Each grid keeps its cells in a model of its own.

#include <functional>

#include <QTableView>

class TCustomGrid : public QTableView {
public:
    int RowCount() const;
    int Row() const;

    // The current cell by the table's own row and column (0 is the first data row); an invalid cell, such as
    // (-1, -1), leaves no cell current.
    void setCurrentCell(int row, int column);
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

protected:
    explicit TCustomGrid(QWidget* parent);

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};
