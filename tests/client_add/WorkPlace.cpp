/*
 * Gives each test its own client folder. The constructor makes a unique temporary folder with a
 * temp/ work folder inside, points CurPath at it and takes that work folder, and the destructor
 * deletes the whole tree. Tests fill the folder through write, script and link, build input videos
 * with ffmpeg and hash files with md5sum. They also get shell text that behaves like the analyzer
 * by writing its outputs to the paths given in its arguments.
 */
#include "tests/client_add/WorkPlace.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "client/ClientState.h"
#include "client/WorkFolder.h"

namespace fs = std::filesystem;

WorkPlace::WorkPlace()
{
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the folder it
    // made.
    std::string pattern = (fs::temp_directory_path() / "tarvello-add-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directory(temp());
    CurPath = UnicodeString(root_.string());
    TakeWorkFolder();
}

WorkPlace::~WorkPlace()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void WorkPlace::script(const std::string& name, const std::string& body) const
{
    write(root_ / name, "#!/bin/sh\n" + body);
    // owner_all replaces all permission bits with read, write and execute for the owner alone.
    fs::permissions(root_ / name, fs::perms::owner_all);
}

void WorkPlace::link(const std::string& name, const std::string& target) const
{
    fs::create_symlink(target, root_ / name);
}

void WorkPlace::write(const fs::path& path, const std::string& bytes) const
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened gives an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

std::string screenshotName(const std::string& secondsAndFrame)
{
    return std::string(WorkFileName::Screenshot) + "_" + secondsAndFrame + ".jpg";
}

bool isScreenshotName(const std::string& name)
{
    // rfind from position 0 tests only for the prefix.
    return name.rfind(std::string(WorkFileName::Screenshot) + "_", 0) == 0;
}

namespace {

std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t got;
        // Reads until the end of the output; when popen fails the result is empty.
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

}  // namespace

fs::path makeVideo(const fs::path& folder, const std::string& name, const std::string& size, const std::string& filters,
                   int seconds)
{
    const fs::path video = folder / name;
    std::string command =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=" + size + ":rate=25:duration=" + std::to_string(seconds) + " ";
    if (!filters.empty())
        command += "-vf " + filters + " ";
    command += "-c:v mpeg4 -pix_fmt yuv420p '" + video.string() + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("ffmpeg failed: " + command);
    return video;
}

std::string md5sumOf(const fs::path& path)
{
    // md5sum prints the 32 hex digits before the path, so the first 32 characters are the digest.
    return run("md5sum '" + path.string() + "'").substr(0, 32);
}

std::string fakeAnalyzerScript(const std::string& infoFile)
{
    // Writes 400, 900 and 300 random bytes to its 3rd, 4th and 7th arguments, ten screenshots as
    // $5/$6_seconds_frame.jpg, and the info text to $8. That text is printf's format, so % and
    // backslash sequences in it are expanded.
    return "[ -f delay ] && sleep \"$(cat delay)\"\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> analyzer.log\n"
           "echo -- >> analyzer.log\n"
           "head -c 400 /dev/urandom > \"$3\"\n"
           "head -c 900 /dev/urandom > \"$4\"\n"
           "head -c 300 /dev/urandom > \"$7\"\n"
           "for t in 0.00_0 0.40_10 0.80_20 1.20_30 1.60_40 2.00_48 4.00_96 6.00_144 8.00_192 10.00_240; do\n"
           "  printf 'shot %s' $t > \"$5/$6_$t.jpg\"\n"
           "done\n"
           "printf '" +
           infoFile + "' > \"$8\"\n";
}
