#include "platform/IniFile.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <set>

#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "platform/ReplaceFile.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/tarvello-ini-XXXXXX";
        folder = mkdtemp(name);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path() const { return folder + "/settings.ini"; }
    void write(const std::string& bytes) const { std::ofstream(path(), std::ios::binary) << bytes; }
    std::string read() const { return contentsOf(path()); }
    static std::string contentsOf(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::set<std::string> namesInFolder() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string folder;
};

TEST_F(IniFileTest, ReadsValuesByCaselessSectionAndKeyKeepingTheirBytes)
{
    write("; saved by hand\r\n[Other]\r\nUserName=not this one\r\n[ACCOUNT]\r\n  username = Пётр@почта.example \r\n"
          "Password=a=b;c\r\n");
    const TIniFile ini{UnicodeString(path())};
    EXPECT_EQ(ini.ReadString("Account", "UserName", "none"), UnicodeString(" Пётр@почта.example "));
    EXPECT_EQ(ini.ReadString("Account", "Password", "none"), UnicodeString("a=b;c"));
    EXPECT_EQ(ini.ReadString("Account", "Missing", "none"), UnicodeString("none"));
    EXPECT_EQ(ini.ReadString("Nowhere", "UserName", "none"), UnicodeString("none"));
}

// The password that a settings file read in a process of its own gives (with "absent" for none), or nothing when
// the read has not answered within half a minute, however long it would take or wait.
std::optional<std::string> passwordReadAlone(const std::string& path)
{
    int answer[2];
    if (::pipe(answer) != 0)
        return std::nullopt;
    const pid_t reader = ::fork();
    if (reader == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // A read without bound ends in a failed allocation soon, not in the machine's memory running out.
        const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        const std::string password = TIniFile(UnicodeString(path)).ReadString("Account", "Password", "absent").ToUtf8();
        ::_exit(::write(answer[1], password.data(), password.size()) == ssize_t(password.size()) ? 0 : 1);
    }
    ::close(answer[1]);
    pollfd ready{answer[0], POLLIN, 0};
    std::optional<std::string> password;
    if (::poll(&ready, 1, 30000) == 1) {
        password.emplace();
        char bytes[256];
        for (ssize_t n; (n = ::read(answer[0], bytes, sizeof bytes)) > 0;)
            password->append(bytes, size_t(n));
    }
    ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
    ::close(answer[0]);
    return password;
}

// Only a regular file of at most 1 MiB is read, and at once; anything else reads as no file.
TEST_F(IniFileTest, OnlyARegularFileOfAtMostOneMebibyteIsRead)
{
    const std::string settings = "[Account]\n";
    const std::string key = "Password=secret1\n";
    const auto linesOf = [&](size_t size) {
        return settings + std::string(size - settings.size() - key.size(), '\n') + key;
    };
    const struct {
        const char* what;
        std::function<void()> make;
        const char* password;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0); }, "absent"},
        {"a link to an endless device", [&] { ASSERT_EQ(::symlink("/dev/zero", path().c_str()), 0); }, "absent"},
        {"a folder", [&] { std::filesystem::create_directory(path()); }, "absent"},
        {"a file of 1 MiB and a byte", [&] { write(linesOf((1 << 20) + 1)); }, "absent"},
        {"a file of 1 MiB", [&] { write(linesOf(1 << 20)); }, "secret1"},
        {"a link to a file",
         [&] {
             std::ofstream(folder + "/elsewhere.ini") << settings + key;
             ASSERT_EQ(::symlink((folder + "/elsewhere.ini").c_str(), path().c_str()), 0);
         },
         "secret1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path());
        c.make();
        EXPECT_EQ(passwordReadAlone(path()), std::optional<std::string>(c.password));
    }
}

TEST_F(IniFileTest, ReadCutsAValueAt2047Characters)
{
    write("[Account]\nPassword=" + std::string(3000, 'x') + "\n");
    EXPECT_EQ(TIniFile(UnicodeString(path())).ReadString("Account", "Password", "").Length(), 2047);
}

TEST_F(IniFileTest, WritingChangesOnlyTheKeysWritten)
{
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        // an existing key is replaced in place, line breaks and other lines untouched
        {"\xEF\xBB\xBF; note\r\n[Window]\r\nLeft=10\r\n\r\n[Account]\r\nUserName=old\r\nTheme=dark\r\n",
         "\xEF\xBB\xBF; note\r\n[Window]\r\nLeft=10\r\n\r\n[Account]\r\nUserName=new@mail.example\r\nTheme=dark\r\n"},
        // a missing key goes after the section's last key, before the blank line that ends it
        {"[Account]\nTheme=dark\n\n[Window]\nLeft=10",
         "[Account]\nTheme=dark\nUserName=new@mail.example\n\n[Window]\nLeft=10"},
        // a missing section is appended, also after a last line without a break
        {"[Window]\nLeft=10", "[Window]\nLeft=10\n[Account]\nUserName=new@mail.example\n"},
        {"", "[Account]\nUserName=new@mail.example\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        write(c.before);
        TIniFile ini{UnicodeString(path())};
        ini.WriteString("Account", "UserName", "new@mail.example");
        ini.UpdateFile();
        EXPECT_EQ(read(), c.after);
    }
}

TEST_F(IniFileTest, AValueWithALineBreakCannotAddKeysOfItsOwn)
{
    for (const char* lineBreak : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(lineBreak));
        write("");
        TIniFile ini{UnicodeString(path())};
        ini.WriteString("Account", "UserName", UnicodeString(std::string("x@y.z") + lineBreak + "Password=evil"));
        ini.WriteString("Account", "Password", "secret1");
        ini.UpdateFile();
        EXPECT_EQ(read(), "[Account]\nUserName=x@y.z\nPassword=secret1\n");
    }
}

TEST_F(IniFileTest, WrittenFileIsForItsOwnerOnly)
{
    write("[Account]\nPassword=old\n");
    ::chmod(path().c_str(), 0644);
    TIniFile ini{UnicodeString(path())};
    ini.WriteString("Account", "Password", "geheim!");
    ini.UpdateFile();
    struct stat info {};
    ASSERT_EQ(::stat(path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(TIniFile(UnicodeString(path())).ReadString("Account", "Password", ""), UnicodeString("geheim!"));
}

// Whatever already has a name beside the settings file, a link to another file or a file of its own, is neither
// written through nor moved: the new contents reach the settings file alone, as a regular owner-only file.
TEST_F(IniFileTest, WritingNeverOpensANameThatExistsAlready)
{
    const std::string victim = folder + "/victim";
    const std::string planted = path() + ".new";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to another file", [&] { ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0); }},
        {"a regular file", [&] { std::ofstream(planted, std::ios::binary) << "planted bytes"; }},
        {"a dangling link", [&] { ASSERT_EQ(::symlink((folder + "/nowhere").c_str(), planted.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(planted);
        write("[Account]\nPassword=old\n");
        std::ofstream(victim, std::ios::binary) << "the victim's bytes";
        c.plant();
        const auto plantedBefore = std::filesystem::symlink_status(planted).type();

        TIniFile ini{UnicodeString(path())};
        ini.WriteString("Account", "Password", "geheim!");
        ini.UpdateFile();

        EXPECT_EQ(contentsOf(victim), "the victim's bytes");
        EXPECT_FALSE(std::filesystem::exists(folder + "/nowhere"));
        EXPECT_EQ(std::filesystem::symlink_status(planted).type(), plantedBefore);
        if (plantedBefore == std::filesystem::file_type::regular) {
            EXPECT_EQ(contentsOf(planted), "planted bytes");
        }
        struct stat info {};
        ASSERT_EQ(::lstat(path().c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(read(), "[Account]\nPassword=geheim!\n");
        EXPECT_EQ(namesInFolder(), (std::set<std::string>{"settings.ini", "settings.ini.new", "victim"}));
    }
}

// A process that saves the settings again and again, each time a whole account of its own: the user name and the
// password carry the same mark and number.
pid_t startSaving(const std::string& path, const std::string& mark)
{
    const pid_t saver = ::fork();
    if (saver == 0) {
        try {
            for (int round = 0;; ++round) {
                const std::string account = mark + std::to_string(round);
                TIniFile ini{UnicodeString(path)};
                ini.WriteString("Account", "UserName", UnicodeString(account + "@mail.example"));
                ini.WriteString("Account", "Password", UnicodeString("secret of " + account));
                ini.UpdateFile();
            }
        } catch (const Exception&) {
        }
        ::_exit(1);  // a save that fails ends the saver, never in the tests' own code
    }
    return saver;
}

bool isWholeAccount(const std::string& settings)
{
    static const std::regex whole("\\[Account\\]\nUserName=([a-z]+[0-9]*)@mail\\.example\nPassword=secret of \\1\n");
    return std::regex_match(settings, whole);
}

// A save killed at any moment leaves the settings file whole, and once the start-up has removed what killed saves
// left behind, nothing else: no copy of the password.
TEST_F(IniFileTest, SavesKilledAtManyMomentsLeaveAWholeFileAndNoCopy)
{
    write("[Account]\nUserName=first@mail.example\nPassword=secret of first\n");
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t saver = startSaving(path(), "saver");
        ::usleep(500 + kill * 397 % 5000);
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        EXPECT_TRUE(isWholeAccount(read())) << read();
        RemoveLeftoverCopies(path());
        EXPECT_EQ(namesInFolder(), std::set<std::string>{"settings.ini"});
    }
}

// Two clients saving at the same time, again and again: whenever the file is read it is one of their saves whole.
TEST_F(IniFileTest, TwoSavingAtOnceEachLeaveAWholeFile)
{
    write("[Account]\nUserName=first@mail.example\nPassword=secret of first\n");
    const pid_t savers[] = {startSaving(path(), "one"), startSaving(path(), "two")};
    // Read until each has been seen saving a few times, or a read finds a file that is not whole.
    bool whole = true;
    std::set<std::string> seenOne, seenTwo;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (whole && (seenOne.size() < 3 || seenTwo.size() < 3) && std::chrono::steady_clock::now() < deadline) {
        const std::string settings = read();
        whole = isWholeAccount(settings);
        if (settings.find("UserName=one") != std::string::npos)
            seenOne.insert(settings);
        else if (settings.find("UserName=two") != std::string::npos)
            seenTwo.insert(settings);
    }
    for (const pid_t saver : savers) {
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
    }
    EXPECT_TRUE(whole) << read();
    EXPECT_GE(seenOne.size(), 3u);
    EXPECT_GE(seenTwo.size(), 3u);
    EXPECT_TRUE(isWholeAccount(read())) << read();
    RemoveLeftoverCopies(path());
    EXPECT_EQ(namesInFolder(), std::set<std::string>{"settings.ini"});
}

// A write that fails reports the path and leaves no new file behind, whether the file cannot be created or cannot
// take the settings file's place (a folder of that name).
TEST_F(IniFileTest, FailedWriteNamesThePathAndLeavesNothing)
{
    std::filesystem::create_directory(folder + "/taken");
    for (const std::string& target : {folder + "/no such folder/settings.ini", folder + "/taken"}) {
        SCOPED_TRACE(target);
        TIniFile ini{UnicodeString(target)};
        ini.WriteString("Account", "UserName", "a@b.c");
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), UnicodeString("Unable to write to " + target));
        }
        EXPECT_EQ(namesInFolder(), std::set<std::string>{"taken"});
        EXPECT_TRUE(std::filesystem::is_empty(folder + "/taken"));
    }
}

}  // namespace
