#include "tests/client_add/AddVideoFixture.h"

#include <algorithm>

#include <QTimer>

#include "client/AnalyzeVideo.h"
#include "client/ClientForms.h"
#include "client/ClientState.h"
#include "client/Unit3.h"
#include "client/ValueListEditor.h"
#include "tests/clientkit/LoopbackServer.h"

using namespace tarvello::testserver;

namespace {

// The loopback server of this program, with the test account: made on first use, so that a client process started
// from this program makes none, and stopped once every test has run, every connection thread joined.
class CatalogueEnvironment : public ::testing::Environment {
public:
    CatalogueServer& Server()
    {
        if (!server_) {
            server_ = std::make_unique<CatalogueServer>();
            server_->start();
            server_->addAccount(TestUser, TestPassword);
        }
        return *server_;
    }
    void TearDown() override { server_.reset(); }

private:
    std::unique_ptr<CatalogueServer> server_;
};

auto* const environment =
    static_cast<CatalogueEnvironment*>(::testing::AddGlobalTestEnvironment(new CatalogueEnvironment));

}  // namespace

CatalogueServer& catalogue()
{
    return environment->Server();
}

void fillRequiredFields()
{
    TValueListEditor& e = *Form3->ValueListEditor1;
    e.SetValue(1, "Тестовый фильм");
    e.SetValue(3, "Россия");
    e.SetValue(4, "драма");
    e.SetValue(6, "Описание фильма");
    e.SetValue(17, "2001");
}

namespace {

void createWindowsOnce()
{
    if (Form1)
        return;
    useLoopbackServer(catalogue(), std::chrono::milliseconds(5000), std::chrono::milliseconds(5000));
    CreateForms();
    UserName = UnicodeString(TestUser);
    Password = UnicodeString(TestPassword);
    Form3->Timer1->stop();
}

}  // namespace

void AddVideo::SetUp()
{
    createWindowsOnce();
    UserName = UnicodeString(TestUser);
    Password = UnicodeString(TestPassword);
    freshPlace();
    resetClientWindows();
    catalogue().clearRequests();
    Form3->show();
}

void AddVideo::TearDown()
{
    waitForAnalysis();
    resetClientWindows();
    catalogue().unscript("check.php");
    catalogue().unscript("add.php");
    place.reset();
}

void AddVideo::freshPlace()
{
    place = std::make_unique<WorkPlace>();
    place->link("Quillsum", QUILLSUM_PATH);
}

void AddVideo::open(const std::string& path)
{
    Form3->OpenDialog1 = [path] { return UnicodeString(path); };
    Form3->N3Click();
}

bool AddVideo::waitForAnalysis()
{
    // Waiting once it has ended also tells ThreadSanitizer that it has, before the test looks at what it left.
    return waitUntil([] { return !Analyzer || Analyzer->isFinished() || !Analyzer->isRunning(); }) &&
           (!Analyzer || Analyzer->WaitUntilEnded());
}

bool AddVideo::hasMessage(const std::string& text) const
{
    return std::find(dialogs.messages.begin(), dialogs.messages.end(), text) != dialogs.messages.end();
}

std::vector<HttpRequest> AddVideo::requestsTo(const std::string& script) const
{
    return scriptRequests(catalogue(), script);
}

std::string AddVideo::someFile(const std::string& name, const std::string& bytes)
{
    const auto path = place->root() / name;
    place->write(path, bytes);
    return path.string();
}
