// The search form: find.php's request and replies, the result grid and its status, stepping and opening hits.

#include <QHeaderView>
#include <QLabel>

#include "client/ClientState.h"
#include "client/StringGrid.h"
#include "client/Unit7.h"
#include "client/Unit8.h"
#include "client/ValueListEditor.h"
#include "tests/client_browse/BrowseFixture.h"

namespace {

// The message each failed request shows; several cases expect it once or twice.
const char* const ServerUnavailable = "Сервер недоступен!\n Попробуйте повторить запрос чуть позже!";

// Fixture over BrowseTest for the search form Form7, its result grid StringGrid1 and the record
// form it opens.
class SearchForm : public BrowseTest {
protected:
    void search(const std::string& reply)
    {
        // BitBtn1 sends find.php. Scripting it first makes the server answer with this reply.
        server().script("find.php", ts::HttpReply::Text(reply));
        Form7->BitBtn1Click();
    }
    // Criteria that only this test's films match.
    void searchOwnFilms(const std::string& titlePart)
    {
        // BitBtn2 empties every criterion, so only the title part in row 1 narrows the search,
        // which reaches the fixture server's catalogue without a script.
        Form7->BitBtn2Click();
        Form7->ValueListEditor1->SetValue(1, UnicodeString(titlePart));
        Form7->BitBtn1Click();
    }
    TStringGrid& grid() { return *Form7->StringGrid1; }
};

TEST_F(SearchForm, OkAloneGivesOneEmptyRowAndEmptyCounts)
{
    for (const char* reply : {"OK", "OK\r\n"}) {
        // A one-hit search fills the grid first, so the empty result has to clear it.
        search("OK\n1\tx\ty");
        search(reply);
        // The grid holds the title row plus one row whose nine cells are all empty.
        EXPECT_EQ(grid().RowCount(), 2) << reply;
        for (int col = 0; col < 9; ++col)
            EXPECT_EQ(cell(grid(), col, 1), "") << reply << " column " << col;
        EXPECT_EQ(text(Form7->StatusPanels[0]), "");
        EXPECT_EQ(text(Form7->StatusPanels[1]), "");
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SearchForm, HitsAreNumberedDecodedAndCounted)
{
    // Three hits of different lengths: the first is full and has an escaped \n in its title, the
    // second has empty fields, and the third has only an id and a title.
    search("OK\n11\tДве\\nстроки\tРеж\tСССР\t1975\t3725.4\tдетский\tактёр\n"
           "12\tB\t\t\t\t5400.9\n"
           "13\tC");
    ASSERT_EQ(grid().RowCount(), 4);
    // Column 0 numbers the hits from 1, and column 1 holds the id that was sent.
    EXPECT_EQ(cell(grid(), 0, 1), "1");
    EXPECT_EQ(cell(grid(), 0, 3), "3");
    EXPECT_EQ(cell(grid(), 1, 1), "11");
    // The escaped line break in the title is shown as a space.
    EXPECT_EQ(cell(grid(), 2, 1), "Две строки");
    // 3725.4 s drops its fraction: 3725 s is 1 h 2 min 5 s.
    EXPECT_EQ(cell(grid(), 6, 1), "1:02:05 (3 725 сек)");
    EXPECT_EQ(cell(grid(), 6, 2), "1:30:00 (5 400 сек)");
    EXPECT_EQ(cell(grid(), 8, 1), "актёр");
    // Fields that a hit does not send stay empty.
    EXPECT_EQ(cell(grid(), 8, 3), "");
    EXPECT_EQ(text(Form7->StatusPanels[1]), "Всего записей: 3");
    EXPECT_EQ(text(Form7->StatusPanels[0]), "Запись: " + std::to_string(grid().Row()));
}

TEST_F(SearchForm, ASearchKeepsTheCurrentRowWhileItExists)
{
    // With the third row current, a longer result keeps row 3. A result of two rows moves it to
    // the last row, row 2, and the panels follow.
    search("OK\n1\ta\n2\tb\n3\tc");
    grid().SetRow(3);
    search("OK\n1\ta\n2\tb\n3\tc\n4\td\n5\te");
    EXPECT_EQ(grid().Row(), 3);
    EXPECT_EQ(text(Form7->StatusPanels[0]), "Запись: 3");
    search("OK\n1\ta\n2\tb");
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(text(Form7->StatusPanels[0]), "Запись: 2");
    EXPECT_EQ(text(Form7->StatusPanels[1]), "Всего записей: 2");
}

TEST_F(SearchForm, ExampleCriteriaAreSentAsNineParts)
{
    // BitBtn3 fills in the example criteria that are sent below.
    Form7->BitBtn3Click();
    search("OK");
    const auto requests = requestsTo("find.php");
    ASSERT_EQ(requests.size(), 1u);
    const auto parts = partsOf(requests[0]);
    ASSERT_EQ(parts.size(), 9u);

    struct Expected {
        const char* name;
        std::string value;
    };
    const Expected expected[] = {
        {"user", account}, {"password", "secret"},     {"title", "приключения"},
        {"producer", ""},  {"country", "СССР"},        {"genre", "детский"},
        {"actors", ""},    {"creation_year1", "1970"}, {"creation_year2", "1990"},
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(parts[i].name, expected[i].name);
        EXPECT_EQ(parts[i].text(), expected[i].value);
        // The two credentials go without a charset, as quoted-printable; the seven criteria go as
        // binary UTF-8.
        const bool criterion = i >= 2;
        EXPECT_EQ(parts[i].charset, criterion ? "UTF-8" : "");
        EXPECT_EQ(parts[i].transferEncoding, criterion ? "binary" : "quoted-printable");
    }
}

TEST_F(SearchForm, ClearEmptiesEveryCriterion)
{
    Form7->BitBtn3Click();
    Form7->BitBtn2Click();
    for (int row = 1; row <= 7; ++row)
        EXPECT_TRUE(Form7->ValueListEditor1->Value(row).IsEmpty()) << row;
    // Clearing empties the values but keeps the captions.
    EXPECT_EQ(Form7->ValueListEditor1->Caption(7).ToUtf8(), "Год выпуска (до)");
}

TEST_F(SearchForm, CatalogueHitsMatchTheCriteria)
{
    addFilm("Поисковый тест один", {{"creation_year", "1980"}});
    addFilm("Поисковый тест два", {{"creation_year", "2005"}});
    Form7->BitBtn2Click();
    // The title part is given in lower case and still matches the films' titles. Row 7, the upper
    // year bound, keeps out the 2005 film, which leaves one hit under the title row.
    Form7->ValueListEditor1->SetValue(1, "поисковый тест");
    Form7->ValueListEditor1->SetValue(7, "1990");
    Form7->BitBtn1Click();
    ASSERT_EQ(grid().RowCount(), 2);
    EXPECT_EQ(cell(grid(), 2, 1), "Поисковый тест один");
}

TEST_F(SearchForm, RefusalsAndFailuresKeepTheGrid)
{
    struct Case {
        ts::HttpReply reply;
        const char* message;  // nullptr: no message
    };
    // Unknown text and a lower-case "ok" are dropped without a message. An empty body, a 500 and a
    // 302 count as an unreachable server. In every case the earlier grid stays.
    const Case cases[] = {
        {ts::HttpReply::Text("Wrong password"), "Неверный пароль!"},
        {ts::HttpReply::Text("User not found\n"), "Пользователь не найден!"},
        {ts::HttpReply::Text("User blocked"), "Пользователь заблокирован!"},
        {ts::HttpReply::Text("Something else"), nullptr},
        {ts::HttpReply::Text("ok"), nullptr},
        {ts::HttpReply::Text(""), ServerUnavailable},
        {ts::HttpReply::Text("OK", 500), ServerUnavailable},
        {ts::HttpReply::Text("OK", 302), ServerUnavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body + " " + std::to_string(c.reply.status));
        // Each case starts from a one-hit grid that holds "Kept".
        search("OK\n7\tKept");
        dialogs.messages.clear();
        server().script("find.php", c.reply);
        Form7->BitBtn1Click();
        EXPECT_EQ(grid().RowCount(), 2);
        EXPECT_EQ(cell(grid(), 2, 1), "Kept");
        if (c.message)
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(SearchForm, UnreachableServerShowsTheFailureMessage)
{
    const UnicodeString saved = Work_URL;
    // Port 1 on the loopback address, where the connection fails. The URL is restored before the
    // check, so later tests reach the fixture server.
    Work_URL = "https://127.0.0.1:1/desk/v3/";
    search("OK");
    Work_URL = saved;
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{ServerUnavailable});
}

TEST_F(SearchForm, SteppingMovesWithinTheHitsAndOpensThem)
{
    const int first = addFilm("Шаговый фильм 1");
    const int second = addFilm("Шаговый фильм 2");
    addFilm("Шаговый фильм 3");
    searchOwnFilms("Шаговый фильм");
    ASSERT_EQ(grid().RowCount(), 4);

    // Button1 steps back and Button3 steps forward. On the first row there is no earlier hit, so
    // no record request is made.
    grid().SetRow(1);
    Form7->Button1Click();  // on the first row: nothing
    EXPECT_EQ(VIEW_ID, -1);
    EXPECT_TRUE(requestsTo("view.php").empty());

    // Stepping forward moves to row 2 and opens its hit: VIEW_ID takes that id, Table becomes
    // "Search", and the record form shows with the hit loaded.
    Form7->Button3Click();
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(VIEW_ID, second);
    EXPECT_EQ(Table.ToUtf8(), "Search");
    EXPECT_TRUE(Form8->isVisible());
    EXPECT_EQ(Form8->ValueListEditor1->Value(1).ToUtf8(), "Шаговый фильм 2");
    EXPECT_EQ(text(Form7->StatusPanels[0]), "Запись: 2");

    // Stepping back again opens the first hit.
    Form7->Button1Click();
    EXPECT_EQ(VIEW_ID, first);

    grid().SetRow(3);
    server().clearRequests();
    Form7->Button3Click();  // on the last row: nothing
    EXPECT_EQ(grid().Row(), 3);
    EXPECT_TRUE(requestsTo("view.php").empty());
}

TEST_F(SearchForm, OpeningAnEmptyRowOpensNothing)
{
    // An empty result leaves one empty row, and double-clicking it opens nothing.
    search("OK");
    grid().OnDblClick();
    EXPECT_EQ(VIEW_ID, 0);
    EXPECT_FALSE(Form8->isVisible());
    EXPECT_TRUE(requestsTo("view.php").empty());
}

TEST_F(SearchForm, OpeningAHitWithTheRecordFormHiddenLoadsItTwiceAndThePictureOnce)
{
    const int id = addFilm("Двойная загрузка");
    searchOwnFilms("Двойная загрузка");
    grid().SetRow(1);
    // Button2 opens the current hit. With the record form hidden, two view.php requests go out,
    // the second carrying the hit's id, and the picture is fetched once.
    Form7->Button2Click();
    waitForPicture();
    EXPECT_EQ(VIEW_ID, id);
    const auto views = requestsTo("view.php");
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(fieldsOf(views[1])["id"], std::to_string(id));
    EXPECT_EQ(requestsTo("get_image.php").size(), 1u);
    EXPECT_FALSE(Form8->Picture().isNull());
}

TEST_F(SearchForm, WithTheServerFailingTheHiddenRecordFormReportsBothLoads)
{
    addFilm("Недоступный");
    searchOwnFilms("Недоступный");
    // Every view.php request fails, and each of the two loads shows its own message.
    server().script("view.php", ts::HttpReply::Text("", 500));
    grid().SetRow(1);
    Form7->Button2Click();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{ServerUnavailable, ServerUnavailable}));
}

// A double-click opens the current row wherever it lands: on the title row, or on the blank part of the grid
// below the last row.
TEST_F(SearchForm, DoubleClickOutsideTheCellsOpensTheCurrentRow)
{
    addFilm("Вне ячеек 1");
    const int second = addFilm("Вне ячеек 2");
    searchOwnFilms("Вне ячеек");
    Form7->show();
    QWidget* blank = grid().viewport();
    // The point is 5 pixels above the bottom of the cell area, below the last of the two rows; the
    // assertion makes sure no cell is there.
    const QPoint below(60, blank->height() - 5);
    ASSERT_FALSE(grid().indexAt(below).isValid());
    QWidget* title = grid().horizontalHeader()->viewport();
    // Each target starts with the record form hidden, VIEW_ID at -1 and row 2 current, so the
    // checks show that row 2's hit was opened.
    for (auto [target, at] : {std::pair{title, QPoint(100, 5)}, std::pair{blank, below}}) {
        Form8->hide();
        VIEW_ID = -1;
        grid().SetRow(2);
        sendDoubleClick(*target, at);
        EXPECT_EQ(VIEW_ID, second) << (target == title ? "title row" : "below the rows");
        EXPECT_TRUE(Form8->isVisible());
    }
}

TEST_F(SearchForm, ClickingACellShowsItsTextInPanelTwoOnly)
{
    search("OK\n5\tДлинное название фильма\tРежиссёр");
    // Marks put on panels 0 and 1 show that choosing a cell leaves them alone.
    Form7->StatusPanels[0]->setText("zero");
    Form7->StatusPanels[1]->setText("one");
    // Model row 0 is the first hit; column 2 holds the title and column 3 the producer.
    grid().setCurrentCell(0, 2);
    EXPECT_EQ(text(Form7->StatusPanels[2]), "Длинное название фильма");
    grid().setCurrentCell(0, 3);
    EXPECT_EQ(text(Form7->StatusPanels[2]), "Режиссёр");
    EXPECT_EQ(text(Form7->StatusPanels[0]), "zero");
    EXPECT_EQ(text(Form7->StatusPanels[1]), "one");
}

// The number and id columns are fixed: panel 2 shows a cell of the current row's data columns, never "№" or
// an id, whatever is clicked or pressed.
TEST_F(SearchForm, FixedColumnsNeverBecomeCurrent)
{
    search("OK\n7\ta\n8\tb\n9\tc");
    Form7->show();
    grid().SetRow(2);
    // After SetRow the current column is 2, the first data column.
    EXPECT_EQ(grid().currentColumn(), 2);
    EXPECT_EQ(text(Form7->StatusPanels[2]), "b");

    QWidget& cells = *grid().viewport();
    // Clicking the number or id column of model row 2, which is the grid's row 3, changes neither
    // the row nor the column.
    for (const int col : {0, 1}) {
        sendClick(cells, grid().visualRect(grid().model()->index(2, col)).topLeft());
        EXPECT_EQ(grid().Row(), 2) << "column " << col;
        EXPECT_EQ(grid().currentColumn(), 2) << "column " << col;
        EXPECT_EQ(text(Form7->StatusPanels[2]), "b") << "column " << col;
    }

    // From column 3, Home and two Left presses each stop at column 2 and never reach the fixed
    // columns.
    sendClick(cells, grid().visualRect(grid().model()->index(0, 3)).center());
    ASSERT_EQ(grid().currentColumn(), 3);
    for (const int key : {Qt::Key_Home, Qt::Key_Left, Qt::Key_Left}) {
        sendKey(grid(), key);
        EXPECT_EQ(grid().currentColumn(), 2) << key;
        EXPECT_EQ(text(Form7->StatusPanels[2]), "a") << key;
    }
}

}  // namespace
