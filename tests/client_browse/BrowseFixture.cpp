/*
 * Shares one loopback catalogue server across the whole test program. A global gtest environment
 * starts it, points the client at it and creates the forms once under a start-up account. Each
 * test then gets a new account, drops the replies earlier tests scripted, resets the windows and
 * clears the request log, so the records and requests it sees are its own. Helpers add records
 * with default fields, pick out the form fields of logged requests and check how the picture
 * window handles a refused picture.
 */
#include "tests/client_browse/BrowseFixture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include "client/ClientForms.h"
#include "client/ClientState.h"
#include "client/StringGrid.h"
#include "client/Unit1.h"
#include "client/Unit8.h"
#include "client/ValueListEditor.h"
#include "tests/clientkit/LoopbackServer.h"

namespace {

ts::CatalogueServer* theServer = nullptr;

class BrowseEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        theServer = new ts::CatalogueServer;
        theServer->start();
        useLoopbackServer(*theServer, std::chrono::milliseconds(3000), std::chrono::milliseconds(3000));
        theServer->addAccount("startup@tarvello.example", "secret");
        UserName = "startup@tarvello.example";
        Password = "secret";
        DialogRecorder startupDialogs;
        CreateForms();
        fireStartupTimers();  // as a second in: the list of the start-up account, once
    }
    void TearDown() override
    {
        delete theServer;
        theServer = nullptr;
    }
};

// Registered while statics are initialised, before any test runs; gtest owns the environment from
// here on.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new BrowseEnvironment);

int accountCounter = 0;

}  // namespace

ts::CatalogueServer& server()
{
    return *theServer;
}

void BrowseTest::SetUp()
{
    // The counter makes each account new (user1@, user2@ and so on), so no test sees records from
    // another.
    account = "user" + std::to_string(++accountCounter) + "@tarvello.example";
    server().addAccount(account, "secret");
    UserName = UnicodeString(account);
    Password = "secret";
    // Scripted replies persist on the shared server, so each test drops them and starts from the
    // server's default behaviour.
    for (const char* script : {"list.php", "delete.php", "find.php", "view.php", "get_image.php", "update.php"})
        server().unscript(script);
    resetClientWindows();
    // Cleared after the reset, so any requests made while resetting are not counted.
    server().clearRequests();
}

void BrowseTest::TearDown()
{
    resetClientWindows();
}

int BrowseTest::addFilm(const std::string& title, const std::map<std::string, std::string>& fields)
{
    ts::Record record;
    record.owner = account;
    record.fields = {{"title", title},          {"country", "СССР"}, {"genre", "детский"}, {"description", "О фильме"},
                     {"creation_year", "1975"}, {"width", "1920"},   {"height", "1080"},   {"size", "1000"},
                     {"frames", "250"},         {"fps", "25"},       {"duration", "10"},   {"md5", "abc"}};
    // The given fields replace the defaults by key or add new ones.
    for (const auto& [key, value] : fields)
        record.fields[key] = value;
    record.files["table"] = {"table.jpg", jpegBytes(40, 30)};
    return server().addRecord(record);
}

std::vector<ts::HttpRequest> BrowseTest::requestsTo(const std::string& script) const
{
    return scriptRequests(server(), script);
}

std::map<std::string, std::string> BrowseTest::fieldsOf(const ts::HttpRequest& request)
{
    std::map<std::string, std::string> fields;
    for (const ts::FormPart& part : partsOf(request))
        fields[part.name] = part.text();
    return fields;
}

std::vector<std::string> BrowseTest::deletedIds() const
{
    std::vector<std::string> ids;
    for (const ts::HttpRequest& request : requestsTo("delete.php"))
        ids.push_back(fieldsOf(request)["id"]);
    return ids;
}

void BrowseTest::loadMainList()
{
    Form1->BitBtn1Click();
}

void BrowseTest::waitForPicture()
{
    // Loading counts as finished once Form8's Timer1 stops. The ASSERT ends only this helper, not
    // the test.
    ASSERT_TRUE(waitUntil([] { return !Form8->Timer1->isActive(); }));
}

void BrowseTest::expectPictureRefused(const ts::HttpReply& reply)
{
    dialogs.messages.clear();
    server().script("get_image.php", reply);
    // VIEW_ID is set before FormShow so the window loads this record.
    VIEW_ID = addFilm("Без картинки");
    Form8->FormShow();
    waitForPicture();
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Изображение не загружено\n Попробуйте повторить запрос чуть позже!"});
    EXPECT_TRUE(Form8->Picture().isNull());
    EXPECT_TRUE(Form8->Image1->pixmap().isNull());
    EXPECT_EQ(Form8->ValueListEditor1->Value(1).ToUtf8(), "Без картинки");
}

std::string text(const QLabel* label)
{
    return label->text().toStdString();
}

std::string cell(const TStringGrid& grid, int col, int row)
{
    return grid.Cells(col, row).ToUtf8();
}

std::string pictureBytes(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // QImage::save writes in the given format, such as "PNG"; if it fails, the bytes stay empty.
    image.save(&buffer, format);
    return bytes.toStdString();
}
