/*
 * Maps the view's zero-based rows onto grid numbering, where row 0 is the title row.
 */
#include "client/CustomGrid.h"

#include <QHeaderView>

TCustomGrid::TCustomGrid(QWidget* parent) : QTableView(parent)
{
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        if (OnDblClick)
            OnDblClick();
    });
}

int TCustomGrid::RowCount() const
{
    // Without a model the count is 1, the title row alone.
    return (model() ? model()->rowCount() : 0) + 1;
}

int TCustomGrid::Row() const
{
    const int current = currentRow();
    // Current row 4 gives Row 5; nothing current (-1) gives 1.
    return current < 0 ? 1 : current + 1;
}

void TCustomGrid::setCurrentCell(int row, int column)
{
    setCurrentIndex(model()->index(row, column));
}

void TCustomGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (OnClick)
        OnClick();
}
