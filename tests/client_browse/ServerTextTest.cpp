// Server text is shown as text: a value that looks like markup shows as itself in the status panels of the record
// form and of the search form, and nothing that it names is read.

#include <sys/inotify.h>
#include <unistd.h>

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "client/ClientState.h"
#include "client/StringGrid.h"
#include "client/Unit7.h"
#include "client/Unit8.h"
#include "tests/client_browse/BrowseFixture.h"

namespace {

// Whether a file has been opened since the watch began.
class OpenWatch {
public:
    explicit OpenWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS), 0) << path;
    }
    ~OpenWatch() { close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool opened() const
    {
        char events[4096];
        return read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
};

class ServerText : public BrowseTest {
protected:
    void SetUp() override
    {
        BrowseTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        picture_ = folder_.filePath("local.png").toStdString();
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QString::fromStdString(picture_)));
    }

    // Values that a text label would take for markup: a picture of this machine's, a heading, bold type.
    std::vector<std::string> markup() const
    {
        return {"<img src=\"" + picture_ + "\">", "<h1>W</h1>", "<b>жирный</b> <i>текст</i>"};
    }

    // Lays out and draws `window`, as showing it on the screen does.
    static void draw(QWidget& window)
    {
        window.show();
        window.grab();
    }

    std::string picture_;

private:
    QTemporaryDir folder_;
};

TEST_F(ServerText, TheRecordFormsPanelsShowMarkupAsItIs)
{
    const OpenWatch watch(picture_);
    for (const std::string& value : markup()) {
        SCOPED_TRACE(value);
        std::string reply = "OK\n42\nНазвание";
        for (int row = 2; row <= 17; ++row)
            reply += "\nvalue";
        reply += "\n" + value + "\n1080\n1000\n250\n25\n10\n" + value;
        server().script("view.php", ts::HttpReply::Text(reply));
        VIEW_ID = 42;
        Form8->FormShow();
        draw(*Form8);
        EXPECT_EQ(text(Form8->StatusPanels[0]), value + "x1080@25");
        EXPECT_EQ(text(Form8->StatusPanels[4]), "MD5: " + value);
    }
    EXPECT_FALSE(watch.opened());
}

// The search form's third panel shows the current cell, whether a click or "Назад" and "Далее" made it current.
TEST_F(ServerText, TheSearchFormsPanelShowsMarkupAsItIs)
{
    const std::vector<std::string> titles = markup();
    std::string reply = "OK";
    for (size_t i = 0; i < titles.size(); ++i)
        reply += "\n" + std::to_string(900001 + i) + "\t" + titles[i];
    server().script("find.php", ts::HttpReply::Text(reply));
    Form7->BitBtn1Click();
    ASSERT_EQ(Form7->StringGrid1->RowCount(), 4);

    const OpenWatch watch(picture_);
    Form7->StringGrid1->setCurrentCell(0, 2);
    draw(*Form7);
    EXPECT_EQ(text(Form7->StatusPanels[2]), titles[0]);
    const struct {
        const char* button;
        void (TForm7::*press)();
        size_t row;
    } steps[] = {
        {"Далее", &TForm7::Button3Click, 1}, {"Далее", &TForm7::Button3Click, 2}, {"Назад", &TForm7::Button1Click, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " to " + titles[step.row]);
        (Form7->*step.press)();
        draw(*Form7);
        EXPECT_EQ(text(Form7->StatusPanels[2]), titles[step.row]);
    }
    EXPECT_FALSE(watch.opened());
}

}  // namespace
