#include "platform/ReplaceFile.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// What the watching calls below saw, and the call at which they stop their process (after telling the test
// through `stopped`), before making it.
std::vector<std::string> seenCalls;
std::string stopAt;
int stopped = -1;

void see(const std::string& call)
{
    seenCalls.push_back(call);
    if (call == stopAt) {
        if (::write(stopped, "s", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
}

int watchedFsync(int fd)
{
    struct stat synced {};
    ::fstat(fd, &synced);
    see(S_ISDIR(synced.st_mode) ? "fsync folder" : "fsync file");
    return ::fsync(fd);
}

int watchedLinkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    see("link");
    return ::linkat(fromFolder, from, toFolder, to, flags);
}

int watchedRenameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    see("rename");
    return ::renameat(fromFolder, from, toFolder, to);
}

int noUnnamedFiles(int, mode_t)
{
    errno = EOPNOTSUPP;
    return -1;
}

const struct FileSystem {
    const char* name;
    ReplaceCalls calls;
    std::vector<std::string> order;  // the calls that a replacement makes there
} fileSystems[] = {
    {"with unnamed files",
     {SystemReplaceCalls.openUnnamed, watchedFsync, watchedLinkat, watchedRenameat},
     {"fsync file", "link", "rename", "fsync folder"}},
    {"without unnamed files",
     {noUnnamedFiles, watchedFsync, watchedLinkat, watchedRenameat},
     {"fsync file", "rename", "fsync folder"}},
};

const std::string oldContents = "[Account]\nPassword=old secret\n";
const std::string newContents = "[Account]\nPassword=new secret\n";

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "replace.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        seenCalls.clear();
        stopAt.clear();
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string contents() const
    {
        std::ifstream in(path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.insert(entry.path().filename().string());
        return found;
    }
    std::string path() const { return (folder / "settings.ini").string(); }

    fs::path folder;
};

// The new contents are on the disk before they take the file's name, and the name is on the disk before the
// replacement ends.
TEST_F(ReplaceFileTest, ContentsReachTheDiskBeforeTheRenameAndTheRenameBeforeTheEnd)
{
    for (const FileSystem& fileSystem : fileSystems) {
        SCOPED_TRACE(fileSystem.name);
        seenCalls.clear();
        std::ofstream(path()) << oldContents;
        ASSERT_TRUE(ReplaceFile(path(), newContents, fileSystem.calls));
        EXPECT_EQ(seenCalls, fileSystem.order);
        EXPECT_EQ(contents(), newContents);
        EXPECT_EQ(fs::status(path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(names(), std::set<std::string>{"settings.ini"});
    }
}

// Killed before any of its calls, a replacement leaves the old contents or the new ones whole under the name. A
// copy of them has a name only from the moment an unnamed file is linked until it is renamed over the file, unless
// the file system has no unnamed files; a copy left behind is removed by RemoveLeftoverCopies, and only once its
// replacement is no more.
TEST_F(ReplaceFileTest, ReplacementKilledAtAnyCallLeavesOneWholeFileOnceLeftoversAreRemoved)
{
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    stopped = pipe[1];
    for (const FileSystem& fileSystem : fileSystems)
        for (const std::string& call : fileSystem.order) {
            SCOPED_TRACE(std::string(fileSystem.name) + ", killed at " + call);
            std::ofstream(path()) << oldContents;
            stopAt = call;
            const pid_t replacement = ::fork();
            if (replacement == 0) {
                ReplaceFile(path(), newContents, fileSystem.calls);
                ::_exit(::write(stopped, "e", 1) == 1 ? 0 : 1);
            }
            char byte = 0;
            ASSERT_EQ(::read(pipe[0], &byte, 1), 1);
            ASSERT_EQ(byte, 's') << "the replacement ended without making the call";

            const std::set<std::string> running = names();
            const bool named =
                fileSystem.calls.openUnnamed == noUnnamedFiles ? call != "fsync folder" : call == "rename";
            EXPECT_EQ(running.size(), named ? 2u : 1u);
            RemoveLeftoverCopies(path());
            EXPECT_EQ(names(), running);

            ::kill(replacement, SIGKILL);
            ::waitpid(replacement, nullptr, 0);
            EXPECT_EQ(names(), running);
            EXPECT_EQ(contents(), call == "fsync folder" ? newContents : oldContents);
            RemoveLeftoverCopies(path());
            EXPECT_EQ(names(), std::set<std::string>{"settings.ini"});
        }
    ::close(pipe[0]);
    ::close(pipe[1]);
}

// Copies that earlier versions left behind are removed too; other names beside the file stay.
TEST_F(ReplaceFileTest, LeftoverCopiesAreRemovedAndOtherNamesStay)
{
    const std::set<std::string> kept = {"settings.ini",
                                        "settings.ini.new",
                                        "settings.ini.new-abc",
                                        "settings.ini.new-abcdefg",
                                        "settings.ini.new-ab.def",
                                        "other.ini.new-Ab12Cd"};
    for (const std::string& name : kept)
        std::ofstream(folder / name) << oldContents;
    std::ofstream(folder / "settings.ini.new-Ab12Cd") << oldContents;
    std::ofstream(folder / "settings.ini.new-zzzzzz") << oldContents;
    RemoveLeftoverCopies(path());
    EXPECT_EQ(names(), kept);
}

}  // namespace
