// Saving a new record: the file and picture checks, the required fields, the year range and the replies.

#include <filesystem>

#include <QPushButton>

#include "client/ClientState.h"
#include "client/Unit3.h"
#include "client/ValueListEditor.h"
#include "tests/client_add/AddVideoFixture.h"
#include "tests/server/FormData.h"

namespace fs = std::filesystem;
using namespace tarvello::testserver;

namespace {

// The work folder as a finished analysis leaves it, with the fields filled and save enabled.
class Save : public AddVideo {
protected:
    void SetUp() override
    {
        AddVideo::SetUp();
        // The four analysis outputs the save looks for, each holding its own name so their
        // contents differ.
        for (const char* name :
             {WorkFileName::RgbData, WorkFileName::Hashes, WorkFileName::TableView, WorkFileName::Info})
            place->write(place->temp() / name, std::string("bytes of ") + name);
        // Ten screenshots named by seconds and frame at 25 a second: i = 3 gives "3.00_75". With
        // the table picture they make the eleven pictures the save counts.
        for (int i = 0; i < 10; ++i)
            place->write(place->temp() / screenshotName(std::to_string(i) + ".00_" + std::to_string(i * 25)), "shot");
        fillRequiredFields();
        // Enabled as a finished analysis leaves it, so the tests can see failed file and picture
        // checks switch it off.
        Form3->BitBtn1->setEnabled(true);
        // The catalogue would refuse the same empty measurements twice; these tests are about the client's side.
        catalogue().script("add.php", HttpReply::Text("OK"));
    }

    // Presses save; returns its messages.
    std::vector<std::string> save()
    {
        // Cleared first so the result holds only this press's messages.
        dialogs.messages.clear();
        Form3->BitBtn1Click();
        return dialogs.messages;
    }
};

using Messages = std::vector<std::string>;

}  // namespace

TEST_F(Save, MissingAnalysisFilesDisableSaving)
{
    // Two files are gone, but only the first, data.rgb, is reported. The checks stop at the first
    // missing file, in the order data.rgb, hashes.dat, table.jpg.
    fs::remove(place->temp() / WorkFileName::RgbData);
    fs::remove(place->temp() / WorkFileName::TableView);
    EXPECT_EQ(save(), Messages{"Не найден файл [data.rgb]"});
    EXPECT_FALSE(Form3->BitBtn1->isEnabled());

    place->write(place->temp() / WorkFileName::RgbData, "x");
    fs::remove(place->temp() / WorkFileName::Hashes);
    // The button is disabled now, but save() calls the click handler directly, so the checks still
    // run.
    EXPECT_EQ(save(), Messages{"Не найден файл [hashes.dat]"});
    place->write(place->temp() / WorkFileName::Hashes, "x");
    EXPECT_EQ(save(), Messages{"Не найден файл [table.jpg]"});
    EXPECT_TRUE(requestsTo("add.php").empty());
}

TEST_F(Save, ExactlyElevenPicturesAreNeeded)
{
    // A twelfth picture fails the count just as a missing one does, so the number must be exact,
    // and the .png is counted along with the .jpg files.
    place->write(place->temp() / "extra.png", "x");
    EXPECT_EQ(save(), Messages{"Не найдены скриншоты из видео"});
    EXPECT_FALSE(Form3->BitBtn1->isEnabled());

    fs::remove(place->temp() / "extra.png");
    fs::remove(place->temp() / screenshotName("0.00_0"));
    // Re-enabled because the previous failure switched the button off.
    Form3->BitBtn1->setEnabled(true);
    EXPECT_EQ(save(), Messages{"Не найдены скриншоты из видео"});
    EXPECT_FALSE(Form3->BitBtn1->isEnabled());
    EXPECT_TRUE(requestsTo("add.php").empty());
}

TEST_F(Save, RequiredFieldsAreCheckedInOrder)
{
    TValueListEditor& e = *Form3->ValueListEditor1;
    const std::pair<int, const char*> checks[] = {
        {1, "Укажите название"},
        {3, "Укажите страну"},
        {4, "Укажите один или несколько жанров через запятую"},
        {6, "Заполните описание"},
        {17, "Заполните год выпуска"},
    };
    // All five are emptied first, so each press reports only the first empty one, in row order 1,
    // 3, 4, 6, 17.
    for (const auto& [row, message] : checks)
        e.SetValue(row, "");
    for (const auto& [row, message] : checks) {
        EXPECT_EQ(save(), Messages{message});
        // Unlike a missing file, an empty field leaves saving enabled.
        EXPECT_TRUE(Form3->BitBtn1->isEnabled());
        // Row 17 takes a year inside 1900 to 2100, or the next press would stop on the year
        // instead.
        e.SetValue(row, row == 17 ? "2000" : "filled");
    }
    EXPECT_EQ(save(), Messages{"Данные сохранены!"});
}

TEST_F(Save, TheYearMustLieBetween1900And2100)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1899", "Исправьте год выпуска"}, {"1900", "Данные сохранены!"},    {"2100", "Данные сохранены!"},
        {"2101", "Исправьте год выпуска"}, {"год", "Исправьте год выпуска"}, {"19O0", "Исправьте год выпуска"},
        {"", "Заполните год выпуска"},
    };
    for (const auto& [year, message] : cases) {
        SCOPED_TRACE(year);
        Form3->ValueListEditor1->SetValue(17, year);
        EXPECT_EQ(save(), Messages{message});
        EXPECT_TRUE(Form3->BitBtn1->isEnabled());
    }
    // Only the bounds 1900 and 2100 pass, so the range is inclusive and each passing year sends
    // one request.
    EXPECT_EQ(requestsTo("add.php").size(), 2u);
}

TEST_F(Save, RepliesAndTheirMessages)
{
    const struct {
        HttpReply reply;
        Messages messages;
    } cases[] = {
        {HttpReply::Text("OK"), {"Данные сохранены!"}},
        {HttpReply::Text("Wrong password"), {"Неверный пароль!"}},
        {HttpReply::Text("User not found"), {"Пользователь не найден!"}},
        {HttpReply::Text("User blocked"), {"Пользователь заблокирован!"}},
        {HttpReply::Text("Duplicate 17"), {"Такой файл уже проиндексирован!"}},
        {HttpReply::Text("Duplicate "), {"Такой файл уже проиндексирован!"}},
        {HttpReply::Text("Duplicate"), {}},
        {HttpReply::Text("OK\r\n"), {}},
        {HttpReply::Text("OK", 404), {"Сервер недоступен!\n Попробуйте повторить запрос чуть позже!"}},
    };
    // "Duplicate" followed by a blank, with or without an id, is the duplicate reply. A bare
    // "Duplicate" and "OK" with CR LF show nothing. A 404 shows the unavailable-server message
    // despite its body "OK".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        catalogue().script("add.php", c.reply);
        EXPECT_EQ(save(), c.messages);
        EXPECT_TRUE(Form3->BitBtn1->isEnabled());
    }
    // Every case, whatever its reply, sends exactly one request.
    EXPECT_EQ(requestsTo("add.php").size(), std::size(cases));
}

TEST_F(Save, AnUnreachableServerIsReported)
{
    const UnicodeString saved = Work_URL;
    // The connection to port 1 on the loopback address is expected to fail. The URL is restored
    // afterwards for later tests.
    Work_URL = "https://127.0.0.1:1/desk/v3/";
    EXPECT_EQ(save(), Messages{"Сервер недоступен!\n Попробуйте повторить запрос чуть позже!"});
    Work_URL = saved;
    EXPECT_TRUE(Form3->BitBtn1->isEnabled());
}
