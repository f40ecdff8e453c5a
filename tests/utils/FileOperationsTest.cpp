/*
 * Tests the deletion, size, trash, move and copy helpers against real files in a temporary folder.
 * Each test builds a tree with touch and mkdir, runs a helper, and then checks which paths still
 * exist and how large they are. The fixture gives every test a home and data folder of its own
 * through OwnHome, so a folder sent to the trash lands under data/Trash inside the temporary root.
 * PermissionsHonoured lowers the calling thread's permission-override capabilities for one scope,
 * so the spoiled-trash cases fail even when the tests run as root.
 */
#include "utils/FileOperations.h"

#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <linux/capability.h>

#include "tests/platform/OwnHome.h"
#include "tests/utils/TestSupport.h"

namespace {

class FileOperationsTest : public TempFolderTest {
protected:
    // The base set-up runs first, so the folders below are made inside a root that already exists.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // Deletions go to a trash of the test's own, in a home of its own.
        mkdir("home");
        mkdir("data");
        // OwnHome is handed the two folders just made, which is why data/Trash appears under the
        // temporary root in later checks.
        home_.emplace(root / "home", root / "data");
    }
    void TearDown() override
    {
        // OwnHome ends before the base tear-down runs, the reverse of the set-up order.
        home_.reset();
        TempFolderTest::TearDown();
    }

private:
    // Held in an optional so it can be built only after its folders exist and be destroyed at a
    // chosen point.
    std::optional<OwnHome> home_;
};

// For its scope, the calling thread honours permission bits even when it runs as root, as any other user's does.
class PermissionsHonoured {
public:
    PermissionsHonoured()
    {
        // Reads the thread's current capability sets into saved_, which the destructor writes
        // back.
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Version 3 keeps capabilities in two 32-bit words, so cap / 32 picks the word and cap %
        // 32 the bit; CAP_FOWNER, capability 3, clears mask 8 in word 0.
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        // Only the effective set is lowered and the permitted set is left as it was, so the
        // destructor can raise the bits again.
        syscall(SYS_capset, &header_, lowered);
    }
    ~PermissionsHonoured() { syscall(SYS_capset, &header_, saved_); }

private:
    // A pid of 0 names the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
};

}  // namespace

TEST_F(FileOperationsTest, DeleteFilesEmptiesTheTreeButKeepsFoldersAndHiddenFiles)
{
    touch("work/a.jpg");
    touch("work/b.dat");
    touch("work/.keep");
    touch("work/sub/c.txt");
    touch("work/sub/deeper/d.txt");
    touch("work/.hidden/e.txt");
    EXPECT_FALSE(DeleteFilesFromDirectory(at("work")));  // each listed subfolder fails
    EXPECT_FALSE(exists("work/a.jpg"));
    EXPECT_FALSE(exists("work/b.dat"));
    EXPECT_FALSE(exists("work/sub/c.txt"));
    EXPECT_FALSE(exists("work/sub/deeper/d.txt"));
    // Folders stay even once emptied; only files are removed.
    EXPECT_TRUE(exists("work/sub/deeper"));
    EXPECT_TRUE(exists("work/.keep"));
    // A hidden folder is not entered, so its files survive too.
    EXPECT_TRUE(exists("work/.hidden/e.txt"));
}

TEST_F(FileOperationsTest, DeleteFilesOfAFlatFolderSucceeds)
{
    touch("flat/a");
    touch("flat/b");
    touch("flat/.hidden");
    mkdir("empty");
    EXPECT_TRUE(DeleteFilesFromDirectory(at("flat")));
    EXPECT_FALSE(exists("flat/a"));
    EXPECT_FALSE(exists("flat/b"));
    EXPECT_TRUE(exists("flat/.hidden"));
    // A folder with nothing to delete counts as success, and so does one that does not exist.
    EXPECT_TRUE(DeleteFilesFromDirectory(at("empty")));
    EXPECT_TRUE(DeleteFilesFromDirectory(at("missing")));
}

TEST_F(FileOperationsTest, DeleteFilesRemovesNamesThatAreNotUtf8)
{
    touch("work/caf\xE9.jpg");
    touch("work/\xFF");
    touch("work/ok.jpg");
    EXPECT_TRUE(DeleteFilesFromDirectory(at("work")));
    // The folder ending up empty shows that every name went, whatever its bytes.
    EXPECT_TRUE(std::filesystem::is_empty(root / "work"));

    touch("tree/d\xE9j\xE0/\xC3.txt");                   // a name cut short, in a folder with a Latin-1 name
    EXPECT_FALSE(DeleteFilesFromDirectory(at("tree")));  // the subfolder is listed and stays
    EXPECT_TRUE(std::filesystem::is_empty(root / "tree/d\xE9j\xE0"));
}

TEST_F(FileOperationsTest, DeleteFilesKeepsAReadOnlyFileAndReportsIt)
{
    touch("locked/ro");
    touch("locked/rw");
    std::filesystem::permissions(root / "locked/ro", std::filesystem::perms::owner_read);
    // The file whose mode lacks write permission is kept even though its folder allows removal,
    // and the false result reports it.
    EXPECT_FALSE(DeleteFilesFromDirectory(at("locked")));
    EXPECT_TRUE(exists("locked/ro"));
    EXPECT_FALSE(exists("locked/rw"));
}

TEST_F(FileOperationsTest, DeleteFilesRemovesALinkNotWhatItPointsTo)
{
    touch("outside/precious.txt");
    mkdir("work");
    std::filesystem::create_directory_symlink(root / "outside", root / "work/link");
    // The link counts as a file rather than a subfolder, so the call still succeeds.
    EXPECT_TRUE(DeleteFilesFromDirectory(at("work")));
    // symlink_status is used because exists() would follow the link to its target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root / "work/link")));
    EXPECT_TRUE(exists("outside/precious.txt"));
}

TEST_F(FileOperationsTest, DeleteFilesLeavesWhatTheCallerKeeps)
{
    touch("work/a.txt");
    touch("work/keep.mp4", "video");
    touch("work/sub/b.txt");
    touch("work/sub/keep.mp4", "video");
    const auto keep = [](const UnicodeString& path) {
        // SubString is 1-based here, so this takes the last four characters: for "a.mp4" (length
        // 5) it starts at 2 and yields ".mp4".
        return path.SubString(path.Length() - 3, 4) == UnicodeString(".mp4");
    };
    EXPECT_FALSE(DeleteFilesFromDirectory(at("work"), keep));  // the subfolder still fails
    EXPECT_FALSE(exists("work/a.txt"));
    EXPECT_FALSE(exists("work/sub/b.txt"));
    EXPECT_TRUE(exists("work/keep.mp4"));
    EXPECT_TRUE(exists("work/sub/keep.mp4"));
    // A kept entry is no failure.
    touch("flat/a.txt");
    touch("flat/keep.mp4");
    EXPECT_TRUE(DeleteFilesFromDirectory(at("flat"), keep));
    EXPECT_TRUE(exists("flat/keep.mp4"));
}

TEST_F(FileOperationsTest, GetFileSizeOfMissingEmptyAndHugeSparseFiles)
{
    touch("empty", "");
    touch("five", "12345");
    EXPECT_EQ(getFileSize(at("missing")), 0);
    EXPECT_EQ(getFileSize(at("empty")), 0);
    EXPECT_EQ(getFileSize(at("five")), 5);
    // 5 * 1024^3 + 7 = 5368709127 bytes, a size that only a 64-bit result can carry.
    const std::int64_t huge = 5LL * 1024 * 1024 * 1024 + 7;  // past 4 GiB
    const int fd = open((root / "huge").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // ftruncate gives the file its length without writing any data, so the large size costs no
    // disk space.
    ASSERT_EQ(ftruncate(fd, huge), 0);
    close(fd);
    EXPECT_EQ(getFileSize(at("huge")), huge);
}

TEST_F(FileOperationsTest, DeleteDirectoryFullMovesTheFolderToTheTrash)
{
    touch("gone/f.txt");
    EXPECT_TRUE(DeleteDirectoryFull(at("gone")));
    EXPECT_FALSE(exists("gone"));
    // The moved folder and its record follow the freedesktop trash layout: the content under files
    // and a .trashinfo record under info.
    EXPECT_TRUE(exists("data/Trash/files/gone/f.txt"));
    EXPECT_TRUE(exists("data/Trash/info/gone.trashinfo"));
    EXPECT_TRUE(DeleteDirectoryFull(at("never-was")));
}

TEST_F(FileOperationsTest, DeleteDirectoryFullKeepsTheFolderWhenTheTrashCannotTakeIt)
{
    namespace fs = std::filesystem;
    // Owner read and execute without write, so nothing new can be created inside.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    // Each case spoils the trash in a different way; for the long name, the record's name, the
    // folder name plus ".trashinfo", comes to 260 bytes, over the usual 255-byte name limit.
    const struct {
        const char* what;
        std::string folder;
        std::function<void(const fs::path& trash)> spoil;
    } cases[] = {
        {"read-only info", "work", [&](const fs::path& t) { fs::permissions(t / "info", readOnly); }},
        {"read-only files", "work", [&](const fs::path& t) { fs::permissions(t / "files", readOnly); }},
        {"info is a file", "work",
         [](const fs::path& t) {
             fs::remove(t / "info");
             std::ofstream(t / "info");
         }},
        {"a name too long for its record", std::string(250, 'n'), [](const fs::path&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The trash is rebuilt every round, because the previous round removes it.
        const fs::path trash = root / "data/Trash";
        fs::create_directories(trash / "files");
        fs::create_directories(trash / "info");
        touch(c.folder + "/f.txt", "kept");
        touch(c.folder + "/sub/g.txt", "kept too");
        // The spoiling runs after the files are made, so only the trash is affected.
        c.spoil(trash);
        {
            // Capabilities are lowered only around the call, so preparing and cleaning up still
            // run with root's overrides.
            PermissionsHonoured asAnyUser;
            EXPECT_FALSE(DeleteDirectoryFull(at(c.folder)));
        }
        // The sizes 4 and 8 are the lengths of "kept" and "kept too", showing the content is
        // untouched.
        EXPECT_EQ(getFileSize(at(c.folder + "/f.txt")), 4);
        EXPECT_EQ(getFileSize(at(c.folder + "/sub/g.txt")), 8);
        // Write access is restored so the checks and remove_all can work; in the case where info
        // is a plain file, this changes that file's mode.
        fs::permissions(trash / "info", fs::perms::owner_all);
        fs::permissions(trash / "files", fs::perms::owner_all);
        // An empty files folder shows that nothing was moved partway.
        EXPECT_TRUE(fs::is_empty(trash / "files"));
        // In the case where info is a plain file, there is no folder to check.
        if (fs::is_directory(trash / "info")) {
            EXPECT_TRUE(fs::is_empty(trash / "info"));  // no stray record
        }
        fs::remove_all(trash);
        fs::remove_all(root / c.folder);
    }
}

TEST_F(FileOperationsTest, MoveAndCopyReportTheDestinationFolder)
{
    touch("src/f.txt", "abc");
    EXPECT_TRUE(CopyDirectoryFull(at("src"), at("copy")));
    EXPECT_EQ(getFileSize(at("copy/f.txt")), 3);
    EXPECT_TRUE(exists("src/f.txt"));

    // The missing moved/deep is created, and the folder's content lands directly in it.
    EXPECT_TRUE(MoveDirectoryFull(at("src"), at("moved/deep")));
    EXPECT_TRUE(exists("moved/deep/f.txt"));
    EXPECT_FALSE(exists("src"));

    touch("again/g.txt");
    mkdir("dest/again");
    // dest already holds a folder named again, so the moved folder is expected under the name
    // "again (2)".
    EXPECT_TRUE(MoveDirectoryFull(at("again"), at("dest")));
    EXPECT_TRUE(exists("dest/again (2)/g.txt"));

    // The result looks at the destination only.
    EXPECT_TRUE(MoveDirectoryFull(at("no-source"), at("dest")));
    EXPECT_TRUE(CopyDirectoryFull(at("no-source"), at("dest")));
    // With neither source nor destination present, the result is false.
    EXPECT_FALSE(CopyDirectoryFull(at("no-source"), at("nowhere")));
}
