/*
 * Serves a record grid's view from one reply text. ShowReply counts the record lines and indexes
 * their starts; line() then finds a row's text by walking from the nearest kept start before it.
 * data() asks shownCells, which fills a row's shown cells once and keeps them in that row's slot
 * until another row or another reply takes the slot. Cell and RowHoldingId give whole values
 * through RecordCell. Rows from records_ up to rows_ are blank.
 */
#include "client/RecordListModel.h"

#include <algorithm>

#include "client/RecordLines.h"
#include "client/ServerReplies.h"

namespace {

constexpr int IndexedLines = 64;
constexpr size_t IndexedLength = 4096;

}  // namespace

RecordListModel::RecordListModel(int columns, int blankRows, QObject* parent)
    : QAbstractTableModel(parent),
      titles_(size_t(columns)),
      rows_(blankRows)
{
}

void RecordListModel::SetTitle(int col, const QString& title)
{
    titles_[size_t(col)] = title;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

QString RecordListModel::Title(int col) const
{
    return titles_[size_t(col)];
}

void RecordListModel::ShowReply(UnicodeString reply)
{
    std::vector<LineStart> starts;
    const std::u16string_view text = reply.u16();
    int records = 0;
    // The first line, "OK", is passed over. A start is kept for the first record, then whenever 64
    // records or 4 096 characters have passed since the last kept start. For lines of 100
    // characters plus a line feed, that means a start every 41 records.
    for (size_t at = NextLineStart(text, LineEnd(text, 0)); at < text.size(); ++records) {
        if (starts.empty() || records - starts.back().row >= IndexedLines || at - starts.back().offset >= IndexedLength)
            starts.push_back({records, at});
        at = NextLineStart(text, LineEnd(text, at));
    }
    starts.shrink_to_fit();

    const int rows = std::max(records, 1);
    if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    reply_ = records > 0 ? std::move(reply) : UnicodeString();
    lineStarts_ = std::move(starts);
    records_ = records;
    // The kept cells belong to the old reply; resetting each slot's row to -1 makes every slot
    // refill.
    for (ShownRow& row : shown_)
        row = ShownRow();
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

std::u16string_view RecordListModel::line(int row) const
{
    const std::u16string_view text = reply_.u16();
    // Finds the last kept start at or before `row`. With starts at rows 0, 41 and 82, row 50
    // begins at row 41's start and walks nine lines.
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), row,
                                        [](int r, const LineStart& start) { return r < start.row; });
    const LineStart& from = *(after - 1);
    size_t start = from.offset;
    for (int r = from.row; r < row; ++r)
        start = NextLineStart(text, LineEnd(text, start));
    // A long line is the last of its run: the next line's known start ends it, without a walk along it.
    size_t end = 0;
    if (after != lineStarts_.end() && after->row == row + 1) {
        // The character just before the next kept start ends this line; a carriage return before
        // that line feed is dropped too.
        end = after->offset - 1;
        if (text[end] == u'\n' && end > start && text[end - 1] == u'\r')
            --end;
    } else {
        end = LineEnd(text, start);
    }
    return text.substr(start, end - start);
}

const std::vector<QString>& RecordListModel::shownCells(int row) const
{
    ShownRow& slot = shown_[size_t(row) % shown_.size()];
    if (slot.row != row) {
        const std::u16string_view record = line(row);
        // Column 0 numbers the rows from 1.
        slot.cells.assign(titles_.size(), QString());
        slot.cells[0] = QString::number(row + 1);
        for (size_t col = 1; col < titles_.size(); ++col)
            slot.cells[col] = ShownRecordCell(record, int(col));
        slot.row = row;
    }
    return slot.cells;
}

UnicodeString RecordListModel::Cell(int col, int row) const
{
    // Blank rows and columns outside the table give an empty value.
    if (row < 0 || row >= records_ || col < 0 || col >= columnCount())
        return UnicodeString();
    return col == 0 ? IntToStr(row + 1) : RecordCell(line(row), col);
}

int RecordListModel::RowHoldingId(int id) const
{
    const std::u16string_view text = reply_.u16();
    size_t at = records_ > 0 ? lineStarts_.front().offset : text.size();
    for (int row = 0; row < records_; ++row) {
        const size_t end = LineEnd(text, at);
        // Column 1 holds the id. The walk covers every record in order, so the first match wins.
        if (RecordCell(text.substr(at, end - at), 1).ToIntDef(0) == id)
            return row;
        at = NextLineStart(text, end);
    }
    return -1;
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int RecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    // Blank rows show nothing.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= records_)
        return {};
    return shownCells(index.row())[size_t(index.column())];
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return titles_[size_t(section)];
    return {};
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
