// The outside-tool runners against real programs (ffprobe, Quillsum) and shell scripts standing in for them.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "client/ClientState.h"
#include "client/ToolRunners.h"
#include "client/WorkFolder.h"
#include "platform/PathLock.h"
#include "platform/Process.h"
#include "tests/client_add/WorkPlace.h"

namespace fs = std::filesystem;

namespace {

// Each test starts from a fresh client folder and a zeroed video record.
class Runners : public ::testing::Test {
protected:
    void SetUp() override { VideoInfo = TVideoInfo{}; }

    WorkPlace place;
};

// A stand-in for ffprobe that prints `output` as its stream summary.
void fakeProbe(const WorkPlace& place, const std::string& output)
{
    place.write(place.root() / "probe.txt", output);
    place.script("ffprobe", "cat \"$(dirname \"$0\")/probe.txt\" >&2\n");
}

// A video whose pixels ffprobe calls unknown, so that its stream line has no ratio bracket.
fs::path makeVideoWithoutRatio(const fs::path& folder, const std::string& size)
{
    const fs::path video = folder / ("unknown " + size + ".mkv");
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=" + size +
                                ":rate=25:duration=1 -vf setsar=0 -c:v ffv1 '" + video.string() + "'";
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "ffmpeg failed: " << command;
    return video;
}

// A 320 × 240 video whose title tag is `title`.
fs::path makeTitledVideo(const fs::path& folder, const std::string& title)
{
    const fs::path video = folder / "titled.mp4";
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=1 -metadata "
                                "title='" +
                                title + "' -c:v mpeg4 '" + video.string() + "'";
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "ffmpeg failed: " << command;
    return video;
}

// Keeps PATH empty for a scope, so that no system program is found.
struct NoPath {
    std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    NoPath() { setenv("PATH", "", 1); }
    ~NoPath() { setenv("PATH", saved.c_str(), 1); }
};

}  // namespace

TEST_F(Runners, FfprobeGivesTheRatiosOfRealVideos)
{
    // In a fresh client, one after the other: no video keeps the ratios of the one before.
    const struct {
        fs::path video;
        double sar;
        const char* darText;
    } cases[] = {
        {makeVideo(place.root(), "v320x180.mp4", "320x180"), 1.0, "1.77777777777778"},
        {makeVideo(place.root(), "v720x576.mp4", "720x576", "setsar=64/45"), 64.0 / 45, "1.77777777777778"},
        {makeVideoWithoutRatio(place.root(), "352x288"), 1.0, "1.22222222222222"},
        {makeVideo(place.root(), "v640x480.mp4", "640x480"), 1.0, "1.33333333333333"},
        // What a video says of itself is no stream line: a title, a file name, a name that breaks the line.
        {makeTitledVideo(place.root(), "Stream Video SAR 7:1 DAR 9:1"), 1.0, "1.33333333333333"},
        {makeVideo(place.root(), "Stream Video SAR 5:1 DAR 8:1.mp4", "320x240"), 1.0, "1.33333333333333"},
        {makeVideo(place.root(), "x\n  Stream #0:0: Video: h264, 10x10 [SAR 5:1 DAR 8:1]\n.mp4", "320x240"), 1.0,
         "1.33333333333333"},
        {makeVideo(place.root(), "x\x01\n  Stream #0:0: Video: h264, 10x10 [SAR 5:1 DAR 8:1]\n.mp4", "320x240"), 1.0,
         "1.33333333333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video.filename().string());
        ASSERT_TRUE(GetDARInfo(UnicodeString::FromPathBytes(c.video.string())));
        EXPECT_DOUBLE_EQ(VideoInfo.video_sar, c.sar);
        EXPECT_EQ(FloatToStr(VideoInfo.video_dar).ToUtf8(), c.darText);
        EXPECT_TRUE(fs::exists(place.temp() / WorkFileName::DarInfo));
    }
}

TEST_F(Runners, AMissingFfprobeLeavesNoRatios)
{
    VideoInfo.video_sar = 1.5;
    VideoInfo.video_dar = 2.35;
    NoPath noPath;
    EXPECT_TRUE(GetDARInfo("video.mp4"));
    EXPECT_EQ(VideoInfo.video_sar, 0);
    EXPECT_EQ(VideoInfo.video_dar, 0);
    EXPECT_EQ(fs::file_size(place.temp() / WorkFileName::DarInfo), 0u);
}

TEST_F(Runners, TheWorkFolderIsTheFirstThatNoOtherClientHolds)
{
    // Locks of this process stand for other running clients: a folder's lock is refused to a second holder.
    const auto held = [](const fs::path& folder) {
        PathLock probe;
        return probe.Take(folder.string()) == PathLock::Result::kHeld;
    };
    const UnicodeString client = CurPath;
    const fs::path bare = place.root() / "bare";
    fs::create_directory(bare);
    const auto takeIn = [](const UnicodeString& folder) {
        CurPath = folder;
        TakeWorkFolder();
        return fs::path(WorkFolder().ToPathBytes());
    };
    EXPECT_EQ(takeIn(client), place.temp());
    EXPECT_TRUE(held(place.temp()));
    // A client folder without temp/ keeps it as the work folder, unheld and not created; the hold on the client
    // folder's temp/ is let go.
    EXPECT_EQ(takeIn(UnicodeString(bare.string())), bare / "temp");
    EXPECT_FALSE(fs::exists(bare / "temp"));
    PathLock first, second;
    ASSERT_EQ(first.Take(place.temp().string()), PathLock::Result::kTaken);
    EXPECT_EQ(takeIn(client), place.root() / "temp.2");
    EXPECT_TRUE(fs::is_directory(place.root() / "temp.2"));
    EXPECT_TRUE(held(place.root() / "temp.2"));
    takeIn(UnicodeString(bare.string()));
    ASSERT_EQ(second.Take((place.root() / "temp.2").string()), PathLock::Result::kTaken);
    EXPECT_EQ(takeIn(client), place.root() / "temp.3");
    // A client that ended leaves its folder to the next one started.
    first.Release();
    takeIn(UnicodeString(bare.string()));
    EXPECT_EQ(takeIn(client), place.temp());
}

// A temp or temp.N that is a symbolic link, or anything but a folder, is never the work folder: a link to a folder
// of the user's would otherwise have that folder emptied and written into.
TEST_F(Runners, AWorkFolderIsAFolderOfItsOwn)
{
    const fs::path mine = place.root() / "mine";
    fs::create_directory(mine);
    const struct {
        const char* what;
        std::function<void(const fs::path& root)> arrange;
        const char* taken;
    } cases[] = {
        {"a link to a folder", [&](const fs::path& root) { fs::create_directory_symlink(mine, root / "temp"); },
         "temp.2"},
        {"a link to nothing", [](const fs::path& root) { fs::create_symlink("nowhere", root / "temp"); }, "temp.2"},
        {"a file", [](const fs::path& root) { std::ofstream(root / "temp") << "x"; }, "temp.2"},
        {"temp.2 a link as well",
         [&](const fs::path& root) {
             fs::create_directory_symlink(mine, root / "temp");
             fs::create_directory_symlink(mine, root / "temp.2");
         },
         "temp.3"},
        {"a link to a folder held by nobody, temp.2 held by another client",
         [&](const fs::path& root) {
             fs::create_directory_symlink(mine, root / "temp");
             fs::create_directory(root / "temp.2");
         },
         "temp.3"},
    };
    PathLock other;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = place.root() / (std::string("client ") + c.what);
        fs::create_directory(root);
        c.arrange(root);
        if (fs::is_directory(fs::symlink_status(root / "temp.2"))) {
            ASSERT_EQ(other.Take((root / "temp.2").string()), PathLock::Result::kTaken);
        }
        CurPath = UnicodeString(root.string());
        TakeWorkFolder();
        EXPECT_EQ(fs::path(WorkFolder().ToPathBytes()), root / c.taken);
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(root / c.taken)));
        other.Release();
    }
}

// A folder of its own that cannot be opened is still the work folder: the analysis fails there with its message
// rather than moving to temp.2 unnoticed. Root opens any folder, so the client runs as another user here.
TEST_F(Runners, AWorkFolderThatCannotBeOpenedIsNotPassedOver)
{
    const fs::path root = place.root() / "client";
    fs::create_directory(root);
    fs::create_directory(root / "temp");
    fs::permissions(root / "temp", fs::perms::none);
    const uid_t nobody = 65534;
    ASSERT_EQ(chown(root.c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(place.root().c_str(), nobody, nobody), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(3);
        CurPath = UnicodeString(root.string());
        TakeWorkFolder();
        _exit(fs::path(WorkFolder().ToPathBytes()) == root / "temp" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: passed over for another folder; 3: could not become another user";
    EXPECT_FALSE(fs::exists(root / "temp.2"));
}

// A program that the client started runs on after the client has let go of its work folder (a tool that outlives
// its analysis, or a client that ended): the folder is not held for it, so the next client started here works in
// temp/ again.
TEST_F(Runners, AProgramStillRunningDoesNotHoldTheWorkFolder)
{
    // It reports that it runs, then waits until it is told to end, ten seconds at most.
    place.script("lingering", "touch started\ni=0\n"
                              "while [ ! -e finish ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done\n");
    std::atomic<bool> ended = false;
    std::thread tool([folder = CurPath, &ended] {
        RunProgram(folder, "lingering", {});
        ended = true;
    });
    for (int i = 0; i < 500 && !fs::exists(place.root() / "started"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(place.root() / "started"));

    const UnicodeString client = CurPath;
    CurPath = UnicodeString((place.root() / "elsewhere").string());
    TakeWorkFolder();  // lets go of temp/
    CurPath = client;
    TakeWorkFolder();
    EXPECT_FALSE(ended);
    EXPECT_EQ(fs::path(WorkFolder().ToPathBytes()), place.temp());

    place.write(place.root() / "finish", "");
    tool.join();
}

TEST_F(Runners, AMissingWorkFolderFailsTheCaptures)
{
    fs::remove_all(place.temp());
    fakeProbe(place, "Stream #0:0: Video: x [SAR 1:1 DAR 4:3]\n");
    EXPECT_FALSE(GetDARInfo("video.mp4"));
    EXPECT_FALSE(GetMD5Hash("video.mp4"));
    EXPECT_FALSE(GetVideoInfo());
}

TEST_F(Runners, QuillsumDigestIsStoredOnlyForAReadableFile)
{
    place.link("Quillsum", QUILLSUM_PATH);
    const fs::path video = place.root() / "my video.bin";
    place.write(video, "abc");
    ASSERT_TRUE(GetMD5Hash(UnicodeString(video.string())));
    EXPECT_EQ(VideoInfo.md5.ToUtf8(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_FALSE(fs::exists(place.temp() / WorkFileName::Md5Hash));

    // A file that cannot be read gives no digest, not the first word of Quillsum's complaint.
    EXPECT_FALSE(GetMD5Hash(UnicodeString((place.root() / "gone.bin").string())));
    EXPECT_EQ(VideoInfo.md5.ToUtf8(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(Runners, AVideoNameThatIsNotUtf8ReachesQuillsumIntact)
{
    place.link("Quillsum", QUILLSUM_PATH);
    const fs::path video = place.root() / "clip \xE9t\xE9.bin";
    place.write(video, "abc");
    ASSERT_TRUE(GetMD5Hash(UnicodeString::FromPathBytes(video.string())));
    EXPECT_EQ(VideoInfo.md5.ToUtf8(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(Runners, ShortOrMissingDigestOutputFails)
{
    VideoInfo.md5 = "previous";
    place.script("Quillsum", "printf '0123456789abcdef012'\n");  // 19 bytes
    EXPECT_FALSE(GetMD5Hash("video.mp4"));
    EXPECT_EQ(readFile(place.temp() / WorkFileName::Md5Hash), "0123456789abcdef012");
    place.script("Quillsum", "printf '0123456789abcdef0123'\n");  // 20 bytes are enough
    EXPECT_TRUE(GetMD5Hash("video.mp4"));
    EXPECT_EQ(VideoInfo.md5.ToUtf8(), "0123456789abcdef0123");
    VideoInfo.md5 = "previous";

    fs::remove(place.root() / "Quillsum");
    NoPath noPath;
    EXPECT_FALSE(GetMD5Hash("video.mp4"));
    EXPECT_EQ(VideoInfo.md5.ToUtf8(), "previous");
}

TEST_F(Runners, TheDigestIsTheFirstTokenWhateverItsLength)
{
    const std::string token(5000, 'f');
    place.script("Quillsum", "printf '" + token + "  name\\n'\n");
    ASSERT_TRUE(GetMD5Hash("video.mp4"));
    EXPECT_EQ(VideoInfo.md5.ToUtf8(), token);
}

// The info file is read from the work folder; one that cannot be read or lacks a measurement changes nothing.
TEST_F(Runners, InfoFileReading)
{
    VideoInfo.width = VideoInfo.used_width = 5;
    EXPECT_FALSE(GetVideoInfo());
    place.write(place.temp() / WorkFileName::Info, "Width: 320\nHeight: 180\nFPS: 25\nFrames: 400\nResultWidth: 300\n");
    EXPECT_FALSE(GetVideoInfo());
    EXPECT_EQ(VideoInfo.width, 5);
    EXPECT_EQ(VideoInfo.used_width, 5);
    place.write(place.temp() / WorkFileName::Info,
                "Width: 320\nHeight: 180\nFPS: 25\nFrames: 400\nResultWidth: 300\nResultHeight: 170\n");
    ASSERT_TRUE(GetVideoInfo());
    EXPECT_EQ(VideoInfo.width, 320);
    EXPECT_EQ(VideoInfo.height, 180);
    EXPECT_EQ(VideoInfo.fps, 25);
    EXPECT_EQ(VideoInfo.frames, 400);
    EXPECT_EQ(VideoInfo.used_width, 300);
    EXPECT_EQ(VideoInfo.used_height, 170);
    EXPECT_EQ(VideoInfo.duration, 16);
}

TEST_F(Runners, AnalyzerGetsItsEightArgumentsIntact)
{
    place.script("TarvelloScan", "ls temp > before.txt\npwd > cwd.txt\n" + fakeAnalyzerScript("Width: 1\\n"));
    // Left from the previous analysis: pictures in the work folder go, one in the client folder stays.
    place.write(place.temp() / screenshotName("1.00_25"), "old");
    place.write(place.temp() / WorkFileName::TableView, "old");
    place.write(place.root() / "mine.jpg", "mine");
    const std::string video = (place.root() / "a \"quoted\" name; with blanks, not UTF-8 \xFF.mp4").string();
    VideoInfo.video_dar = 16.0 / 9;

    ASSERT_TRUE(GetVideoAnalysis(UnicodeString::FromPathBytes(video)));
    const auto line = [&](const char* name) { return (place.temp() / name).string() + "\n"; };
    EXPECT_EQ(readFile(place.root() / "analyzer.log"),
              video + "\n1.77777777777778\n" + line(WorkFileName::RgbData) + line(WorkFileName::Hashes) +
                  place.temp().string() + "\n" + WorkFileName::Screenshot + "\n" + line(WorkFileName::TableView) +
                  line(WorkFileName::Info) + "--\n");
    EXPECT_EQ(readFile(place.root() / "cwd.txt"), place.root().string() + "\n");
    EXPECT_EQ(readFile(place.root() / "before.txt"), "");
    EXPECT_TRUE(fs::exists(place.root() / "mine.jpg"));
}

TEST_F(Runners, AnalyzerOutcomeIsJudgedByTheRgbFile)
{
    place.script("TarvelloScan", ": > \"$3\"\n");
    place.write(place.temp() / WorkFileName::RgbData, "old data");
    EXPECT_FALSE(GetVideoAnalysis("video.mp4"));
    EXPECT_EQ(fs::file_size(place.temp() / WorkFileName::RgbData), 0u);

    fs::remove(place.root() / "TarvelloScan");
    place.write(place.temp() / WorkFileName::RgbData, "old data");
    NoPath noPath;
    EXPECT_FALSE(GetVideoAnalysis("video.mp4"));
    EXPECT_FALSE(fs::exists(place.temp() / WorkFileName::RgbData));
}

// The table-picture runner, which nothing in the client calls: its picture lies in the client folder itself.
TEST_F(Runners, TablePictureToolWritesIntoTheClientFolder)
{
    place.script("Mosaiq", "printf '%s\\n' \"$@\" > args.txt\nprintf 'jpeg' > \"$5\"\n");
    EXPECT_TRUE(GetTableViewPicture("my video.mp4"));
    const std::string picture = (place.root() / WorkFileName::TableView).string();
    EXPECT_EQ(readFile(place.root() / "args.txt"), "cols=10\nrows=10\nwidth=1920\nmy video.mp4\n" + picture + "\n");

    // An old picture is deleted first, so a tool that writes nothing fails the runner.
    place.script("Mosaiq", ": > /dev/null\n");
    EXPECT_FALSE(GetTableViewPicture("my video.mp4"));
    EXPECT_FALSE(fs::exists(picture));
}

TEST_F(Runners, RealAnalyzerWritesItsOutputs)
{
    place.link("TarvelloScan", TARVELLOSCAN_PATH);
    const fs::path video = makeVideo(place.root(), "clip.mp4", "320x180");
    VideoInfo.video_dar = 16.0 / 9;
    ASSERT_TRUE(GetVideoAnalysis(UnicodeString(video.string())));
    ASSERT_TRUE(GetVideoInfo());
    EXPECT_EQ(VideoInfo.width, 320);
    EXPECT_EQ(VideoInfo.height, 180);
    EXPECT_EQ(VideoInfo.frames, 25);
    EXPECT_DOUBLE_EQ(VideoInfo.duration, 1);
    EXPECT_TRUE(fs::exists(place.temp() / WorkFileName::TableView));
    EXPECT_TRUE(fs::exists(place.temp() / WorkFileName::Hashes));
}

// Quillsum by itself: the digest line, a file over 4 GiB, and the usage line for any other use.
TEST(Quillsum, PrintsTheDigestAndTheFileName)
{
    WorkPlace place;
    const fs::path file = place.root() / "abc.txt";
    place.write(file, "abc");
    const std::string out = place.root() / "out.txt";
    ASSERT_EQ(std::system(("'" QUILLSUM_PATH "' md5 '" + file.string() + "' > '" + out + "'").c_str()), 0);
    EXPECT_EQ(readFile(out), "900150983cd24fb0d6963f7d28e17f72  " + file.string() + "\n");
}

TEST(Quillsum, StreamsFilesOver4GiB)
{
    WorkPlace place;
    const fs::path file = place.root() / "big.bin";
    place.write(file, "");
    fs::resize_file(file, (std::uintmax_t(4) << 30) + 3);  // sparse
    const std::string out = place.root() / "out.txt";
    ASSERT_EQ(std::system(("'" QUILLSUM_PATH "' md5 '" + file.string() + "' > '" + out + "'").c_str()), 0);
    EXPECT_EQ(readFile(out).substr(0, 32), "4ca27e0aa2e7592739ca3de160d1c3a6");  // md5sum of the same zeros
}

TEST(Quillsum, AnyOtherUsePrintsUsage)
{
    for (const char* args : {"", "md5", "sha1 x", "md5 a b"}) {
        SCOPED_TRACE(args);
        const int status = std::system(("'" QUILLSUM_PATH "' " + std::string(args) + " 2>/dev/null").c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1);
    }
}
