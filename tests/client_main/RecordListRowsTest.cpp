// The record list's rows are the reply's lines, whatever they are: cut by CR LF, a lone CR or a lone LF, empty,
// long among short ones, and as many as the reply holds.

#include <QLabel>

#include "client/StringGrid.h"
#include "client/Unit1.h"
#include "platform/StringList.h"
#include "tests/client_main/ClientWindows.h"
#include "utils/Formatting.h"

using tarvello::testserver::HttpReply;

namespace {

class RecordListRows : public ClientWindowTest {
protected:
    TStringGrid& grid() { return *Form1->StringGrid1; }
    std::string cell(int col, int row) { return grid().Cells(col, row).ToUtf8(); }
    void refreshWith(const std::string& reply)
    {
        catalogue().script("list.php", HttpReply::Text(reply));
        Form1->BitBtn1Click();
    }
};

TEST_F(RecordListRows, EveryLineIsARowWhateverItsBreakAndLength)
{
    const char* const breaks[] = {"\n", "\r\n", "\r"};
    struct Line {
        std::string id;
        std::string title;
    };
    std::vector<Line> lines;
    std::string reply = "OK";
    for (int i = 0; i < 3000; ++i) {
        // Now and then a line longer than a cell shows, once several in a row.
        const bool longLine = i % 97 == 5 || (i >= 2000 && i < 2003);
        const std::string title = longLine ? std::string(5000 + i, 'L') : "Фильм " + std::to_string(i);
        lines.push_back({std::to_string(50000 + i), title});
        reply += breaks[i % 3] + lines.back().id + "\t" + lines.back().title + "\tРежиссёр";
    }
    refreshWith(reply);

    ASSERT_EQ(grid().RowCount(), 3001);
    for (int row = 1; row <= 3000; ++row) {
        const Line& line = lines[size_t(row) - 1];
        ASSERT_EQ(cell(0, row), std::to_string(row));
        ASSERT_EQ(cell(1, row), line.id) << "row " << row;
        ASSERT_EQ(cell(2, row), line.title) << "row " << row;
        ASSERT_EQ(cell(3, row), "Режиссёр") << "row " << row;
    }
    for (const int row : {1, 64, 65, 103, 2001, 2003, 3000})
        EXPECT_EQ(grid().RowHoldingId(std::stoi(lines[size_t(row) - 1].id)), row);
    EXPECT_EQ(grid().RowHoldingId(49999), 0);
    EXPECT_EQ(Form1->StatusPanels[1]->text().toStdString(), "Всего записей: 3000");
}

// An empty line is a row of its own, numbered, its fields empty (its duration 0); a break at the very end adds
// none.
TEST_F(RecordListRows, EmptyLinesAreEmptyRows)
{
    std::string million = "OK";
    for (int i = 0; i < 1'000'000; ++i)
        million += "\r\n";
    const std::string replies[] = {"OK\n\n", "OK\r\r\n\n", "OK\n\r\n\r\r", "OK\n\nlast", million};
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply.substr(0, 12));
        TStringList lines;
        lines.SetText(UnicodeString(reply));
        const int rows = lines.Count();
        refreshWith(reply);
        ASSERT_EQ(grid().RowCount(), rows);
        for (const int row : {1, rows / 2, rows - 2}) {
            if (row < 1)
                continue;
            EXPECT_EQ(cell(0, row), std::to_string(row));
            for (int col = 1; col < 9; ++col) {
                const std::string expected = col == 6 ? GetTimeForMovieRus(0).ToUtf8() : "";
                EXPECT_EQ(cell(col, row), expected) << "row " << row << " column " << col;
            }
        }
        EXPECT_EQ(cell(0, rows - 1), std::to_string(rows - 1));
        EXPECT_EQ(cell(1, rows - 1), lines.Get(rows - 1).ToUtf8());
        EXPECT_EQ(Form1->StatusPanels[1]->text().toStdString(), "Всего записей: " + std::to_string(rows - 1));
    }
}

}  // namespace
