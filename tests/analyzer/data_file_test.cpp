#include "analyzer/data_file.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include <stdlib.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(DataFile, RecordsWhoseWriteFailedAreNeverMovedIntoPlace)
{
    char pattern[] = "/tmp/tarvello_data_file_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "hashes.dat").string();
    {
        DataFile file;
        ASSERT_TRUE(file.Create(path.c_str()));
        // A file-size limit fails a write on the way (the signal ignored, the write reports it); the limit is
        // gone again before the end, so the last records and the close go through.
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit small{4096, limit.rlim_max};
        const auto signalAction = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::string record(90, 'x');
        for (int i = 0; i < 100; ++i)
            std::fwrite(record.data(), record.size(), 1, file.Records());
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, signalAction);

        EXPECT_THROW(file.Finish(), std::runtime_error);
        EXPECT_EQ(fs::file_size(path), 0u);
    }
    EXPECT_FALSE(fs::exists(path + ".part"));
    fs::remove_all(dir);
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whatever a name beside the data file holds already (a planted link, a killed run's leftover), the records are
// written into a file of the run's own and reach the data file alone.
TEST(DataFile, RecordsNeverGoThroughANameThatIsThereAlready)
{
    char pattern[] = "/tmp/tarvello_data_file_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path path = dir / "data.rgb";
    const fs::path part = dir / "data.rgb.part";
    const fs::path victim = dir / "victim";
    const struct {
        const char* what;
        std::function<void()> plant;
    } cases[] = {
        {"a link to another file", [&] { fs::create_symlink(victim, part); }},
        {"a link to nothing", [&] { fs::create_symlink(dir / "nowhere", part); }},
        {"a killed run's records", [&] { std::ofstream(part, std::ios::binary) << "a killed run's records"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(victim, std::ios::binary) << "the victim's bytes";
        c.plant();
        {
            DataFile file;
            ASSERT_TRUE(file.Create(path.c_str()));
            std::fputs("RGBA", file.Records());
            file.Finish();
        }
        EXPECT_EQ(ReadFile(victim), "the victim's bytes");
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "nowhere")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(ReadFile(path), "RGBA");
        fs::remove(path);
    }
    fs::remove_all(dir);
}

}  // namespace
