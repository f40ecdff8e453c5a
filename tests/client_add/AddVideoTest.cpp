// Opening a video in the add-video form: the analysis road to its success and to each of its endings,
// the progress ticker, and a second video opened while the first is still being analysed.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "client/AnalyzeVideo.h"
#include "client/RecordFields.h"
#include "client/Unit1.h"
#include "client/Unit3.h"
#include "client/Unit8.h"
#include "client/ValueListEditor.h"
#include "tests/client_add/AddVideoFixture.h"
#include "tests/clientkit/LoopbackServer.h"
#include "tests/server/FormData.h"
#include "utils/Formatting.h"

namespace fs = std::filesystem;
using namespace tarvello::testserver;

namespace {

// The value of `key` in an info file of "key: value" lines, as the analyzer wrote it.
std::string infoValue(const fs::path& info, const std::string& key)
{
    // Reads whitespace-separated pairs, so the key is matched with its colon, as in
    // "ResultWidth:", and a value must be a single word. A missing key fails the test and yields
    // an empty string.
    std::istringstream lines(readFile(info));
    std::string name, value;
    while (lines >> name >> value)
        if (name == key)
            return value;
    ADD_FAILURE() << "no " << key << " in " << info;
    return "";
}

// A Unix socket's file at `path`; it stays a socket after the socket itself is closed.
fs::path makeSocket(const fs::path& path)
{
    // Binding creates the socket's file at the path, and closing the descriptor leaves that file
    // in place, still of socket type.
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (s < 0 || bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ADD_FAILURE() << "no socket at " << path;
    close(s);
    return path;
}

}  // namespace

// A clip of the whole road: the frame that ffmpeg makes, and the content's size within it as the analyzer crops it.
struct Clip {
    const char* name;  // the test's name
    const char* filters;
    // The frame's size after the filters, then the content the analyzer keeps: 284 × 180 in both
    // clips, since the padding adds only black rows above and below.
    int width, height, usedWidth, usedHeight;
    // Here the frame's width over its height, as in 320 / 180 giving 1.77777777777778 and 320 /
    // 240 giving 1.33333333333333.
    const char* ratio;  // video_dar as sent
};

// gtest calls PrintTo to show a parameter, so failures name the clip rather than dumping its
// bytes.
void PrintTo(const Clip& clip, std::ostream* os)
{
    *os << clip.name;
}

class WholeRoad : public AddVideo, public ::testing::WithParamInterface<Clip> {};

// The last argument names each instance after its clip, as in
// Clips/WholeRoad.FromOpeningToSaving/Letterboxed.
INSTANTIATE_TEST_SUITE_P(Clips, WholeRoad,
                         ::testing::Values(Clip{"FullFrame", "", 320, 180, 284, 180, "1.77777777777778"},
                                           // black bars above and below: the content is lower than the frame
                                           Clip{"Letterboxed", "pad=320:240:0:30:black", 320, 240, 284, 180,
                                                "1.33333333333333"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(WholeRoad, FromOpeningToSaving)
{
    const Clip& clip = GetParam();
    // Links the real analyzer into the client folder, where the other tests script a fake one.
    place->link("TarvelloScan", TARVELLOSCAN_PATH);
    // Sixteen seconds: long enough for the analyzer to find ten distinct screenshot frames.
    const fs::path video = makeVideo(place->root(), "clip one.mp4", "320x180", clip.filters, 16);
    open(video.string());
    // While the analysis runs, the main window's title names the video, BitBtn3 is disabled and
    // the ticker timer runs.
    EXPECT_EQ(Form1->windowTitle().toStdString(), "Tarvello Desk - " + video.string());
    EXPECT_FALSE(Form3->BitBtn3->isEnabled());
    EXPECT_TRUE(Form3->Timer2->isActive());
    // Everything after this reads what the analysis left, so the test stops if the thread does not
    // end or any message other than success appeared.
    ASSERT_TRUE(waitForAnalysis());
    ASSERT_EQ(dialogs.messages, std::vector<std::string>{Success});

    const std::string md5 = md5sumOf(video);
    EXPECT_EQ(VideoInfo.width, clip.width);
    EXPECT_EQ(VideoInfo.height, clip.height);
    EXPECT_EQ(VideoInfo.used_width, clip.usedWidth);
    EXPECT_EQ(VideoInfo.used_height, clip.usedHeight);
    // 400 frames at 25 a second make the 16 s duration.
    EXPECT_EQ(VideoInfo.frames, 400);
    EXPECT_EQ(VideoInfo.fps, 25);
    EXPECT_EQ(VideoInfo.duration, 16);
    EXPECT_EQ(VideoInfo.video_sar, 1);
    EXPECT_EQ(VideoInfo.size, static_cast<int64_t>(fs::file_size(video)));
    EXPECT_EQ(VideoInfo.md5.ToUtf8(), md5);
    // The panels hold width x height @ fps, the running time, the frame count, the size as
    // NiceNumberView groups it, and the digest.
    EXPECT_EQ(Form3->StatusPanel(0).ToUtf8(), std::to_string(clip.width) + "x" + std::to_string(clip.height) + "@25");
    EXPECT_EQ(Form3->StatusPanel(1), GetTimeForMovieRus(16));
    EXPECT_EQ(Form3->StatusPanel(2).ToUtf8(), "Фреймов: 400");
    EXPECT_EQ(Form3->StatusPanel(3), UnicodeString("Размер: ") + NiceNumberView(VideoInfo.size));
    EXPECT_EQ(Form3->StatusPanel(4).ToUtf8(), "MD5: " + md5);
    EXPECT_TRUE(Form3->BitBtn1->isEnabled());
    EXPECT_TRUE(Form3->BitBtn3->isEnabled());
    EXPECT_FALSE(Form3->Timer2->isActive());
    // On success the ticker stops with the bar full.
    EXPECT_EQ(Form3->ProgressBar1->value(), 100);

    // Screenshots are found in the work folder by their names; the other work files must be there
    // too, but no Md5Hash file.
    std::vector<std::string> screenshots;
    for (const auto& entry : fs::directory_iterator(place->temp()))
        if (isScreenshotName(entry.path().filename().string()))
            screenshots.push_back(entry.path().filename().string());
    EXPECT_EQ(screenshots.size(), 10u);
    for (const char* name : {WorkFileName::RgbData, WorkFileName::Hashes, WorkFileName::TableView, WorkFileName::Info,
                             WorkFileName::DarInfo})
        EXPECT_TRUE(fs::exists(place->temp() / name)) << name;
    EXPECT_FALSE(fs::exists(place->temp() / WorkFileName::Md5Hash));

    // check.php carries the account percent-encoded, the size and the digest.
    const auto checks = requestsTo("check.php");
    // Exactly one GET, whose query percent-encodes the account. "@" becomes %40, and the password
    // ".pa=3D&ss +#1" becomes ".pa%3D3D%26ss%20%2B%231", with the "." left as it is.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].method, "GET");
    EXPECT_EQ(checks[0].query, "user=maker%40example.org&password=.pa%3D3D%26ss%20%2B%231&size=" +
                                   std::to_string(VideoInfo.size) + "&md5=" + md5);

    // fillRequiredFields sets the title among the rest, so the blank title written next replaces
    // it.
    fillRequiredFields();
    Form3->ValueListEditor1->SetValue(1, "   ");  // blanks count as a title and go out unchanged
    // Saving sends add.php, and the save button stays enabled after the confirmation.
    Form3->BitBtn1Click();
    ASSERT_EQ(dialogs.messages.back(), "Данные сохранены!");
    EXPECT_TRUE(Form3->BitBtn1->isEnabled());

    const auto adds = requestsTo("add.php");
    ASSERT_EQ(adds.size(), 1u);
    const std::vector<FormPart> parts = partsOf(adds[0]);
    // 56 parts in a fixed order: 16 plain fields, the record rows from index 16, three data files
    // at 33 to 35, then a file part and a name part for each of the ten screenshots from 36. That
    // leaves room for 17 record rows.
    ASSERT_EQ(parts.size(), 56u);

    const std::vector<std::pair<std::string, std::string>> plain = {
        {"application", "Tarvello Desk"},
        {"version", "3.0"},
        {"user", TestUser},
        {"password", TestPassword},
        {"filename", ""},
        {"md5", md5},
        {"width", std::to_string(clip.width)},
        {"height", std::to_string(clip.height)},
        {"video_sar", "1"},
        {"video_dar", clip.ratio},
        // the content's size as the analyzer measured it
        {"used_width", infoValue(place->temp() / WorkFileName::Info, "ResultWidth:")},
        {"used_height", infoValue(place->temp() / WorkFileName::Info, "ResultHeight:")},
        {"size", std::to_string(VideoInfo.size)},
        {"frames", "400"},
        {"fps", "25"},
        {"duration", "16"}};
    // Plain fields go as text/plain with no charset and quoted-printable encoding; the password's
    // "=" and leading "." make that encoding matter, and each part must still read as the value
    // sent.
    for (size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(plain[i].first);
        EXPECT_EQ(parts[i].name, plain[i].first);
        EXPECT_EQ(parts[i].data, plain[i].second);
        EXPECT_EQ(parts[i].contentType, "text/plain");
        EXPECT_EQ(parts[i].charset, "");
        EXPECT_EQ(parts[i].transferEncoding, "quoted-printable");
        EXPECT_FALSE(parts[i].hasFileName);
    }
    // Form row r goes to parts[15 + r] under its RecordFields name, marked UTF-8 except the year
    // row, which has no charset.
    for (int row = 1; row <= RecordFieldCount; ++row) {
        const FormPart& part = parts[15 + row];
        SCOPED_TRACE(part.name);
        EXPECT_EQ(part.name, RecordFields[row - 1].formField);
        EXPECT_EQ(part.data, Form3->ValueListEditor1->Value(row).ToUtf8());
        EXPECT_EQ(part.charset, row == YearRow ? "" : "UTF-8");
        EXPECT_EQ(part.transferEncoding, "binary");
    }
    // Row 1, the title, keeps its three blanks.
    EXPECT_EQ(parts[16].data, "   ");

    const std::pair<const char*, const char*> files[] = {
        {"rgb", "data.rgb"}, {"table", "table.jpg"}, {"hash", "hashes.dat"}};
    // The rgb, table and hash parts carry their work files' bytes unchanged as
    // application/octet-stream.
    for (int i = 0; i < 3; ++i) {
        const FormPart& part = parts[33 + i];
        EXPECT_EQ(part.name, files[i].first);
        EXPECT_EQ(part.fileName, files[i].second);
        EXPECT_EQ(part.contentType, "application/octet-stream");
        EXPECT_EQ(part.transferEncoding, "binary");
        EXPECT_EQ(part.data, readFile(place->temp() / files[i].second));
    }
    // The screenshots in the order of their upper-cased names: ss_10.00_240 before ss_2.00_48.
    std::sort(screenshots.begin(), screenshots.end(), [](const std::string& a, const std::string& b) {
        return UnicodeString(a).UpperCase() < UnicodeString(b).UpperCase();
    });
    // Each screenshot is a file part screenshotN followed by a part screenshot_nameN holding the
    // same name, with N counting from 0 in the sorted order.
    for (int i = 0; i < 10; ++i) {
        const FormPart& file = parts[36 + 2 * i];
        const FormPart& name = parts[37 + 2 * i];
        SCOPED_TRACE(screenshots[i]);
        EXPECT_EQ(file.name, "screenshot" + std::to_string(i));
        EXPECT_EQ(file.fileName, screenshots[i]);
        EXPECT_EQ(file.data, readFile(place->temp() / screenshots[i]));
        EXPECT_EQ(name.name, "screenshot_name" + std::to_string(i));
        EXPECT_EQ(name.data, screenshots[i]);
        EXPECT_EQ(name.transferEncoding, "binary");
        EXPECT_EQ(name.charset, "");
    }
}

TEST_F(AddVideo, TheSizeGoesIntoTheQueryAndThePanelInFull)
{
    // A fake analyzer writes the 320 × 180 info, and Quillsum becomes a script printing a fixed
    // 32-character digest, so the digest is known in advance.
    place->script("TarvelloScan", fakeAnalyzerScript(Info320));
    fs::remove(place->root() / "Quillsum");
    place->script("Quillsum", "echo 0123456789abcdef0123456789abcdef\n");
    catalogue().script("check.php", HttpReply::Text("OK"));
    const std::string video = someFile("big.mp4", "");
    fs::resize_file(video, 1234567890);  // sparse
    open(video);
    ASSERT_TRUE(waitForAnalysis());
    const auto checks = requestsTo("check.php");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_NE(checks[0].query.find("&size=1234567890&md5=0123456789abcdef0123456789abcdef"), std::string::npos);
    // The query carries all ten digits of 1234567890, and the panel groups them by threes with
    // spaces.
    EXPECT_EQ(Form3->StatusPanel(3).ToUtf8(), "Размер: 1 234 567 890");
}

// Only a regular file is a video: a FIFO would keep ffprobe waiting and a device Quillsum reading for ever, so
// anything else ends the analysis as a missing file does, before any outside program starts.
TEST_F(AddVideo, ANonRegularFileEndsBeforeAnyTool)
{
    // Each outside program becomes a script that leaves a started.<name> marker, so any program
    // that runs can be seen afterwards.
    for (const char* program : {"ffprobe", "Quillsum", "TarvelloScan"}) {
        fs::remove(place->root() / program);
        place->script(program, std::string("touch started.") + program + "\n");
    }
    const fs::path root = place->root();
    // Each case makes its path when called: a path with no file, a FIFO, a symlink to /dev/zero, a
    // bound socket and a folder.
    const struct {
        const char* what;
        std::function<fs::path()> make;
    } cases[] = {
        {"a missing file", [&] { return root / "gone.mp4"; }},
        {"a FIFO",
         [&] {
             mkfifo((root / "pipe.mp4").c_str(), 0600);
             return root / "pipe.mp4";
         }},
        {"a link to a device",
         [&] {
             fs::create_symlink("/dev/zero", root / "zero.mp4");
             return root / "zero.mp4";
         }},
        {"a socket", [&] { return makeSocket(root / "socket.mp4"); }},
        {"a folder",
         [&] {
             fs::create_directory(root / "folder.mp4");
             return root / "folder.mp4";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // dialogs collects across the loop, so each case starts from an empty list.
        dialogs.messages.clear();
        open(c.make().string());
        ASSERT_TRUE(waitForAnalysis());
        // Every kind gets the missing-file message, with no marker, no DarInfo file and no check
        // request, and the form is back at rest: save disabled, BitBtn3 enabled and the ticker
        // stopped.
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Файл не найден!"});
        for (const char* program : {"ffprobe", "Quillsum", "TarvelloScan"})
            EXPECT_FALSE(fs::exists(root / (std::string("started.") + program))) << program;
        EXPECT_FALSE(fs::exists(place->temp() / WorkFileName::DarInfo));
        EXPECT_TRUE(requestsTo("check.php").empty());
        EXPECT_FALSE(Form3->BitBtn1->isEnabled());
        EXPECT_TRUE(Form3->BitBtn3->isEnabled());
        EXPECT_FALSE(Form3->Timer2->isActive());
    }
}

TEST_F(AddVideo, CheckRepliesOtherThanOkEndTheAnalysis)
{
    place->script("TarvelloScan", fakeAnalyzerScript(Info320));
    const std::string video = someFile("video.mp4");
    // Replies are compared as they come: "OK\n" and "ok" end the analysis without a message, while
    // the known error texts and an HTTP 500 end it with theirs.
    const struct {
        HttpReply reply;
        std::vector<std::string> messages;
    } cases[] = {
        {HttpReply::Text("User not found"), {"Пользователь не найден! Проверьте Ваш E-mail."}},
        {HttpReply::Text("Wrong password"), {"Неверный пароль! Проверьте Ваш пароль."}},
        {HttpReply::Text("User blocked"), {"Пользователь заблокирован."}},
        {HttpReply::Text("OK\n"), {}},
        {HttpReply::Text("ok"), {}},
        {HttpReply::Text("Internal error", 500), {"Сервер недоступен!\n Попробуйте повторить запрос чуть позже!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        dialogs.messages.clear();
        catalogue().script("check.php", c.reply);
        open(video);
        ASSERT_TRUE(waitForAnalysis());
        EXPECT_EQ(dialogs.messages, c.messages);
        // With VIDEO_OK false and no analyzer.log, the analysis ended before the analyzer wrote
        // its log; the digest panel is still filled, because the digest comes before the check.
        EXPECT_FALSE(VIDEO_OK);
        EXPECT_FALSE(fs::exists(place->root() / "analyzer.log"));
        EXPECT_FALSE(Form3->BitBtn1->isEnabled());
        EXPECT_TRUE(Form3->BitBtn3->isEnabled());
        EXPECT_FALSE(Form3->Timer2->isActive());
        EXPECT_EQ(Form3->StatusPanel(4).ToUtf8(), "MD5: " + md5sumOf(video));
    }
}

TEST_F(AddVideo, ADuplicateOpensItsRecord)
{
    place->script("TarvelloScan", fakeAnalyzerScript(Info320));
    const std::string video = someFile("video.mp4");
    // The id is read after the first ten characters, "Duplicate" and one more. Text that is not a
    // whole integer, or that is too large for an int, gives 0.
    const struct {
        const char* reply;
        int id;
    } cases[] = {
        {"Duplicate 1234", 1234},     {"Duplicate", 0},
        {"Duplicate12345", 2345},  // the id is read from the 11th character on
        {"Duplicate 12a", 0},      // not an integer as a whole
        {"Duplicate 99999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        dialogs.messages.clear();
        // The record form is hidden first, so its being visible afterwards shows that the
        // duplicate opened it.
        Form8->hide();
        catalogue().script("check.php", HttpReply::Text(c.reply));
        open(video);
        ASSERT_TRUE(waitForAnalysis());
        // VIEW_ID holds the parsed id, and the message ends with the same id.
        EXPECT_EQ(VIEW_ID, c.id);
        // The record form may report on the record it then loads; the duplicate's message comes first.
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages[0], "Это видео уже есть в нашей базе данных! " + std::to_string(c.id));
        EXPECT_TRUE(Form8->isVisible());
        EXPECT_FALSE(fs::exists(place->root() / "analyzer.log"));
        EXPECT_TRUE(Form3->BitBtn3->isEnabled());
        EXPECT_FALSE(Form3->BitBtn1->isEnabled());
    }
}

// A record form that is already open follows the duplicate: it shows the catalogued record, not the one it held.
TEST_F(AddVideo, ADuplicateReloadsAnOpenRecordForm)
{
    place->script("TarvelloScan", fakeAnalyzerScript(Info320));
    // Adds a record owned by the test account to the catalogue server and returns its id.
    const auto film = [](const char* title) {
        Record record;
        record.owner = TestUser;
        record.fields = {{"title", title}};
        return catalogue().addRecord(record);
    };
    const int shown = film("Открытая запись");
    const int duplicate = film("Уже в каталоге");
    VIEW_ID = shown;
    Form8->show();
    // The form must show the first record before the duplicate arrives, or the reload could not be
    // seen.
    ASSERT_EQ(Form8->ShownId(), shown);

    catalogue().script("check.php", HttpReply::Text("Duplicate " + std::to_string(duplicate)));
    open(someFile("video.mp4"));
    ASSERT_TRUE(waitForAnalysis());
    EXPECT_EQ(VIEW_ID, duplicate);
    EXPECT_EQ(Form8->ShownId(), duplicate);
    EXPECT_EQ(Form8->ValueListEditor1->Value(1).ToUtf8(), "Уже в каталоге");
    Form8->hide();
}

TEST_F(AddVideo, AnAnalyzerThatLeavesNoDataFails)
{
    // A fake analyzer that only truncates its third argument, the data file, to empty.
    place->script("TarvelloScan", ": > \"$3\"\n");
    catalogue().script("check.php", HttpReply::Text("OK"));
    open(someFile("video.mp4"));
    ASSERT_TRUE(waitForAnalysis());
    // An empty data file counts as a failed analysis and gets the general error message.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"В процессе обработки видео произошла ошибка!"});
    EXPECT_FALSE(Form3->BitBtn1->isEnabled());
    EXPECT_TRUE(Form3->BitBtn3->isEnabled());
}

TEST_F(AddVideo, ToolFailuresHaveTheirMessages)
{
    catalogue().script("check.php", HttpReply::Text("OK"));
    const struct {
        const char* what;
        // arrange alters the fresh client folder before the open; freshPlace gives each case its
        // own folder.
        std::function<void(const WorkPlace&)> arrange;
        const char* message;
    } cases[] = {
        {"no work folder, so no capture", [](const WorkPlace& p) { fs::remove_all(p.temp()); },
         "Ошибка получения характеристик видео!"},
        {"Quillsum prints too little",
         [](const WorkPlace& p) {
             fs::remove(p.root() / "Quillsum");
             // A digest too short to be an MD5 gives the hash error.
             p.script("Quillsum", "echo short\n");
         },
         "Ошибка вычисления хэша файла!"},
        {"no info file after a run that wrote its data",
         [](const WorkPlace& p) { p.script("TarvelloScan", "echo data > \"$3\"\n"); },
         "Ошибка получения характеристик видео!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshPlace();
        const std::string video = someFile("video.mp4");
        c.arrange(*place);
        dialogs.messages.clear();
        open(video);
        ASSERT_TRUE(waitForAnalysis());
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(Form3->BitBtn1->isEnabled());
        EXPECT_TRUE(Form3->BitBtn3->isEnabled());
        EXPECT_FALSE(Form3->Timer2->isActive());
    }
}

TEST_F(AddVideo, ACancelledDialogChangesNothing)
{
    Form1->setWindowTitle("Tarvello Desk");
    Source = "before";
    // An empty path from the dialog counts as cancelled.
    Form3->OpenDialog1 = [] { return UnicodeString(); };
    AnalyzeVideo* before = Analyzer;
    Form3->N3Click();
    // No new analysis, source or title: the open returns before touching any of them.
    EXPECT_EQ(Analyzer, before);
    EXPECT_EQ(Source.ToUtf8(), "before");
    EXPECT_EQ(Form1->windowTitle().toStdString(), "Tarvello Desk");
}

TEST_F(AddVideo, TheTickerClimbsWithinItsBand)
{
    // The bar steps up by one while it is below the band's top; at or above the top it goes back
    // to the band's bottom, and below the bottom it jumps up to it. So 99 in 80–100 gives 100, but
    // 80 in 30–80 gives 30.
    const struct {
        int position, lo, hi, next;
    } cases[] = {
        {5, 0, 10, 6},                          // one step a second
        {10, 0, 10, 0},                         // past the band's end: back to its start
        {3, 30, 80, 30},                        // below the band: up to its start
        {80, 30, 80, 30},   {50, 80, 100, 80},  // a new band starts at its start at once
        {99, 80, 100, 100},
    };
    for (const auto& c : cases) {
        Form3->ProgressBar1->setValue(c.position);
        VideoInfo.progress_lo = c.lo;
        VideoInfo.progress_hi = c.hi;
        Form3->Timer2Timer();
        EXPECT_EQ(Form3->ProgressBar1->value(), c.next) << c.position << " in " << c.lo << "-" << c.hi;
    }
}

TEST_F(AddVideo, OpeningAnotherVideoWaitsForTheRunningAnalysis)
{
    place->script("TarvelloScan", fakeAnalyzerScript(Info320));
    place->write(place->root() / "delay", "1");
    catalogue().script("check.php", HttpReply::Text("OK"));
    const std::string first = someFile("first.mp4");
    // A name with a space and double quotes, which must reach the analyzer's log as it stands.
    const std::string second = someFile("second \"take\".mp4");

    open(first);
    // Once DarInfo exists, the first analysis has got far enough to write it.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(place->temp() / WorkFileName::DarInfo); }));
    Form3->close();  // hiding the form does not stop the analysis
    // With the form hidden mid-analysis, BitBtn3 is enabled and the ticker stopped.
    EXPECT_TRUE(Form3->BitBtn3->isEnabled());
    EXPECT_FALSE(Form3->Timer2->isActive());
    Form3->show();
    // The open blocks until the first analysis ends: when it returns, the first success message is
    // already recorded and Source names the second video.
    open(second);
    // The first analysis ran to its end, on its own video, and its message came while the open waited.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{Success});
    EXPECT_EQ(Source.ToUtf8(), second);
    ASSERT_TRUE(waitForAnalysis());
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{Success, Success}));
    // The log begins with the first video's path and has the second's after a "--" line, so each
    // run got its own video.
    const std::string log = readFile(place->root() / "analyzer.log");
    EXPECT_EQ(log.find(first + "\n"), 0u);
    EXPECT_NE(log.find("--\n" + second + "\n"), std::string::npos);
}

TEST_F(AddVideo, QuittingWhileAnOpenWaitsLeavesTheRunningAnalysisAlone)
{
    place->script("TarvelloScan", fakeAnalyzerScript(Info320));
    place->write(place->root() / "delay", "1");
    catalogue().script("check.php", HttpReply::Text("OK"));
    const std::string first = someFile("first.mp4");
    open(first);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(place->temp() / WorkFileName::DarInfo); }));
    Form3->close();
    Form3->show();
    // Kept to show afterwards that no new analysis replaced the running one.
    AnalyzeVideo* running = Analyzer;

    // "Выход" while the second open waits: the program ends instead of waiting and starting another analysis.
    QTimer::singleShot(0, [&] { open(someFile("second.mp4")); });
    QTimer::singleShot(200, [] { QCoreApplication::quit(); });
    // exec runs the queued open, which waits on the running analysis, until the quit at 200 ms
    // ends the loop during that wait.
    QCoreApplication::exec();
    // The analyzer is unchanged: the waiting open returned without starting a second analysis, and
    // the log never names second.mp4.
    EXPECT_EQ(Analyzer, running);
    ASSERT_TRUE(waitForAnalysis());
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{Success});
    EXPECT_EQ(readFile(place->root() / "analyzer.log").find("second.mp4"), std::string::npos);
}
