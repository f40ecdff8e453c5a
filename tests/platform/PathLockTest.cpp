/*
 * Tests PathLock from outside, taking locks on files and folders in a fresh temporary folder from
 * this process, from forked children and while a spawned program runs. Each check compares the
 * Result that Take or TakeNew reports, and sometimes what is left at the path. TakeInChild reports
 * a forked child's Result through its exit code. Only folder_ is shared: SetUp creates it and
 * TearDown deletes it with everything inside.
 */
#include "platform/PathLock.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Declared so that posix_spawnp in StartedProgramsDoNotKeepThePathHeld can hand this process's
// environment to the started program.
extern char** environ;

namespace fs = std::filesystem;

namespace {

class PathLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so it needs a writable buffer; pattern.data()
        // gives one.
        std::string pattern = (fs::temp_directory_path() / "pathlock.XXXXXX").string();
        // On a null return the assertion stops the test before folder_ is set, so TearDown gets an
        // empty path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // What a lock taken in another process finds: the child's exit code is the Result.
    static PathLock::Result TakeInChild(const std::string& path)
    {
        // A forked child is a separate process, so any lock this process holds counts there as
        // held elsewhere. The child ends with _exit so that no gtest or atexit handlers run in the
        // copy.
        const pid_t child = ::fork();
        if (child == 0) {
            PathLock lock;
            ::_exit(static_cast<int>(lock.Take(path)));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // WEXITSTATUS keeps only the low 8 bits, so this round trip holds only while every Result
        // value is below 256.
        return static_cast<PathLock::Result>(WEXITSTATUS(status));
    }

    fs::path folder_;
};

TEST_F(PathLockTest, FileAndFolderAreHeldUntilReleasedAgainstThisAndOtherProcesses)
{
    // The lock is checked both on a file inside the folder and on the folder itself, so Take must
    // accept a directory as well as a file.
    for (const fs::path& path : {folder_ / "records.part", folder_}) {
        SCOPED_TRACE(path.string());
        PathLock first;
        ASSERT_EQ(first.Take(path.string()), PathLock::Result::kTaken);
        EXPECT_TRUE(first.Held());

        PathLock second;
        // A second PathLock in the same process is refused, so the hold belongs to the PathLock
        // object and not to the process.
        EXPECT_EQ(second.Take(path.string()), PathLock::Result::kHeld);
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(TakeInChild(path.string()), PathLock::Result::kHeld);

        first.Release();
        EXPECT_EQ(TakeInChild(path.string()), PathLock::Result::kTaken);
        // A PathLock whose earlier Take reported kHeld can still take the path once it is free.
        EXPECT_EQ(second.Take(path.string()), PathLock::Result::kTaken);
    }
}

TEST_F(PathLockTest, FileIsCreatedButNeverEmptied)
{
    const std::string path = (folder_ / "kept").string();
    {
        PathLock lock;
        ASSERT_EQ(lock.Take(path), PathLock::Result::kTaken);
        // The three bytes written through the lock's descriptor must still be there after the next
        // Take (3u below), so Take opens an existing file without truncating it.
        ASSERT_EQ(::write(lock.Descriptor(), "abc", 3), 3);
    }
    PathLock again;
    ASSERT_EQ(again.Take(path), PathLock::Result::kTaken);
    EXPECT_EQ(fs::file_size(path), 3u);
}

TEST_F(PathLockTest, DroppedWhenTheHoldingProcessIsKilled)
{
    const std::string path = (folder_ / "held").string();
    // The child writes one byte to this pipe only after its Take succeeds. Blocking on it here
    // keeps TakeInChild from running before the child holds the lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        PathLock lock;
        if (lock.Take(path) != PathLock::Result::kTaken || ::write(ready[1], "x", 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(TakeInChild(path), PathLock::Result::kHeld);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL runs no Release, yet the path is free afterwards: the hold ends with the holding
    // process.
    EXPECT_EQ(TakeInChild(path), PathLock::Result::kTaken);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Taking another path lets go of the first, whatever the second Take finds.
TEST_F(PathLockTest, SecondTakeReleasesTheFirstPath)
{
    const std::string first = (folder_ / "first").string();
    const std::string heldElsewhere = (folder_ / "held elsewhere").string();
    PathLock other;
    ASSERT_EQ(other.Take(heldElsewhere), PathLock::Result::kTaken);
    // There are three second paths: a free one (kTaken), one held by `other` (kHeld) and one in a
    // missing folder (kFailed). In every case `first` must be free afterwards (checked by
    // TakeInChild).
    const struct {
        std::string second;
        PathLock::Result result;
    } cases[] = {
        {(folder_ / "second").string(), PathLock::Result::kTaken},
        {heldElsewhere, PathLock::Result::kHeld},
        {(folder_ / "missing" / "file").string(), PathLock::Result::kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        PathLock lock;
        ASSERT_EQ(lock.Take(first), PathLock::Result::kTaken);
        EXPECT_EQ(lock.Take(c.second), c.result);
        // The object holds something only after kTaken. A kHeld or kFailed Take leaves it holding
        // nothing, not even `first`.
        EXPECT_EQ(lock.Held(), c.result == PathLock::Result::kTaken);
        EXPECT_EQ(TakeInChild(first), PathLock::Result::kTaken);
    }
}

// A program started while the lock is held, by any means, does not inherit it: once the holder lets go, the path
// is free even while that program runs on.
TEST_F(PathLockTest, StartedProgramsDoNotKeepThePathHeld)
{
    for (const fs::path& path : {folder_ / "records.part", folder_}) {
        SCOPED_TRACE(path.string());
        PathLock lock;
        ASSERT_EQ(lock.Take(path.string()), PathLock::Result::kTaken);
        // posix_spawnp takes non-const char* arguments, so they live in writable arrays. The
        // 60-second sleep outlives the check and is killed afterwards.
        char sleep[] = "sleep", seconds[] = "60";
        char* argv[] = {sleep, seconds, nullptr};
        pid_t program = -1;
        ASSERT_EQ(::posix_spawnp(&program, "sleep", nullptr, nullptr, argv, environ), 0);
        lock.Release();
        // A child can take the path while sleep still runs, so the spawned program kept no copy of
        // the locked descriptor.
        EXPECT_EQ(TakeInChild(path.string()), PathLock::Result::kTaken);
        ::kill(program, SIGKILL);
        ::waitpid(program, nullptr, 0);
    }
}

// A new file is made whatever has the name already, unless a holder holds it: a killed holder's leftover or a link
// is removed (the name only), and the new file is never one that was there.
TEST_F(PathLockTest, NewFileReplacesWhatNobodyHolds)
{
    const std::string path = (folder_ / "records.part").string();
    const fs::path victim = folder_ / "victim";
    const auto contents = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    PathLock other;
    const struct {
        const char* what;
        std::function<void()> plant;
        PathLock::Result result;
        // regular for every case but the folder, where TakeNew fails and the directory stays.
        fs::file_type left;  // what is at the path afterwards
    } cases[] = {
        {"nothing", [] {}, PathLock::Result::kTaken, fs::file_type::regular},
        {"a killed holder's file", [&] { std::ofstream(path) << "old records"; }, PathLock::Result::kTaken,
         fs::file_type::regular},
        {"a link to a file", [&] { fs::create_symlink(victim, path); }, PathLock::Result::kTaken,
         fs::file_type::regular},
        {"a link to nothing", [&] { fs::create_symlink(folder_ / "nowhere", path); }, PathLock::Result::kTaken,
         fs::file_type::regular},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, PathLock::Result::kTaken,
         fs::file_type::regular},
        {"a held file",
         [&] {
             std::ofstream(path) << "old records";
             // In this case `other` holds the planted file, so TakeNew must report kHeld and leave
             // "old records" untouched (checked below).
             ASSERT_EQ(other.Take(path), PathLock::Result::kTaken);
         },
         PathLock::Result::kHeld, fs::file_type::regular},
        {"a folder", [&] { fs::create_directory(path); }, PathLock::Result::kFailed, fs::file_type::directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The victim is rewritten each round, so the contents check below catches a write made
        // through a link in any case.
        std::ofstream(victim) << "the victim's bytes";
        c.plant();
        PathLock lock;
        EXPECT_EQ(lock.TakeNew(path, 0600), c.result);
        EXPECT_EQ(lock.Held(), c.result == PathLock::Result::kTaken);
        // symlink_status looks at the name itself, not at a link's target, so a link left at the
        // name would show as a symlink here.
        EXPECT_EQ(fs::symlink_status(path).type(), c.left);
        if (c.result == PathLock::Result::kTaken) {
            EXPECT_EQ(fs::file_size(path), 0u);
            EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(TakeInChild(path), PathLock::Result::kHeld);
        }
        if (c.result == PathLock::Result::kHeld) {
            EXPECT_EQ(contents(path), "old records");
        }
        EXPECT_EQ(contents(victim), "the victim's bytes");
        // The dangling link points at "nowhere", and that name must not exist afterwards.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder_ / "nowhere")));
        other.Release();
        // Clears the name for the next case; fs::remove also deletes the folder case's directory
        // because it is empty.
        fs::remove(path);
    }
}

// Takers that come at once, each removing what it finds unheld, never hold the name together: each holder finds
// the file at the name its own for as long as it holds it.
TEST_F(PathLockTest, NewFileHasOneHolderAtATime)
{
    const std::string path = (folder_ / "records.part").string();
    std::vector<pid_t> takers;
    // Eight forked takers, each trying up to 3000 rounds, race for the same name.
    for (int taker = 0; taker < 8; ++taker) {
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string mark = std::to_string(::getpid());
            bool alone = true;
            for (int round = 0; round < 3000 && alone; ++round) {
                PathLock lock;
                if (lock.TakeNew(path) != PathLock::Result::kTaken)
                    continue;
                // Each taker writes its pid at offset 0, waits briefly, then reads the file back
                // by name. Finding another taker's pid means two of them held the name at once;
                // alone turns false and ends the loop.
                alone = ::pwrite(lock.Descriptor(), mark.data(), mark.size(), 0) == ssize_t(mark.size());
                ::usleep(10);
                std::ifstream in(path);
                alone = alone && std::string(std::istreambuf_iterator<char>(in), {}) == mark;
                if (round % 2 == 0)  // a holder that ends in order removes its file; a killed one leaves it
                    ::unlink(path.c_str());
            }
            ::_exit(alone ? 0 : 1);
        }
        takers.push_back(child);
    }
    for (const pid_t taker : takers) {
        int status = 0;
        ::waitpid(taker, &status, 0);
        // A taker that crashed or was killed fails here too, not only one that exited with 1.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "taker " << taker << " was not alone";
    }
}

TEST_F(PathLockTest, PathThatCannotBeOpenedFails)
{
    PathLock lock;
    // The parent folder does not exist, so the file cannot be opened: kFailed, and the lock holds
    // nothing.
    EXPECT_EQ(lock.Take((folder_ / "missing" / "file").string()), PathLock::Result::kFailed);
    EXPECT_FALSE(lock.Held());
}

}  // namespace
