#include "platform/Process.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string contentsOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A started program gets standard input, output and error and nothing else of the starter's: not a descriptor
// that would pass on to it, not a socket, whether its output is captured or not.
TEST(RunProgram, StartedProgramHoldsOnlyTheStandardDescriptors)
{
    std::string pattern = (fs::temp_directory_path() / "process.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const int inheritable = ::open((folder / "held open").c_str(), O_WRONLY | O_CREAT, 0600);
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(inheritable, 0);
    ASSERT_GE(socket, 0);

    const fs::path lister = LIST_DESCRIPTORS;
    const UnicodeString programFolder = UnicodeString::FromPathBytes(lister.parent_path().string());
    const UnicodeString program = UnicodeString::FromPathBytes(lister.filename().string());
    const fs::path captured = folder / "captured";
    const fs::path written = folder / "written";
    EXPECT_TRUE(RunProgram(programFolder, program, {}, UnicodeString::FromPathBytes(captured.string())));
    EXPECT_EQ(contentsOf(captured), "0 1 2");
    EXPECT_TRUE(RunProgram(programFolder, program, {UnicodeString::FromPathBytes(written.string())}));
    EXPECT_EQ(contentsOf(written), "0 1 2");

    ::close(inheritable);
    ::close(socket);
    fs::remove_all(folder);
}

}  // namespace
