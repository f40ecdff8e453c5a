// Each window's own texts and sizes as the user meets them: caption, client size, the captions and sizes of its
// buttons, labels and group boxes, grid and editor columns, status panel widths, timers, and what is masked or
// hidden. The main window is the one start-up created; the others are fresh instances, so that nothing a test did
// to the start-up windows (a caption set by a load, a button shown) counts here.

#include <set>
#include <span>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include "client/ABOUT.h"
#include "client/StringGrid.h"
#include "client/Unit1.h"
#include "client/Unit2.h"
#include "client/Unit3.h"
#include "client/Unit5.h"
#include "client/Unit7.h"
#include "client/Unit8.h"
#include "client/ValueListEditor.h"
#include "tests/client_main/ClientWindows.h"

namespace {

// Adds nothing to the shared fixture; its start-up windows supply Form1 for the main window test.
class WindowTexts : public ClientWindowTest {};

// A button, label or group box with its caption and, where the window gives it, its size.
struct Control {
    // Read through captionOf, so the widget must be a button, a label or a group box.
    const QWidget* widget;
    std::string caption;
    QSize size = {};  // not checked when invalid
};

// Picks the caption by the widget's actual class, trying in order a button's text, a label's text
// and a group box's title.
std::string captionOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().toStdString();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title().toStdString();
    // Any other widget fails the test rather than silently matching an empty caption.
    ADD_FAILURE() << "no caption on " << widget->metaObject()->className();
    return "";
}

// Each control is traced by its expected caption, so a failure names the control it concerns.
void expectControls(const std::vector<Control>& controls)
{
    for (const Control& c : controls) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(captionOf(c.widget), c.caption);
        // Entries built with only two fields keep the default QSize, which is invalid, so their
        // size goes unchecked.
        if (c.size.isValid()) {
            EXPECT_EQ(c.widget->size(), c.size);
        }
    }
}

// Collects each status panel's width in vector order, so the whole row compares in one assertion.
std::vector<int> widthsOf(std::span<QLabel* const> panels)
{
    std::vector<int> widths;
    for (const QLabel* panel : panels)
        widths.push_back(panel->width());
    return widths;
}

// A record list column: its title and its width, 0 for a hidden column.
struct Column {
    std::string title;
    // Zero means hidden, so a column that should be visible needs a width above zero.
    int width;
};

// Compares the column count first, then for each column the header text in row 0, the hidden state
// and, for visible columns only, the width.
void expectColumns(const TStringGrid& grid, const std::vector<Column>& columns)
{
    // This is asserted rather than expected because the loop indexes columns by the grid's count
    // and would otherwise read past the vector.
    ASSERT_EQ(grid.ColCount(), static_cast<int>(columns.size()));
    for (int col = 0; col < grid.ColCount(); ++col) {
        SCOPED_TRACE(columns[col].title);
        EXPECT_EQ(grid.Cells(col, 0).ToUtf8(), columns[col].title);
        // A width of 0 in the table and a hidden column must agree both ways.
        EXPECT_EQ(grid.isColumnHidden(col), columns[col].width == 0);
        if (columns[col].width > 0) {
            EXPECT_EQ(grid.columnWidth(col), columns[col].width);
        }
    }
}

// Checks a two-column field editor: the header titles and widths come from the model, then each
// field row must carry its caption and an empty value.
void expectEditor(const TValueListEditor& editor, const std::vector<Column>& columns,
                  const std::vector<std::string>& rows)
{
    // Asserted because the loop below reads exactly two columns from both the model and the table.
    ASSERT_EQ(editor.model()->columnCount(), 2);
    for (int col = 0; col < 2; ++col) {
        EXPECT_EQ(editor.model()->headerData(col, Qt::Horizontal).toString().toStdString(), columns[col].title);
        EXPECT_EQ(editor.columnWidth(col), columns[col].width) << columns[col].title;
    }
    // There is one row more than captions because row 0 is the header; 17 captions give 18 rows.
    ASSERT_EQ(editor.RowCount(), static_cast<int>(rows.size()) + 1);
    for (int row = 1; row < editor.RowCount(); ++row) {
        EXPECT_EQ(editor.Caption(row).ToUtf8(), rows[row - 1]) << "row " << row;
        // A fresh editor must hold no value in any field.
        EXPECT_EQ(editor.Value(row).ToUtf8(), "") << "row " << row;
    }
}

// The record field rows of the add-video form and the record form.
const std::vector<std::string> RecordFieldCaptions = {"Название",
                                                      "Режиссёр",
                                                      "Страна",
                                                      "Жанры",
                                                      "Актёры",
                                                      "Описание",
                                                      "Название (англ.)",
                                                      "Режиссёр (англ.)",
                                                      "Страна (англ.)",
                                                      "Жанры (англ.)",
                                                      "Актёры (англ.)",
                                                      "Описание (англ.)",
                                                      "Ссылка на трейлер",
                                                      "Ссылка на полное видео",
                                                      "Ссылка на Kinopoisk",
                                                      "Ссылка на IMDB",
                                                      "Год выпуска"};

// The columns of both record lists; the id column is the only one that differs.
std::vector<Column> recordListColumns(int idWidth)
{
    // Nine columns in a fixed order. Only the Id width is a parameter: 0 for the main window,
    // where the column is hidden, and 1 for the search form.
    return {{"№", 50},       {"Id", idWidth}, {"Название", 200},          {"Режиссёр", 150},
            {"Страна", 100}, {"Год", 40},     {"Продолжительность", 110}, {"Жанр", 200},
            {"Актёры", 300}};
}

// The two button sizes most windows use; the search form's upper buttons are 126 wide instead.
const QSize Button130(130, 35);
const QSize Button100(100, 35);

TEST_F(WindowTexts, MainWindow)
{
    const TForm1& w = *Form1;
    EXPECT_EQ(w.windowTitle().toStdString(), "Tarvello Desk");
    EXPECT_EQ(w.size(), QSize(1071, 696));
    // Minimum and maximum bound resizing, and the initial size lies between them.
    EXPECT_EQ(w.minimumSize(), QSize(700, 500));
    EXPECT_EQ(w.maximumSize(), QSize(2000, 1080));
    EXPECT_EQ(w.Image1->height(), 206);
    expectControls({{w.GroupBox1, "Список записей"},
                    {w.BitBtn1, "Обновить записи", Button130},
                    {w.BitBtn5, "Поиск видео", Button130},
                    {w.BitBtn2, "Добавить видео", Button130},
                    {w.BitBtn3, "Редактировать", Button130},
                    {w.BitBtn4, "Удалить", Button130},
                    {w.BitBtn6, "Выход", Button130}});
    EXPECT_EQ(w.Panel1->height(), 41);
    // An Id width of 0 means the main grid keeps the id column hidden.
    expectColumns(*w.StringGrid1, recordListColumns(0));
    // Six status panels, compared in their order within the vector.
    EXPECT_EQ(widthsOf(w.StatusPanels), (std::vector<int>{150, 200, 150, 150, 300, 50}));
    // The start-up timer's one-second interval.
    EXPECT_EQ(w.Timer1->interval(), 1000);
}

TEST_F(WindowTexts, SettingsDialog)
{
    // A fresh instance, so nothing done to the start-up dialog affects these values.
    TForm2 w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Настройки подключения");
    EXPECT_EQ(w.size(), QSize(608, 290));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "a fixed frame";
    expectControls({{w.Label1, "E-mail"},
                    {w.Label2, "Пароль"},
                    {w.Label3, "Если у Вас нет учётной записи, зарегистрируйтесь. Это займёт минуту."},
                    {w.BitBtn3, "Зарегистрироваться", Button130},
                    {w.BitBtn1, "Сохранить", Button100},
                    {w.BitBtn2, "Отмена", Button100}});
    // The height is taken from the edit itself, so only position and width are pinned.
    EXPECT_EQ(w.Edit1->geometry(), QRect(112, 53, 257, w.Edit1->height()));
    EXPECT_EQ(w.Edit2->geometry(), QRect(112, 104, 257, w.Edit2->height()));
    EXPECT_EQ(w.Image1->size(), QSize(203, 205));
    EXPECT_EQ(w.Panel1->height(), 41);

    // The password never shows in clear; the e-mail does.
    w.Edit1->setText("reader@tarvello.example");
    w.Edit2->setText("secret1");
    EXPECT_EQ(w.Edit1->displayText().toStdString(), "reader@tarvello.example");
    EXPECT_EQ(w.Edit2->echoMode(), QLineEdit::Password);
    // Seven characters typed give seven masking characters shown.
    EXPECT_EQ(w.Edit2->displayText().toStdString(), "*******");
}

TEST_F(WindowTexts, AboutBox)
{
    TAboutBox w;
    EXPECT_EQ(w.windowTitle().toStdString(), "О программе");
    EXPECT_EQ(w.size(), QSize(316, 242));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "a fixed frame";
    EXPECT_EQ(w.Panel1->geometry(), QRect(8, 8, 297, 195));
    // The OK button is the only control here with its own size, 75 by 25.
    expectControls({{w.ProductName, "Tarvello Desk"}, {w.Version, "Версия 3.0"}, {w.OKButton, "OK", QSize(75, 25)}});
    EXPECT_EQ(w.ProductName->pos(), QPoint(110, 21));
    EXPECT_EQ(w.Version->pos(), QPoint(111, 51));
    EXPECT_EQ(w.OKButton->pos(), QPoint(126, 209));
    EXPECT_TRUE(w.OKButton->isDefault());
    EXPECT_TRUE(w.ProductName->font().bold());
    EXPECT_TRUE(w.Version->font().bold());
    // Every image in Images shares one 100 by 100 place, and all of them start hidden.
    for (const QLabel* image : w.Images) {
        EXPECT_EQ(image->geometry(), QRect(5, 16, 100, 100));
        EXPECT_TRUE(image->isHidden()) << "until the first tick";
    }
    EXPECT_EQ(w.Timer1->interval(), 100);
    // The 100 ms timer already runs on a freshly built box; no call is needed to start it.
    EXPECT_TRUE(w.Timer1->isActive());
}

TEST_F(WindowTexts, AddVideoForm)
{
    TForm3 w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Добавление нового видео в базу данных");
    EXPECT_EQ(w.size(), QSize(901, 556));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "a fixed frame";
    EXPECT_EQ(w.Image1->width(), 249);
    // Column widths 163 and 477, with the same seventeen field captions as the record form.
    expectEditor(*w.ValueListEditor1, {{"Поле", 163}, {"Значение", 477}}, RecordFieldCaptions);
    EXPECT_EQ(w.Memo1->height(), 68);
    EXPECT_EQ(w.Memo1->toPlainText().toStdString(), "");
    expectControls({{w.GroupBox11, "Процесс обработки видео"},
                    {w.BitBtn3, "Открыть видео", Button130},
                    {w.BitBtn1, "Сохранить данные", Button130},
                    {w.BitBtn2, "Очистить поля", Button130},
                    {w.BitBtn4, "Закрыть", Button130}});
    EXPECT_EQ(w.GroupBox11->height(), 54);
    EXPECT_EQ(w.ProgressBar1->minimum(), 0);
    EXPECT_EQ(w.ProgressBar1->maximum(), 100);
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    // Saving starts disabled, while opening a video is allowed from the start.
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    EXPECT_TRUE(w.BitBtn3->isEnabled());
    EXPECT_EQ(w.Panel1->height(), 41);
    EXPECT_EQ(w.StatusBar1->height(), 19);
    EXPECT_EQ(widthsOf(w.StatusPanels), (std::vector<int>{150, 150, 150, 150, 300, 50}));
    EXPECT_EQ(w.Timer1->interval(), 1000);
    EXPECT_TRUE(w.Timer1->isActive());
    // Timer2 has the same interval as Timer1 but starts stopped; only Timer1 runs from
    // construction.
    EXPECT_EQ(w.Timer2->interval(), 1000);
    EXPECT_FALSE(w.Timer2->isActive());
}

TEST_F(WindowTexts, SearchForm)
{
    TForm7 w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Поиск видео");
    EXPECT_EQ(w.size(), QSize(1045, 694));
    // Unlike the fixed dialogs, the minimum and maximum sizes differ.
    EXPECT_NE(w.minimumSize(), w.maximumSize()) << "resizable";
    EXPECT_EQ(w.Image1->width(), 193);
    // Seven search criteria, with the year given as a lower and an upper bound.
    expectEditor(*w.ValueListEditor1, {{"Поле", 150}, {"Значение (можно указать часть или не указывать вообще)", 548}},
                 {"Название", "Режиссёр", "Страна", "Жанр", "Актёр", "Год выпуска (от)", "Год выпуска (до)"});
    expectControls({{w.GroupBox2, "Условия поиска"},
                    {w.BitBtn1, "Искать", QSize(126, 35)},
                    {w.BitBtn2, "Очистить поля", QSize(126, 35)},
                    {w.BitBtn3, "Пример", QSize(126, 35)},
                    {w.GroupBox1, "Результаты поиска"},
                    {w.Button1, "Назад", Button100},
                    {w.Button2, "Просмотр", Button100},
                    {w.Button3, "Далее", Button100},
                    {w.Button4, "Закрыть", Button100}});
    // The id column is a hair line here, not hidden.
    expectColumns(*w.StringGrid1, recordListColumns(1));
    // Five rows before any search, the header row included.
    EXPECT_EQ(w.StringGrid1->RowCount(), 5);
    // Asserted because the two panels below are indexed directly; this form has three panels, not
    // six.
    ASSERT_EQ(w.StatusPanels.size(), 3u);
    EXPECT_EQ(w.StatusPanels[0]->width(), 150);
    EXPECT_EQ(w.StatusPanels[1]->width(), 200);
    EXPECT_EQ(w.StatusBar1->height(), 19);
}

TEST_F(WindowTexts, RecordForm)
{
    TForm8 w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Просмотр данных");
    EXPECT_EQ(w.size(), QSize(1005, 661));
    EXPECT_NE(w.minimumSize(), w.maximumSize()) << "resizable";
    // The same captions as the add form, with wider columns of 174 and 802.
    expectEditor(*w.ValueListEditor1, {{"Поле", 174}, {"Значение", 802}}, RecordFieldCaptions);
    EXPECT_EQ(w.Memo2->height(), 70);
    expectControls({{w.BitBtn7, "Назад", Button100},
                    {w.BitBtn8, "Далее", Button100},
                    {w.BitBtn1, "Трейлер", Button100},
                    {w.BitBtn2, "Видео", Button100},
                    {w.BitBtn3, "Кинопоиск", Button100},
                    {w.BitBtn5, "IMDB", Button100},
                    {w.BitBtn6, "Сохранить", Button100},
                    {w.BitBtn9, "Удалить", Button100},
                    {w.BitBtn4, "Закрыть", Button100}});
    // View mode until a record with an id above zero loads.
    EXPECT_TRUE(w.BitBtn6->isHidden());
    EXPECT_TRUE(w.BitBtn9->isHidden());
    EXPECT_EQ(w.Panel1->height(), 41);
    EXPECT_EQ(w.StatusBar1->height(), 19);
    EXPECT_EQ(widthsOf(w.StatusPanels), (std::vector<int>{150, 150, 150, 150, 300, 50}));
    // Exactly two actions in the popup menu, N1 then N2.
    ASSERT_EQ(w.PopupMenu1->actions(), (QList<QAction*>{w.N1, w.N2}));
    EXPECT_EQ(w.N1->text().toStdString(), "Исходный масштаб");
    EXPECT_EQ(w.N2->text().toStdString(), "Вписать");
    EXPECT_FALSE(w.N1->isChecked());
    // Fit is the checked scale at creation; the original scale is not.
    EXPECT_TRUE(w.N2->isChecked());
    // A 50 ms timer that stays stopped until something starts it.
    EXPECT_EQ(w.Timer1->interval(), 50);
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(WindowTexts, ValuePicker)
{
    TForm5 w;
    // The caption is compared exactly as it stands, character for character.
    EXPECT_EQ(w.windowTitle().toStdString(), "Знчения из списка");
    EXPECT_EQ(w.size(), QSize(303, 547));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "a fixed frame";
    // Asserted because the loop reads four pages by index.
    ASSERT_EQ(w.PageControl1->count(), 4);
    // Lists and tab captions are parallel arrays, both indexed by page.
    const QListWidget* lists[] = {w.ListBox1, w.ListBox2, w.ListBox3, w.ListBox4};
    const char* captions[] = {"Страна", "Жанры", "Страна (англ.)", "Жанры (англ.)"};
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(w.PageControl1->tabText(page).toStdString(), captions[page]);
        EXPECT_EQ(lists[page]->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_FALSE(lists[page]->isSortingEnabled());
        EXPECT_TRUE(lists[page]->selectedItems().isEmpty()) << captions[page];
        // Heights go into a set, so it equals {13} only when every entry is 13 pixels high and the
        // list has at least one entry.
        std::set<int> entryHeights;
        for (int entry = 0; entry < lists[page]->count(); ++entry)
            entryHeights.insert(lists[page]->visualItemRect(lists[page]->item(entry)).height());
        EXPECT_EQ(entryHeights, std::set<int>{13}) << captions[page];
    }
    EXPECT_EQ(w.PageControl1->currentIndex(), 3) << "the last page is active at creation";
}

}  // namespace
