#include "client/RecordGrid.h"

#include <QLabel>

#include "client/ClientState.h"
#include "client/Dialogs.h"
#include "client/FormLayout.h"
#include "client/StringGrid.h"
#include "client/Unit8.h"

void ShowRecordPosition(const TStringGrid& grid, QLabel& position, QLabel& total)
{
    if (grid.Cells(0, 1).IsEmpty()) {
        position.clear();
        total.clear();
        return;
    }
    SetPanelText(position, "Запись: " + IntToStr(grid.Row()));
    SetPanelText(total, "Всего записей: " + IntToStr(grid.RowCount() - 1));
}

bool OpenCurrentRecord(const TStringGrid& grid, const UnicodeString& table)
{
    VIEW_ID = grid.Cells(1, grid.Row()).ToIntDef(0);
    if (VIEW_ID == 0)
        return false;
    Table = table;
    // Showing a hidden record form runs its show handler; the direct call loads the record into one that is
    // already open.
    ShowWindow(*Form8);
    Form8->FormShow();
    return true;
}

bool MoveCurrentRow(TStringGrid& grid, int delta)
{
    const int target = grid.Row() + delta;
    if (target < 1 || target > grid.RowCount() - 1)
        return false;
    grid.SetRow(target);
    return true;
}
