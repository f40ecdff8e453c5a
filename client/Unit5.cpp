/*
 * The value picker window offers four tabs of fixed lists: countries and genres, in Russian and in
 * English. A double-click on an entry appends it to a fixed row of the editor in whichever editor
 * window was activated last, as CurEditForm records. ShowPickerFor opens the window on the tab
 * that the record field table assigns to a row.
 */
#include "client/Unit5.h"

#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/ClientState.h"
#include "client/Dialogs.h"
#include "client/FormLayout.h"
#include "client/QtText.h"
#include "client/RecordFields.h"
#include "client/Unit3.h"
#include "client/Unit8.h"
#include "client/ValueListEditor.h"

namespace {

// The lists as a reader scans them: names filled line by line, not one a line or in columns.
// clang-format off
const QStringList CountriesRu = {
    "Австралия", "Австрия", "Азербайджан", "Албания", "Аргентина", "Армения", "Афганистан", "Беларусь", "Бельгия",
    "Болгария", "Бразилия", "Великобритания", "Венгрия", "Венесуэла", "Вьетнам", "Гватемала", "ГДР", "Германия",
    "Гонконг", "Греция", "Грузия", "Дания", "Египет", "Израиль", "Индия", "Индонезия", "Иордания", "Иран",
    "Ирландия", "Исландия", "Испания", "Италия", "Казахстан", "Каймановы острова", "Канада", "Кения", "Кипр",
    "Киргизия", "Китай", "Колумбия", "Корея Северная", "Корея Южная", "Куба", "Латвия", "Литва", "Лихтенштейн",
    "Люксембург", "Малави", "Малайзия", "Мальта", "Марокко", "Мексика", "Молдова", "Монголия", "Непал",
    "Нидерланды", "Новая Зеландия", "Норвегия", "ОАЭ", "Перу", "Польша", "Португалия", "Республика Беларусь",
    "Россия", "Румыния", "СССР", "США", "Саудовская Аравия", "Сенегал", "Сербия", "Сингапур", "Сирия", "Словакия",
    "Словения", "Таиланд", "Тайвань", "Тунис", "Турция", "Узбекистан", "Украина", "ФРГ", "Филиппины", "Финляндия",
    "Франция", "Хорватия", "ЧССР", "Чехия", "Чехословакия", "Швейцария", "Швеция", "Эстония", "ЮАР", "Югославия",
    "Южная Корея", "Япония"};

// Each list is shown in the order written here, since the entries are added one by one to an
// unsorted list widget.
const QStringList GenresRu = {
    "аниме", "арт-хаус", "биографический", "биография", "боевик", "боевые искусства", "вестерн", "вов", "военный",
    "детектив", "детский", "для взрослых", "документальный", "драма", "исторический", "история", "катастрофа",
    "киноальманах", "киноповесть", "комедия", "комикс", "короткометражка", "криминал", "криминальная мелодрама",
    "мелодрама", "мистика", "музыкальный", "мультфильм", "мюзикл", "немое", "остросюжетная мелодрама", "пародия",
    "полнометражный", "приключение", "психологическая драма", "психологический триллер", "реальные события",
    "рождество", "романтическая комедия", "семейный", "сказка", "советское", "социальная драма", "спорт",
    "стимпанк", "супергерой", "театр", "телеспектакль", "трагикомедия", "триллер", "трэш", "ужасы", "фантастика",
    "фантастическая комедия", "фильм-нуар", "фильм-спектакль", "фэнтези", "экранизация", "экшен", "эротика"};

const QStringList CountriesEn = {
    "Argentina", "Armenia", "Australia", "Austria", "Azerbaijan", "Bangladesh", "Belarus", "Belgium", "Brazil",
    "Bulgaria", "Burkina Faso", "Canada", "China", "Croatia", "Cyprus", "Czech Republic", "Czechoslovakia",
    "Denmark", "East Germany", "Egypt", "Estonia", "Finland", "France", "Georgia", "Germany", "Greece", "Hong Kong",
    "Hungary", "Iceland", "India", "Indonesia", "Iran", "Ireland", "Israel", "Italy", "Japan", "Jordan",
    "Kazakhstan", "Korea", "Kyrgyzstan", "Latvia", "Lebanon", "Lithuania", "Malaysia", "Mexico", "Moldova",
    "Netherlands", "New Zealand", "Nigeria", "North Korea", "Norway", "Pakistan", "Peru", "Philippines", "Poland",
    "Portugal", "Romania", "Russia", "Serbia", "Singapore", "South Africa", "South Korea", "Soviet Union", "Spain",
    "Sri Lanka", "Sweden", "Switzerland", "Taiwan", "Thailand", "Turkey", "Ukraine", "United Kingdom",
    "United States", "Uzbekistan", "Venezuela", "Vietnam", "West Germany", "Yugoslavia"};

const QStringList GenresEn = {
    "action", "adult", "adventure", "animation", "biography", "comedy", "crime", "documentary", "drama", "family",
    "fantasy", "film-noir", "game-show", "history", "horror", "music", "musical", "mystery", "news", "reality-tv",
    "romance", "sci-fi", "short", "sport", "talk-show", "thriller", "war", "western"};
// clang-format on

// Every entry of the lists is this high, whatever the font and the style make of it.
constexpr int EntryHeight = 13;

// The editor of the window activated last; none until one of the two editor windows has been activated.
TValueListEditor* targetEditor()
{
    // Any other value of CurEditForm, including the initial one, yields no target, and Pick then
    // does nothing.
    if (CurEditForm == UnicodeString("Form8"))
        return Form8->ValueListEditor1;
    if (CurEditForm == UnicodeString("Form3"))
        return Form3->ValueListEditor1;
    return nullptr;
}

}  // namespace

TForm5::TForm5(QWidget* parent) : QWidget(parent)
{
    setWindowTitle("Знчения из списка");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(303, 547);
    UseFormFont(*this);

    PageControl1 = new QTabWidget(this);
    // Narrow tab padding, so that all four captions fit the window's width side by side.
    PageControl1->setStyleSheet("QTabBar::tab { padding-left: 4px; padding-right: 4px; }");
    // The tab widget fills the whole window.
    NewTightColumn(this)->addWidget(PageControl1);

    // Tab indexes 0 to 3 follow this table's order, and ShowPickerFor selects a tab by that index.
    const struct {
        QListWidget** list;
        const char* caption;
        const QStringList& items;
        void (TForm5::*handler)();
    } pages[] = {{&ListBox1, "Страна", CountriesRu, &TForm5::ListBox1DblClick},
                 {&ListBox2, "Жанры", GenresRu, &TForm5::ListBox2DblClick},
                 {&ListBox3, "Страна (англ.)", CountriesEn, &TForm5::ListBox3DblClick},
                 {&ListBox4, "Жанры (англ.)", GenresEn, &TForm5::ListBox4DblClick}};
    for (const auto& page : pages) {
        auto* sheet = new QWidget;
        auto* list = new QListWidget(sheet);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        for (const QString& entry : page.items)
            (new QListWidgetItem(entry, list))->setSizeHint(QSize(0, EntryHeight));
        auto* box = new QVBoxLayout(sheet);
        box->setContentsMargins(3, 3, 3, 3);
        box->addWidget(list);
        PageControl1->addTab(sheet, page.caption);
        // Each list's double-click calls its own handler, which reads the list's current row
        // rather than the clicked item.
        connect(list, &QListWidget::itemDoubleClicked, this, [this, handler = page.handler] { (this->*handler)(); });
        *page.list = list;
    }
    // The window first opens on the last tab, the English genres.
    PageControl1->setCurrentIndex(PageControl1->count() - 1);
}

void TForm5::ListBox1DblClick()
{
    // Each list writes one fixed row of the target editor: ListBox1 writes row 3, ListBox2 row 4,
    // ListBox3 row 9 and ListBox4 row 10.
    Pick(*ListBox1, 3);
}
void TForm5::ListBox2DblClick()
{
    Pick(*ListBox2, 4);
}
void TForm5::ListBox3DblClick()
{
    Pick(*ListBox3, 9);
}
void TForm5::ListBox4DblClick()
{
    Pick(*ListBox4, 10);
}

void TForm5::Pick(const QListWidget& list, int row)
{
    TValueListEditor* editor = targetEditor();
    // With no current row, there is no entry to pick.
    const QListWidgetItem* entry = list.currentRow() >= 0 ? list.item(list.currentRow()) : nullptr;
    if (!editor || !entry)
        return;
    const UnicodeString value = editor->Value(row);
    const UnicodeString picked = ustr(entry->text());
    // A picked entry is appended after a comma. For example, "драма" plus a pick of "комедия"
    // gives "драма, комедия". Picking the same entry twice adds it twice.
    editor->SetValue(row, value.IsEmpty() ? picked : value + ", " + picked);
}

void ShowPickerFor(int row)
{
    // RecordFields is indexed from 0 while rows start at 1, hence row - 1. A row outside 1 to
    // RecordFieldCount, or a field with a negative pickerPage, opens nothing.
    const int page = row >= 1 && row <= RecordFieldCount ? RecordFields[row - 1].pickerPage : -1;
    if (page >= 0) {
        // The window is shown first and then turned to the page, so it opens on the field's tab
        // even if it was already visible on another.
        ShowWindow(*Form5);
        Form5->PageControl1->setCurrentIndex(page);
    }
}
