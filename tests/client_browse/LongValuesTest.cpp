// No value's length can freeze a window or push it off the screen: grid cells and status panels show the first
// 1 000 characters of a value, the panels keep their widths, the record form's memo answers whatever it shows,
// and the value itself stays whole for what the window does with it.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>

#include "client/ClientState.h"
#include "client/StringGrid.h"
#include "client/Unit1.h"
#include "client/Unit7.h"
#include "client/Unit8.h"
#include "client/ValueListEditor.h"
#include "tests/client_browse/BrowseFixture.h"

namespace {

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string shown(const QVariant& data)
{
    return data.toString().toStdString();
}

struct LongValue {
    const char* name;
    std::string field;  // as a record line carries it
    std::string value;  // the value it stands for
    std::string shown;  // the first 1 000 characters of the value
};

const LongValue longValues[] = {
    {"3 000 letters", repeated("а", 1500) + repeated("b", 1500), repeated("а", 1500) + repeated("b", 1500),
     repeated("а", 1000)},
    {"1 500 escapes", repeated("\\n", 1500), repeated(" ", 1500), repeated(" ", 1000)},
    {"a character of two halves across the cut", "x" + repeated("😀", 600), "x" + repeated("😀", 600),
     "x" + repeated("😀", 499)},
};

using LongValues = BrowseTest;

TEST_F(LongValues, CellsAndPanelsShowTheirFirstThousandCharacters)
{
    for (const LongValue& c : longValues) {
        SCOPED_TRACE(c.name);
        const ts::HttpReply records = ts::HttpReply::Text("OK\n7\t" + c.field + "\tРежиссёр");
        server().script("list.php", records);
        loadMainList();
        server().script("find.php", records);
        Form7->BitBtn1Click();
        for (TStringGrid* grid : {Form1->StringGrid1, Form7->StringGrid1}) {
            EXPECT_EQ(shown(grid->model()->index(0, 2).data()), c.shown);
            EXPECT_EQ(cell(*grid, 2, 1), c.value);
            EXPECT_EQ(cell(*grid, 3, 1), "Режиссёр");
        }
        Form7->StringGrid1->setCurrentCell(0, 2);
        Form7->StringGrid1->SetRow(1);
        EXPECT_EQ(text(Form7->StatusPanels[2]), c.shown);

        std::string view = "OK\n42\n" + c.value;
        for (int row = 2; row <= 17; ++row)
            view += "\nvalue";
        server().script("view.php", ts::HttpReply::Text(view + "\n" + c.value + "\n1080\n1000\n250\n25\n10\nabc"));
        VIEW_ID = 42;
        Form8->FormShow();
        EXPECT_EQ(shown(Form8->ValueListEditor1->model()->index(0, 1).data()), c.shown);
        EXPECT_EQ(Form8->ValueListEditor1->Value(1).ToUtf8(), c.value);
        EXPECT_EQ(text(Form8->StatusPanels[0]), c.shown);
    }
}

// A clicked value of any length leaves the search form as wide as it was, and its panels as designed.
TEST_F(LongValues, TheSearchFormKeepsItsWidth)
{
    Form7->show();
    const int width = Form7->width();
    for (const int length : {300, 20000}) {
        SCOPED_TRACE(length);
        server().script("find.php", ts::HttpReply::Text("OK\n7\t" + std::string(length, 'W')));
        Form7->BitBtn1Click();
        Form7->StringGrid1->setCurrentCell(0, 2);
        QApplication::processEvents();
        EXPECT_EQ(Form7->width(), width);
        EXPECT_EQ(Form7->StatusPanels[0]->width(), 150);
        EXPECT_EQ(Form7->StatusPanels[1]->width(), 200);
    }
}

class LongDescription : public BrowseTest {
protected:
    // Opens a record whose description is `description`, then double-clicks that row, as a user who copies it
    // does, and clicks the title row.
    int openAndCopy(const std::string& description)
    {
        const int id = addFilm("Длинное описание", {{"description", description}});
        VIEW_ID = id;
        Form8->show();
        TValueListEditor& editor = *Form8->ValueListEditor1;
        editor.SetRow(1);  // the click below moves the current row, which puts its value into the memo
        const QRect row = editor.visualRect(editor.model()->index(5, 1));
        sendDoubleClick(*editor.viewport(), row.center());
        editor.SetRow(1);
        return id;
    }
};

// The value goes back to the server as it came, the double-click's copy holds it whole, and an editor that opens
// on the row cuts nothing.
TEST_F(LongDescription, ItGoesBackWholeThroughSave)
{
    const std::string description = repeated("Описание фильма, 😀 long words ", 4000);
    const int id = openAndCopy(description);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), description);
    Form8->BitBtn6Click();
    const auto updates = requestsTo("update.php");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(fieldsOf(updates[0])["description"], description);
    EXPECT_EQ(server().record(id)->fields.at("description"), description);
}

// The memo lays out a value without a place to wrap in a time that grows with the square of its length; the form
// answers again at once all the same. (The deadline only tells a form that answers from one that hangs.)
TEST_F(LongDescription, AnUnbrokenValueLeavesTheFormAnswering)
{
    const std::string description(2'000'000, 'd');
    QElapsedTimer clock;
    clock.start();
    openAndCopy(description);
    Form8->ValueListEditor1->SetRow(6);
    Form8->grab();
    EXPECT_LT(clock.elapsed(), 20'000);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), description);
}

}  // namespace
