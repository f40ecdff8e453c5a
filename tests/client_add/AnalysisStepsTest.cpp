// What an analysis leaves of the one before and what each of its steps leaves behind: the emptied work folder and
// digest, the progress band of the step it ended in, the bar when the form closes, and an error inside the
// analysis.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "client/ClientState.h"
#include "client/Unit3.h"
#include "client/WorkFolder.h"
#include "tests/client_add/AddVideoFixture.h"

namespace fs = std::filesystem;
using namespace tarvello::testserver;

namespace {

void quillsumPrintsTooLittle(const WorkPlace& place)
{
    fs::remove(place.root() / "Quillsum");
    place.script("Quillsum", "echo short\n");
}

}  // namespace

TEST_F(AddVideo, AnAnalysisStartsFromAnEmptyWorkFolderAndNoDigest)
{
    place->write(place->temp() / screenshotName("7.00_175"), "a screenshot of the last video");
    place->write(place->temp() / WorkFileName::Info, "Width: 1920\nHeight: 1080\nFPS: 25\nFrames: 175\n");
    VideoInfo.md5 = "digest of the last video";
    quillsumPrintsTooLittle(*place);

    open(someFile("video.mp4"));
    ASSERT_TRUE(waitForAnalysis());
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Ошибка вычисления хэша файла!"});
    EXPECT_FALSE(fs::exists(place->temp() / screenshotName("7.00_175")));
    EXPECT_FALSE(fs::exists(place->temp() / WorkFileName::Info));
    EXPECT_EQ(VideoInfo.md5.ToUtf8(), "");
}

// A temp that is a link to a folder of the user's (moved to a larger disk, say) is never emptied or written into:
// the analysis runs in temp.2, chosen at start-up or, when the link appears while the client runs, at the next open.
TEST_F(AddVideo, AWorkFolderThatIsALinkIsLeftAlone)
{
    const std::map<std::string, std::string> files = {{"notes.txt", "my notes"},
                                                      {screenshotName("1.00_25"), "my picture"},
                                                      {WorkFileName::RgbData, "my data"},
                                                      {"sub/clip.mp4", "my clip"},
                                                      {std::string("sub/") + WorkFileName::Info, "my info"}};
    for (const bool atStartUp : {true, false}) {
        SCOPED_TRACE(atStartUp ? "linked before start-up" : "linked while the client runs");
        freshPlace();
        place->script("TarvelloScan", fakeAnalyzerScript(Info320));
        catalogue().script("check.php", HttpReply::Text("OK"));
        const fs::path mine = place->root() / "my films";
        fs::create_directories(mine / "sub");
        for (const auto& [name, bytes] : files)
            place->write(mine / name, bytes);
        fs::remove_all(place->temp());
        fs::create_directory_symlink(mine, place->temp());
        if (atStartUp)
            TakeWorkFolder();

        dialogs.messages.clear();
        open(someFile("video.mp4"));
        ASSERT_TRUE(waitForAnalysis());
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{Success});
        std::map<std::string, std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(mine))
            if (entry.is_regular_file())
                left[fs::relative(entry.path(), mine).string()] = readFile(entry.path());
        EXPECT_EQ(left, files);
        EXPECT_EQ(fs::path(WorkFolder().ToPathBytes()), place->root() / "temp.2");
        EXPECT_GT(fs::file_size(place->root() / "temp.2" / WorkFileName::RgbData), 0u);
    }
}

// A video chosen inside the work folder is never removed by the work it starts: the emptying leaves it, and each
// link or folder on its way, and a work file that is the video itself fails its step instead of replacing it.
TEST_F(AddVideo, AVideoInsideTheWorkFolderIsKept)
{
    const struct {
        const char* video;  // in temp
        const char* message;
    } cases[] = {
        {"holiday.mp4", Success},
        {"trips/holiday.mp4", Success},
        {"films/holiday.mp4", Success},  // films: a link to a folder elsewhere
        {"holiday.gif", Success},        // named as the pictures that go before each run
        {WorkFileName::RgbData, "В процессе обработки видео произошла ошибка!"},
        {WorkFileName::DarInfo, "Ошибка получения характеристик видео!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video);
        freshPlace();
        place->script("TarvelloScan", fakeAnalyzerScript(Info320));
        catalogue().script("check.php", HttpReply::Text("OK"));
        fs::create_directories(place->temp() / "trips");
        fs::create_directories(place->root() / "elsewhere");
        fs::create_directory_symlink(place->root() / "elsewhere", place->temp() / "films");
        const fs::path video = place->temp() / c.video;
        const std::string bytes = std::string("the bytes of ") + c.video;
        place->write(video, bytes);
        place->write(place->temp() / "trips" / screenshotName("7.00_175"), "left over");

        dialogs.messages.clear();
        open(video.string());
        ASSERT_TRUE(waitForAnalysis());
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(readFile(video), bytes);
        EXPECT_FALSE(fs::exists(place->temp() / "trips" / screenshotName("7.00_175")));
    }
}

// No save can upload an earlier video's numbers: every measurement is cleared when an analysis starts, the info
// file is read line by line, whatever its FOURCC holds, and one that lacks a measurement fails the analysis.
TEST_F(AddVideo, EveryMeasurementIsThisVideos)
{
    const auto fakeAnalyzer = [](const std::string& info) {
        return [info](const WorkPlace& p) { p.script("TarvelloScan", fakeAnalyzerScript(info)); };
    };
    const struct {
        const char* what;
        std::function<void(const WorkPlace&)> arrange;
        std::function<std::string(const WorkPlace&)> video;
        const char* message;
        int usedWidth, usedHeight;
    } cases[] = {
        {"a missing file", fakeAnalyzer(Info320), [](const WorkPlace& p) { return (p.root() / "gone.mp4").string(); },
         "Файл не найден!", 0, 0},
        {"an info file without ResultWidth",
         fakeAnalyzer("Width: 320\\nHeight: 180\\nFPS: 25\\nFrames: 400\\nFOURCC: FMP4\\nResultHeight: 180\\n"),
         [](const WorkPlace& p) {
             p.write(p.root() / "v.mp4", "v");
             return (p.root() / "v.mp4").string();
         },
         "Ошибка получения характеристик видео!", 0, 0},
        {"the FOURCC of a raw yuva420p video, \"Y4\\v\\b\"",
         [](const WorkPlace& p) { p.link("TarvelloScan", TARVELLOSCAN_PATH); },
         [](const WorkPlace& p) {
             const std::string video = (p.root() / "raw.nut").string();
             const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=1 "
                                         "-pix_fmt yuva420p -c:v rawvideo '" +
                                         video + "'";
             EXPECT_EQ(std::system(command.c_str()), 0);
             return video;
         },
         Success, 299, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshPlace();
        catalogue().script("check.php", HttpReply::Text("OK"));
        c.arrange(*place);
        const std::string video = c.video(*place);
        VideoInfo.width = VideoInfo.height = VideoInfo.frames = 9;
        VideoInfo.used_width = VideoInfo.used_height = 9;
        VideoInfo.fps = VideoInfo.duration = VideoInfo.video_dar = VideoInfo.video_sar = 9;
        VideoInfo.size = 9;
        VideoInfo.md5 = "digest of the last video";

        dialogs.messages.clear();
        open(video);
        ASSERT_TRUE(waitForAnalysis());
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(VideoInfo.used_width, c.usedWidth);
        EXPECT_EQ(VideoInfo.used_height, c.usedHeight);
        if (c.message == std::string(Success)) {
            EXPECT_EQ(VideoInfo.width, 320);
            EXPECT_EQ(VideoInfo.height, 240);
            continue;
        }
        EXPECT_EQ(VideoInfo.width, 0);
        EXPECT_EQ(VideoInfo.height, 0);
        EXPECT_EQ(VideoInfo.frames, 0);
        EXPECT_EQ(VideoInfo.fps, 0);
        EXPECT_EQ(VideoInfo.duration, 0);
        if (c.message == std::string("Файл не найден!")) {
            EXPECT_EQ(VideoInfo.video_dar, 0);
            EXPECT_EQ(VideoInfo.video_sar, 0);
            EXPECT_EQ(VideoInfo.size, 0);
            EXPECT_EQ(VideoInfo.md5.ToUtf8(), "");
        }
    }
}

// The band that the ticker climbs in is that of the step running, so an analysis that ends leaves the band of
// the step it ended in.
TEST_F(AddVideo, EachEndingLeavesTheProgressBandOfItsStep)
{
    const struct {
        const char* step;
        std::function<void(const WorkPlace&)> arrange;
        bool videoExists;
        int lo, hi;
    } cases[] = {
        {"the file test", [](const WorkPlace&) {}, false, 0, 10},
        {"the digest", quillsumPrintsTooLittle, true, 10, 20},
        {"the duplicate check",
         [](const WorkPlace&) { catalogue().script("check.php", HttpReply::Text("Wrong password")); }, true, 20, 30},
        {"the analyzer", [](const WorkPlace& p) { p.script("TarvelloScan", ": > \"$3\"\n"); }, true, 30, 80},
        {"the info file", [](const WorkPlace& p) { p.script("TarvelloScan", "echo data > \"$3\"\n"); }, true, 80, 100},
        {"the whole road", [](const WorkPlace& p) { p.script("TarvelloScan", fakeAnalyzerScript(Info320)); }, true, 80,
         100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        freshPlace();
        catalogue().script("check.php", HttpReply::Text("OK"));
        c.arrange(*place);
        VideoInfo.progress_lo = VideoInfo.progress_hi = -1;
        open(c.videoExists ? someFile("video.mp4") : (place->root() / "gone.mp4").string());
        ASSERT_TRUE(waitForAnalysis());
        EXPECT_EQ(VideoInfo.progress_lo, c.lo);
        EXPECT_EQ(VideoInfo.progress_hi, c.hi);
    }
}

TEST_F(AddVideo, ClosingTheFormResetsTheProgressBar)
{
    // As while an analysis runs.
    Form3->ProgressBar1->setValue(63);
    Form3->BitBtn3->setEnabled(false);
    Form3->Timer2->start();

    Form3->close();
    EXPECT_EQ(Form3->ProgressBar1->value(), 0);
    EXPECT_TRUE(Form3->BitBtn3->isEnabled());
    EXPECT_FALSE(Form3->Timer2->isActive());
}

// An error that nothing on the analysis road catches, raised here by the message box of a refused account while
// the form still waits for the analysis: the form is reset and says that the processing failed.
TEST_F(AddVideo, AnErrorInsideTheAnalysisResetsTheFormWithItsMessage)
{
    struct MessageBoxFailure {};
    const auto record = dialogHook().showMessage;
    dialogHook().showMessage = [record](const UnicodeString& text) {
        record(text);
        if (text == UnicodeString("Неверный пароль! Проверьте Ваш пароль."))
            throw MessageBoxFailure{};
    };
    place->script("TarvelloScan", fakeAnalyzerScript(Info320));
    catalogue().script("check.php", HttpReply::Text("Wrong password"));

    open(someFile("video.mp4"));
    ASSERT_TRUE(waitForAnalysis());
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Неверный пароль! Проверьте Ваш пароль.",
                                                          "В процессе обработки видео произошла ошибка!"}));
    EXPECT_FALSE(VIDEO_OK);
    EXPECT_FALSE(Form3->BitBtn1->isEnabled());
    EXPECT_TRUE(Form3->BitBtn3->isEnabled());
    EXPECT_FALSE(Form3->Timer2->isActive());
    EXPECT_FALSE(fs::exists(place->root() / "analyzer.log"));
}
