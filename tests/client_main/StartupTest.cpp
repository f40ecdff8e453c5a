/*
 * Runs the main window's start-up by hand, reading the settings file and then starting Timer1, and
 * waits for the timer to stop as the sign that its tick has run. Each test prepares the file or a
 * script for the modal settings dialog, then checks the messages shown, the account globals and
 * the list.php requests the catalogue server received. A separate test checks that TrySetStyle
 * applies a known style sheet and reports an unknown name.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "client/StringGrid.h"
#include "client/Style.h"
#include "client/Unit1.h"
#include "client/Unit2.h"
#include "tests/client_main/ClientWindows.h"

using tarvello::testserver::Record;

namespace {

// This prompt appears when the tick finds no complete account, before the settings dialog opens.
const std::string Prompt = "Для сохранения данных необходимы учётные данные";

class StartupTest : public ClientWindowTest {
protected:
    // The main window's start-up as it runs one second after creation: the settings file, then the timer.
    void startUp()
    {
        // Clearing the globals first keeps an account left by an earlier test from standing in for
        // the file's.
        UserName = UnicodeString();
        Password = UnicodeString();
        Form1->ReadINIExecute();
        Form1->Timer1->start();
    }
};

TEST_F(StartupTest, WithoutASettingsFileItPromptsAndLoadsNothingWhenCancelled)
{
    startUp();
    // The timer stops once its tick has run, so this waits for the whole start-up rather than for
    // a fixed time.
    ASSERT_TRUE(waitUntil([&] { return !Form1->Timer1->isActive(); }));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{Prompt});
    EXPECT_EQ(dialogs.modalTitles, std::vector<std::string>{"Настройки подключения"});
    EXPECT_TRUE(UserName.IsEmpty());
    EXPECT_TRUE(Password.IsEmpty());
    EXPECT_TRUE(catalogue().requests().empty());
}

TEST_F(StartupTest, AnAccountSavedInThePromptIsStoredAndItsListLoaded)
{
    // Runs in place of the modal loop: it fills and saves the dialog, and the returned result
    // tells the tick that the save was accepted.
    dialogs.onModal = [this](QDialog& dialog) {
        Form2->show();  // as ShowModal shows it: the stored (empty) account fills the fields
        Form2->Edit1->setText(QString::fromStdString(email));
        Form2->Edit2->setText(QString::fromStdString(password));
        Form2->BitBtn1->click();
        return dialog.result();
    };
    startUp();
    ASSERT_TRUE(waitUntil([&] { return !Form1->Timer1->isActive(); }));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{Prompt});
    EXPECT_EQ(readSettings(), "[Account]\nUserName=" + email + "\nPassword=" + password + "\n");
    const auto requests = requestsTo("list.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(partData(requests[0], "user"), email);
    EXPECT_EQ(partData(requests[0], "password"), password);
}

TEST_F(StartupTest, AnEmailWithoutPasswordPromptsThenRequestsTheListAllTheSame)
{
    // Only the e-mail is stored, so the prompt appears, yet the list is still requested with an
    // empty password and the refusal shows as a second message.
    writeSettings("[Account]\r\nUserName=" + email + "\r\n");
    startUp();
    ASSERT_TRUE(waitUntil([&] { return !Form1->Timer1->isActive(); }));
    EXPECT_EQ(UserName, UnicodeString(email));
    EXPECT_TRUE(Password.IsEmpty());
    const auto requests = requestsTo("list.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(partData(requests[0], "user"), email);
    EXPECT_EQ(partData(requests[0], "password"), "");
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{Prompt, "Неверный пароль!"}));
}

TEST_F(StartupTest, AStoredAccountLoadsTheListAboutASecondInWithoutAPrompt)
{
    Record record;
    record.owner = email;
    record.fields = {{"title", "Сохранённая"}};
    catalogue().addRecord(record);
    writeSettings("[Account]\nUserName=" + email + "\nPassword=" + password + "\n");

    startUp();
    // Half a second passes first: no request may appear before the one-second tick.
    pumpEvents(std::chrono::milliseconds(500));
    EXPECT_TRUE(catalogue().requests().empty()) << "requested before the second was up";
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("list.php").empty(); }));
    fireTimer(*Form1->Timer1);  // a start-up timer left running would ask again
    EXPECT_EQ(requestsTo("list.php").size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Form1->StringGrid1->Cells(2, 1), UnicodeString("Сохранённая"));
}

// This test needs no window fixture, only a recorder to catch the error message.
TEST(StyleTest, TheCompiledInStyleLoadsAndAnUnknownOneIsReported)
{
    DialogRecorder dialogs;
    EXPECT_TRUE(TrySetStyle("Cobalt XEMedia"));
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
    // The sheet is cleared here so the next check can see that the unknown style leaves it empty
    // rather than keeping the previous one.
    qApp->setStyleSheet(QString());

    EXPECT_FALSE(TrySetStyle("Charcoal"));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Style 'Charcoal' not found"});
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

}  // namespace
