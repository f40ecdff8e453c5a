#include "client/StringGrid.h"

#include <algorithm>
#include <numeric>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include "client/QtText.h"
#include "client/RecordListModel.h"

// Rows first .. first + count - 1 of another model, as rows 0 .. count - 1.
class ShownRows : public QAbstractTableModel {
public:
    ShownRows(const QAbstractItemModel& source, QObject* parent) : QAbstractTableModel(parent), source_(source)
    {
        connect(&source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    }

    // Shows other rows of the source, or the same ones anew.
    void Show(int first, int count)
    {
        if (count > count_) {
            beginInsertRows({}, count_, count - 1);
            count_ = count;
            endInsertRows();
        } else if (count < count_) {
            beginRemoveRows({}, count, count_ - 1);
            count_ = count;
            endRemoveRows();
        }
        first_ = first;
        if (count_ > 0)
            emit dataChanged(index(0, 0), index(count_ - 1, columnCount() - 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : source_.columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override { return source_.data(sourceIndex(index), role); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return source_.headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override { return source_.flags(sourceIndex(index)); }

    QModelIndex sourceIndex(const QModelIndex& index) const
    {
        return index.isValid() ? source_.index(first_ + index.row(), index.column()) : QModelIndex();
    }

private:
    const QAbstractItemModel& source_;
    int first_ = 0;
    int count_ = 0;
};

TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent)
    : TCustomGrid(parent),
      rows_(new RecordListModel(colCount, rowCount - 1, this))
{
    setModel(rows_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The fixed row keeps its look whatever is selected, its texts from the left like every other cell.
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(0);
}

int TStringGrid::ColCount() const
{
    return rows_->columnCount();
}

void TStringGrid::SetTitle(int col, const UnicodeString& title)
{
    rows_->SetTitle(col, qstr(title));
}

void TStringGrid::ShowRecordLines(UnicodeString reply)
{
    rows_->ShowReply(std::move(reply));
    showFixedRows();
    emit rowsRefilled();
}

UnicodeString TStringGrid::Cells(int col, int row) const
{
    return row == 0 ? (col >= 0 && col < ColCount() ? ustr(rows_->Title(col)) : UnicodeString())
                    : rows_->Cell(col, row - 1);
}

QString TStringGrid::ShownCells(int col, int row) const
{
    return model()->index(row - 1, col).data().toString();
}

int TStringGrid::RowHoldingId(int id) const
{
    return rows_->RowHoldingId(id) + 1;
}

void TStringGrid::SetRow(int row)
{
    const int col = std::max(currentColumn(), fixedCols_);
    if (row - 1 != currentRow() || col != currentColumn())
        setCurrentCell(row - 1, col);
    else if (OnClick)
        OnClick();  // the cell is current already, but what it holds may have changed under it
}

void TStringGrid::SetColWidth(int col, int width)
{
    if (width == 0)
        setColumnHidden(col, true);
    else
        setColumnWidth(col, width);
}

void TStringGrid::SetFixedCols(int cols)
{
    fixedCols_ = cols;
    if (cols > 0 && !fixedView_)
        createFixedView();
    copyFixedColumns();
    updateGeometries();
}

void TStringGrid::keyboardSearch(const QString&) {}

void TStringGrid::createFixedView()
{
    fixedRows_ = new ShownRows(*model(), this);
    fixedView_ = new QTableView(this);
    fixedView_->setModel(fixedRows_);
    fixedView_->setFocusPolicy(Qt::NoFocus);
    fixedView_->setFrameShape(QFrame::NoFrame);
    fixedView_->setObjectName("fixedColumns");  // the style sheet gives it no frame of its own either
    fixedView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    fixedView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fixedView_->setShowGrid(showGrid());
    fixedView_->setGridStyle(gridStyle());
    fixedView_->verticalHeader()->hide();
    fixedView_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    QHeaderView* titles = fixedView_->horizontalHeader();
    titles->setHighlightSections(horizontalHeader()->highlightSections());
    titles->setDefaultAlignment(horizontalHeader()->defaultAlignment());
    titles->setMinimumSectionSize(0);
    titles->setSectionsClickable(false);  // a click on a title is the grid's
    fixedView_->viewport()->installEventFilter(this);
    titles->viewport()->installEventFilter(this);

    // It shows the rows that the grid shows, where the grid shows them, selected as they are there.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showFixedRows(); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { showFixedRows(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { copyFixedSelection(); });
    // Its columns are the fixed ones, as wide as the grid's.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int) {
        if (col < fixedCols_) {
            copyFixedColumns();
            updateGeometries();
        }
    });
    connect(titles, &QHeaderView::sectionResized, this, [this](int col, int, int width) {
        if (!copyingColumns_ && col < fixedCols_ && !isColumnHidden(col))
            setColumnWidth(col, width);
    });
    fixedView_->raise();
}

// From the grid's top row to its bottom one, each as high as there and as far from the top.
void TStringGrid::showFixedRows()
{
    if (!fixedView_)
        return;
    const int rows = model()->rowCount();
    const int first = std::max(rowAt(0), 0);
    const int last = rowAt(std::max(viewport()->height() - 1, 0));
    const int count = rows > 0 ? (last < 0 ? rows - 1 : last) - first + 1 : 0;
    fixedRows_->Show(first, count);
    for (int row = 0; row < count; ++row) {
        if (fixedView_->rowHeight(row) != rowHeight(first + row))
            fixedView_->setRowHeight(row, rowHeight(first + row));
    }
    fixedView_->verticalScrollBar()->setValue(count > 0 ? -rowViewportPosition(first) : 0);
    copyFixedSelection();
}

void TStringGrid::copyFixedSelection()
{
    if (!fixedView_)
        return;
    QItemSelection selected;
    for (int row = 0; row < fixedRows_->rowCount(); ++row) {
        for (int col = 0; col < fixedCols_; ++col) {
            const QModelIndex cell = fixedRows_->index(row, col);
            if (selectionModel()->isSelected(fixedRows_->sourceIndex(cell)))
                selected.select(cell, cell);
        }
    }
    fixedView_->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::copyFixedColumns()
{
    if (!fixedView_)
        return;
    const QScopedValueRollback<bool> copying(copyingColumns_, true);
    for (int col = 0; col < ColCount(); ++col) {
        const bool fixed = col < fixedCols_;
        fixedView_->setColumnHidden(col, !fixed || isColumnHidden(col));
        if (fixed && !isColumnHidden(col))
            fixedView_->setColumnWidth(col, columnWidth(col));
    }
    fixedView_->setVisible(fixedCols_ > 0);
}

// Over the grid's titles and cells, from their left edge, as wide as the fixed columns.
void TStringGrid::placeFixedView()
{
    const QRect cells = viewport()->geometry();
    const int titleHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    fixedView_->horizontalHeader()->setFixedHeight(titleHeight);
    fixedView_->horizontalHeader()->setVisible(titleHeight > 0);
    fixedView_->setGeometry(cells.x(), cells.y() - titleHeight, std::min(fixedWidth(), cells.width()),
                            titleHeight + cells.height());
}

int TStringGrid::fixedWidth() const
{
    int width = 0;
    for (int col = 0; col < std::min(fixedCols_, ColCount()); ++col)
        width += isColumnHidden(col) ? 0 : columnWidth(col);
    return width;
}

std::vector<int> TStringGrid::scrollingColumns() const
{
    std::vector<int> columns;
    for (int col = fixedCols_; col < ColCount(); ++col)
        if (!isColumnHidden(col))
            columns.push_back(col);
    return columns;
}

// The highest left column: the first of the last columns that fit beside the fixed ones, or the last column
// when it alone is wider.
int TStringGrid::lastLeftCol(const std::vector<int>& columns) const
{
    const int room = viewport()->width() - fixedWidth();
    int left = static_cast<int>(columns.size());
    for (int width = 0; left > 0; --left) {
        width += columnWidth(columns[left - 1]);
        if (width > room)
            break;
    }
    return std::min(left, std::max(static_cast<int>(columns.size()) - 1, 0));
}

// The left column nearest `leftCol` at which column `col` is shown whole beside the fixed columns (as much of
// it as fits, when it is wider than the room there).
int TStringGrid::leftColShowing(int col, int leftCol) const
{
    const std::vector<int> columns = scrollingColumns();
    const auto at = std::find(columns.begin(), columns.end(), col);
    if (at == columns.end())
        return leftCol;  // a fixed or hidden column: nothing to scroll to
    const int index = static_cast<int>(at - columns.begin());
    if (index <= leftCol)
        return index;
    const int room = viewport()->width() - fixedWidth();
    const auto widthOf = [this, &columns](int from, int to) {
        return std::accumulate(columns.begin() + from, columns.begin() + to + 1, 0,
                               [this](int sum, int c) { return sum + columnWidth(c); });
    };
    while (leftCol < index && widthOf(leftCol, index) > room)
        ++leftCol;
    return leftCol;
}

// The titles and cells start at the left column, right beside the fixed columns.
void TStringGrid::showLeftCol()
{
    const std::vector<int> columns = scrollingColumns();
    const int left = std::clamp(horizontalScrollBar()->value(), 0, std::max(static_cast<int>(columns.size()) - 1, 0));
    const int offset = columns.empty() ? 0 : horizontalHeader()->sectionPosition(columns[left]) - fixedWidth();
    if (offset != horizontalHeader()->offset()) {
        horizontalHeader()->setOffset(offset);
        viewport()->update();
    }
}

void TStringGrid::updateGeometries()
{
    QTableView::updateGeometries();
    if (!fixedView_ || fixedCols_ == 0 || updatingGeometries_)
        return;
    updatingGeometries_ = true;
    const std::vector<int> columns = scrollingColumns();
    const int last = lastLeftCol(columns);
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, last);
    bar->setPageStep(std::max(static_cast<int>(columns.size()) - last, 1));
    bar->setSingleStep(1);
    showLeftCol();
    placeFixedView();
    showFixedRows();
    updatingGeometries_ = false;
}

void TStringGrid::scrollContentsBy(int dx, int dy)
{
    if (!fixedView_ || fixedCols_ == 0) {
        QTableView::scrollContentsBy(dx, dy);
        return;
    }
    QTableView::scrollContentsBy(0, dy);
    if (dx != 0)
        showLeftCol();
}

void TStringGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!fixedView_ || fixedCols_ == 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // The table brings the row into view (and would scroll sideways in its own measure); the left column is
    // then set so that the cell stands beside the fixed columns.
    const int leftCol = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(leftColShowing(index.column(), leftCol));
    showLeftCol();
}

// What reaches the fixed columns' view is handed to the grid at the place where the grid has those cells and
// titles, so clicks, drags and the wheel there act as on the grid itself.
bool TStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (!fixedView_ || (watched != fixedView_->viewport() && watched != fixedView_->horizontalHeader()->viewport()))
        return TCustomGrid::eventFilter(watched, event);
    QWidget* target = watched == fixedView_->viewport() ? viewport() : horizontalHeader()->viewport();
    const QPointF shift(-horizontalHeader()->offset(), 0);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QMouseEvent handed(mouse->type(), mouse->position() + shift, mouse->scenePosition(), mouse->globalPosition(),
                           mouse->button(), mouse->buttons(), mouse->modifiers());
        QApplication::sendEvent(target, &handed);
        // The grid's titles take no drag left of their visible part, so a fixed title's edge is dragged here,
        // and the new width goes to the grid's column.
        return watched == fixedView_->viewport();
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QWheelEvent handed(wheel->position() + shift, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
        QApplication::sendEvent(target, &handed);
        return true;
    }
    default:
        return TCustomGrid::eventFilter(watched, event);
    }
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (next.isValid() && next.column() < fixedCols_)
        return model()->index(next.row(), fixedCols_);
    return next;
}

bool TStringGrid::onFixedCell(const QMouseEvent* event) const
{
    const QModelIndex at = indexAt(event->position().toPoint());
    return at.isValid() && at.column() < fixedCols_;
}

// A press or a drag over a fixed cell would make it current and select it (its whole row in a row-selecting
// grid), so neither reaches the table.
void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    if (!onFixedCell(event))
        QTableView::mousePressEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton || !onFixedCell(event))
        QTableView::mouseMoveEvent(event);
}

// The table would take a double-click on a cell that was not pressed as a press; a fixed cell was never
// pressed, so its double-click is handed on directly.
void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!onFixedCell(event)) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    if (OnDblClick)
        OnDblClick();
}
