/*
 * Drives the settings dialog the way a user does, typing both fields and pressing a button, then
 * checks the UserName and Password globals, the recorder's messages and the settings file in the
 * fixture's folder. A failed check must leave the dialog open and the globals and file unchanged.
 * A good save closes the dialog as Accepted and writes the Account section. Other cases point the
 * save at a path that cannot be written, or plant a symbolic link or a folder beside the file.
 * Some run the main window's ReadINIExecute to read the file back and to sweep away stale copies.
 */
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "client/QtText.h"
#include "client/Unit1.h"
#include "client/Unit2.h"
#include "tests/client_main/ClientWindows.h"

namespace {

// These are the exact message texts the checks compare against; each failed save must show one of
// them and nothing else.
const std::string BadEmail = "Введите корректный E-mail адрес!";
const std::string ShortPassword = "Длина пароля должна быть не менее 6 символов!";

class SettingsTest : public ClientWindowTest {
protected:
    // Opens the dialog as ShowModal does, types both fields and presses "Сохранить".
    void save(const QString& mail, const QString& secret)
    {
        // The dialog is shown first so the fields hold the stored account before they are
        // overwritten, and so that isVisible afterwards tells whether the save closed it.
        Form2->show();
        Form2->Edit1->setText(mail);
        Form2->Edit2->setText(secret);
        Form2->BitBtn1->click();
    }
    // The settings file lives in the fixture's temporary folder; later tests compare this path
    // with messages and stat it directly.
    std::string settingsPath() const { return folder.filePath("TarvelloDesk.ini").toStdString(); }
};

TEST_F(SettingsTest, ChecksComeInOrderAndAFailureChangesNothing)
{
    struct Case {
        const char* email;
        const char* password;
        std::string message;
    };
    const Case cases[] = {
        {"nobody.example", "123456", BadEmail},
        {"nobody@example", "123456", BadEmail},
        {"nobody@example", "12345", BadEmail},  // the e-mail is checked first
        {"no.body@example", "12345", ShortPassword},
    };
    // Messages are cleared for each case so each expects exactly one entry, which also proves that
    // the second check does not run once the first has failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.email) + " / " + c.password);
        dialogs.messages.clear();
        save(c.email, c.password);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(Form2->isVisible());
        // The globals still hold the fixture's account, so a failed check stores nothing, not even
        // for this run.
        EXPECT_EQ(UserName, UnicodeString(email));
        EXPECT_EQ(Password, UnicodeString(password));
    }
    // After all four failures the settings file holds no content.
    EXPECT_EQ(readSettings(), "");
}

TEST_F(SettingsTest, FirstSaveCreatesTheFileForItsOwnerOnly)
{
    // The leading spaces are kept, both in the global and in the file, so the address is not
    // trimmed before the check or the write.
    save("  new@mail.example", "123456");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Form2->result(), int(QDialog::Accepted));
    EXPECT_EQ(UserName, UnicodeString("  new@mail.example"));  // as typed
    EXPECT_EQ(Password, UnicodeString("123456"));
    EXPECT_EQ(readSettings(), "[Account]\nUserName=  new@mail.example\nPassword=123456\n");
    struct stat info {};
    ASSERT_EQ(::stat(settingsPath().c_str(), &info), 0);
    // Only the owner's read and write bits, 0600, may be set on the newly created file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Clearing the globals before ReadINIExecute shows that the values come back from the file,
    // not from memory.
    UserName = Password = UnicodeString();
    Form1->ReadINIExecute();
    EXPECT_EQ(UserName, UnicodeString("  new@mail.example"));
    EXPECT_EQ(Password, UnicodeString("123456"));
}

TEST_F(SettingsTest, SavingKeepsTheRestOfTheFile)
{
    // The file has CR LF endings, no Password key in Account and a second section. The save must
    // update UserName in place, add Password after it and leave everything else byte for byte.
    writeSettings("[Account]\r\nUserName=old@mail.example\r\n\r\n[Window]\r\nLeft=10\r\n");
    save("new@mail.example", "Пароль-7");
    EXPECT_EQ(readSettings(),
              "[Account]\r\nUserName=new@mail.example\r\nPassword=Пароль-7\r\n\r\n[Window]\r\nLeft=10\r\n");
}

TEST_F(SettingsTest, CancelKeepsTheAccountAndReopeningShowsItAgain)
{
    Form2->show();
    EXPECT_EQ(ustr(Form2->Edit1->text()), UnicodeString(email));
    EXPECT_EQ(ustr(Form2->Edit2->text()), UnicodeString(password));
    Form2->Edit1->setText("typed@mail.example");
    Form2->Edit2->setText("typed-password");
    Form2->BitBtn2->click();
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(UserName, UnicodeString(email));

    Form2->show();
    EXPECT_EQ(ustr(Form2->Edit1->text()), UnicodeString(email));
    EXPECT_EQ(ustr(Form2->Edit2->text()), UnicodeString(password));
    EXPECT_EQ(readSettings(), "");
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen)
{
    // A folder that does not exist makes the write fail; the message then quotes the file's full
    // path.
    CurPath = ustr(folder.filePath("missing folder"));
    save("new@mail.example", "123456");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Unable to write to " + folder.path().toStdString() +
                                                         "/missing folder/TarvelloDesk.ini"});
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(UserName, UnicodeString("new@mail.example"));  // in effect for this run
}

// The account is saved into the settings file alone, never through a name planted beside it.
TEST_F(SettingsTest, SavingWritesNoPlantedNameBesideTheFile)
{
    // A symbolic link named like a temporary file beside the settings file points at an unrelated
    // file; had the save written through that name, the victim's bytes would change.
    const std::string victim = folder.filePath("victim").toStdString();
    const std::string planted = settingsPath() + ".new";
    writeSettings("[Account]\nUserName=old@mail.example\n");
    {
        std::ofstream(victim, std::ios::binary) << "the victim's bytes";
    }
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    save("new@mail.example", "123456");
    EXPECT_TRUE(dialogs.messages.empty());
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the victim's bytes");
    struct stat info {};
    // The link must still be a link afterwards, and the settings file a regular file with
    // owner-only permissions.
    ASSERT_EQ(::lstat(planted.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::lstat(settingsPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readSettings(), "[Account]\nUserName=new@mail.example\nPassword=123456\n");
}

// Something other than a file under the settings file's name cannot be read or replaced: the save reports it.
TEST_F(SettingsTest, AFolderNamedLikeTheSettingsFileIsReported)
{
    // A folder takes the file's name, so neither reading nor replacing can succeed; the listing
    // afterwards shows the failed save left nothing else behind.
    ASSERT_TRUE(QDir(folder.path()).mkdir("TarvelloDesk.ini"));
    save("new@mail.example", "123456");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Unable to write to " + settingsPath()});
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"TarvelloDesk.ini"});
}

// A save killed on the way may leave a copy of the account beside the settings file; the start-up removes such
// copies, whether or not the settings file itself was ever saved, and reads the account from the file alone.
TEST_F(SettingsTest, StartUpRemovesCopiesThatKilledSavesLeft)
{
    const std::string stored = "[Account]\nUserName=" + email + "\nPassword=" + password + "\n";
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "beside the settings file" : "without a settings file");
        QDir(folder.path()).remove("TarvelloDesk.ini");
        if (saved)
            writeSettings(stored);
        // Two copies with a suffix after .new each carry an older password that must not be read;
        // notes.txt is an unrelated file that must survive.
        for (const char* copy : {"TarvelloDesk.ini.new-Ab12Cd", "TarvelloDesk.ini.new-x9Y8z7"})
            std::ofstream(folder.filePath(copy).toStdString()) << "[Account]\nPassword=an older secret\n";
        std::ofstream(folder.filePath("notes.txt").toStdString()) << "the user's own";

        UserName = Password = UnicodeString();
        Form1->ReadINIExecute();
        // Without a settings file the account stays empty, so the copies were removed without
        // being read.
        EXPECT_EQ(UserName, UnicodeString(saved ? email : ""));
        EXPECT_EQ(Password, UnicodeString(saved ? password : ""));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                  saved ? QStringList({"notes.txt", "TarvelloDesk.ini"}) : QStringList{"notes.txt"});
    }
}

TEST_F(SettingsTest, SignUpOpensTheSignUpPage)
{
    // The sign-up button must open exactly one address, as captured by the fixture's dialogs.
    Form2->BitBtn3->click();
    ASSERT_EQ(dialogs.opened.size(), 1u);
    // a plain HTTP address with the root path
    EXPECT_TRUE(QRegularExpression("^http://[^/]+/$").match(QString::fromStdString(dialogs.opened[0])).hasMatch())
        << dialogs.opened[0];
}

}  // namespace
