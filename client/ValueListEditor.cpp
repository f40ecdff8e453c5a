/*
 * Keeps caption and value pairs for a two-column grid and maps its rows onto them. The model
 * stores the pairs in a vector, where model row 0 is the editor's row 1. The editor subtracts 1
 * from each row number and checks the range first, so the title row or an out-of-range row reads
 * as empty and ignores writes. The view gets a shortened display text while editing starts from
 * the full value. A value longer than the in-place editor's limit is not offered for editing.
 */
#include "client/ValueListEditor.h"

#include <vector>

#include <QAbstractTableModel>
#include <QHeaderView>

#include "client/QtText.h"

namespace {

// The most characters that Qt's in-place line editor holds (QLineEdit's default maximum length); it would cut a
// longer value to this many when the edit ends.
constexpr int InPlaceEditorLength = 32767;

}  // namespace

// The captions and values, by data row (0 is row 1).
class ValueListModel : public QAbstractTableModel {
public:
    ValueListModel(const QString& keyTitle, const QString& valueTitle, QObject* parent)
        : QAbstractTableModel(parent),
          titles_{keyTitle, valueTitle}
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const Row& row = rows_[size_t(index.row())];
        if (index.column() == 0)
            return row.caption;
        // The display role gets the shortened text, while the edit role gets the whole value, so
        // an edit starts from the full text rather than the cut one.
        return role == Qt::DisplayRole ? ShownText(row.value) : row.value;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.column() != 1 || role != Qt::EditRole)
            return false;
        SetValue(index.row(), value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
        // For example, a 40000-character value stays read-only, because the in-place editor would
        // save back only its first 32767 characters.
        if (index.column() == 1 && rows_[size_t(index.row())].value.size() <= InPlaceEditorLength)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2)
            return titles_[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    int AddRow(const QString& caption)
    {
        const int row = rowCount();
        // The new row's index is the old count: adding to three rows gives row 3. The begin and
        // end calls let the attached view add the row.
        beginInsertRows({}, row, row);
        rows_.push_back({caption, QString()});
        endInsertRows();
        return row;
    }

    const QString& Caption(int row) const { return rows_[size_t(row)].caption; }
    const QString& Value(int row) const { return rows_[size_t(row)].value; }

    void SetValue(int row, const QString& value)
    {
        rows_[size_t(row)].value = value;
        // Only the value cell changes, so only column 1 of that row is reported.
        emit dataChanged(index(row, 1), index(row, 1));
    }

private:
    struct Row {
        QString caption;
        QString value;
    };
    QString titles_[2];
    std::vector<Row> rows_;
};

TValueListEditor::TValueListEditor(const UnicodeString& keyTitle, const UnicodeString& valueTitle, QWidget* parent)
    : TCustomGrid(parent),
      values_(new ValueListModel(qstr(keyTitle), qstr(valueTitle), this))
{
    setModel(values_);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

int TValueListEditor::AddRow(const UnicodeString& caption)
{
    // Model row 0 is editor row 1, so the first added caption returns 1.
    return values_->AddRow(qstr(caption)) + 1;
}

UnicodeString TValueListEditor::Caption(int row) const
{
    // Row 0 holds the column titles and has no caption of its own, so it reads as empty, like any
    // out-of-range row.
    return row >= 1 && row < RowCount() ? ustr(values_->Caption(row - 1)) : UnicodeString();
}

UnicodeString TValueListEditor::Value(int row) const
{
    return row >= 1 && row < RowCount() ? ustr(values_->Value(row - 1)) : UnicodeString();
}

void TValueListEditor::SetValue(int row, const UnicodeString& value)
{
    if (row >= 1 && row < RowCount())
        values_->SetValue(row - 1, qstr(value));
}

void TValueListEditor::SetRow(int row)
{
    setCurrentCell(row - 1, 1);
}
