/*
 * Shared client state for the window tests. catalogue() starts one loopback server on first use.
 * The first ClientWindowTest::SetUp points the client at it and creates the windows once, letting
 * their start-up timers fire under a dialog recorder of their own. Each SetUp then registers a
 * fresh account, makes a temporary folder the CurPath and clears the server's request log.
 * TearDown drops the scripted replies for list.php and delete.php and resets the windows, so no
 * test sees another's state.
 */
#include "tests/client_main/ClientWindows.h"

#include <fstream>
#include <iterator>

#include <QTimer>

#include "client/ClientForms.h"
#include "client/QtText.h"
#include "client/Unit1.h"
#include "tests/clientkit/LoopbackServer.h"

using tarvello::testserver::CatalogueServer;
using tarvello::testserver::HttpRequest;

namespace {

void createWindows()
{
    useLoopbackServer(catalogue(), std::chrono::milliseconds(3000), std::chrono::milliseconds(1000));

    DialogRecorder startup;  // whatever the windows' own start-up timers ask is answered here, not in a test
    CreateForms();
    // The main window's start-up is tested by restarting its timer; the other windows' timers run out here.
    Form1->Timer1->stop();
    fireStartupTimers();
}

}  // namespace

CatalogueServer& catalogue()
{
    // A function-local static starts the server on the first call only; every later call returns
    // the same one.
    static CatalogueServer* server = [] {
        auto* s = new CatalogueServer;
        s->start();
        return s;
    }();
    return *server;
}

std::vector<HttpRequest> requestsTo(const std::string& script)
{
    return scriptRequests(catalogue(), script);
}

std::string partData(const HttpRequest& request, const std::string& name)
{
    // The first part with that name wins; a part that is there but empty also gives "", as an
    // absent one does.
    for (const tarvello::testserver::FormPart& part : partsOf(request))
        if (part.name == name)
            return part.rawData;
    return "";
}

void ClientWindowTest::SetUp()
{
    static bool created = false;
    if (!created) {
        createWindows();
        created = true;
    }
    static int accounts = 0;
    // The counter keeps each test's email distinct within the run, so addAccount always gets a new
    // account.
    email = "reader" + std::to_string(++accounts) + "@tarvello.example";
    catalogue().addAccount(email, password);
    catalogue().clearRequests();
    ASSERT_TRUE(folder.isValid());
    CurPath = ustr(folder.path());
    UserName = UnicodeString(email);
    Password = UnicodeString(password);
}

void ClientWindowTest::TearDown()
{
    for (const char* script : {"list.php", "delete.php"})
        catalogue().unscript(script);
    resetClientWindows();
}

void ClientWindowTest::writeSettings(const std::string& bytes) const
{
    std::ofstream(folder.filePath("TarvelloDesk.ini").toStdString(), std::ios::binary) << bytes;
}

std::string ClientWindowTest::readSettings() const
{
    std::ifstream in(folder.filePath("TarvelloDesk.ini").toStdString(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
