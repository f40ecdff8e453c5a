#pragma once
// The rows of a record grid: the record lines of a list.php or find.php reply (RecordLines.h), kept as the
// reply's own text. Only a sparse index of where the lines start is added, so a reply costs about its own size
// whatever its lines, empty ones included; each cell is made from its line when it is asked for, and the shown
// cells of the rows last drawn are kept at hand. Before any reply, and for a reply without records, the rows are
// blank.

#include <array>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>

#include "platform/UnicodeString.h"

class RecordListModel : public QAbstractTableModel {
public:
    RecordListModel(int columns, int blankRows, QObject* parent);

    void SetTitle(int col, const QString& title);
    QString Title(int col) const;

    // The records of `reply`, one a line after its first line; one blank row when none follows. As a grid whose
    // row count is set and whose cells are then written anew, rows past the new count go first, so the current
    // row stays where it still exists and moves to the new last row otherwise.
    void ShowReply(UnicodeString reply);

    // The whole value of a cell (row 0 is the first data row), empty in a blank row.
    UnicodeString Cell(int col, int row) const;
    // The data row whose record has id `id`, the first of them; -1 when there is none.
    int RowHoldingId(int id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Where a line starts; kept for the first line of each run of lines that is 64 lines or 4 096 characters
    // long, so that finding any line takes a short walk from the one before it.
    struct LineStart {
        int row;
        size_t offset;
    };
    std::u16string_view line(int row) const;
    const std::vector<QString>& shownCells(int row) const;

    std::vector<QString> titles_;
    int rows_;         // the data rows: the records, or blank rows
    int records_ = 0;  // the record lines in reply_
    UnicodeString reply_;
    std::vector<LineStart> lineStarts_;

    struct ShownRow {
        int row = -1;
        std::vector<QString> cells;
    };
    mutable std::array<ShownRow, 256> shown_;  // row r in slot r % 256: the rows on show never share a slot
};
