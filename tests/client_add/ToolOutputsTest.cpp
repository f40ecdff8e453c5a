// What the outside programs leave, read as data: ffprobe's stream summaries as ffprobe 5.1 prints them for videos
// made for the purpose (its banner left out), crafted lines at the edges of the reading, and the analyzer's info
// file.

#include "client/ToolOutputs.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The lines before the streams of an MP4 file made by ffmpeg, `name` as ffprobe was given it.
std::string mp4Header(const std::string& name, const std::string& title = "")
{
    // The name is quoted as ffprobe prints it, and the title line appears only when a title is
    // given, so names and titles can carry text that looks like a stream line.
    return "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '" + name +
           "':\n"
           "  Metadata:\n"
           "    major_brand     : isom\n"
           "    minor_version   : 512\n"
           "    compatible_brands: isomiso2mp41\n" +
           (title.empty() ? "" : "    title           : " + title + "\n") +
           "    encoder         : Lavf59.27.100\n"
           "  Duration: 00:00:01.00, start: 0.000000, bitrate: 389 kb/s\n";
}

// Always 320x240 with SAR 1:1 and DAR 4:3, so a case that ends with it must read 1 and 4/3
// whatever markers its header carries.
const std::string Mpeg4Stream320x240 =
    "  Stream #0:0[0x1](und): Video: mpeg4 (Simple Profile) (mp4v / 0x7634706D), yuv420p, 320x240 [SAR 1:1 DAR "
    "4:3], 387 kb/s, 25 fps, 25 tbr, 12800 tbn (default)\n"
    "    Metadata:\n"
    "      handler_name    : VideoHandler\n"
    "      vendor_id       : [0][0][0][0]\n"
    "      encoder         : Lavc59.37.100 mpeg4\n";

}  // namespace

// Each case gives the expected SAR and DAR. They are 0 and 0 where no video stream line is found.
// A stream line without readable ratios gives SAR 1 and the width over the height of its first
// size, so 352x288 gives 352/288; with no size at all, DAR is 0.
TEST(StreamSummary, TheFirstVideoStreamLineGivesTheRatios)
{
    // A file name holding a line break and a whole stream line. Passed as the video's name, it
    // must not yield SAR 5:1, whether it appears in the header or in ffprobe's error line when
    // there is no video.
    const std::string forged = "x\n  Stream #0:0: Video: h264, 10x10 [SAR 5:1 DAR 8:1]\n.mp4";
    // The text before the bracket is 44 bytes plus 170 blanks, so "[SAR" starts at byte 214 and
    // the reading must reach past the first 200 bytes.
    const std::string longLine =
        "  Stream #0:0: Video: h264, yuv420p, 720x576" + std::string(170, ' ') + "[SAR 64:45 DAR 16:9], 25 fps\n";
    // The crafted cases pin the number reading. 0x10:0x8 is 16/8 = 2 and 010:04 is 8/4 = 2, as in
    // C. In 08:1 the octal reading stops at 8, giving SAR 0. A zero denominator such as 1:0 or
    // 3:0, or a value beyond int, falls back to SAR 1 and the size, 720/576 = 1.25.
    const struct {
        const char* what;
        std::string summary;
        double sar, dar;
        std::string video = "clip.mp4";
    } cases[] = {
        // Real summaries.
        {"square pixels",
         mp4Header("plain.mp4") +
             "  Stream #0:0[0x1](und): Video: mpeg4 (Simple Profile) (mp4v / 0x7634706D), yuv420p, 320x180 [SAR 1:1 "
             "DAR 16:9], 381 kb/s, 25 fps, 25 tbr, 12800 tbn (default)\n",
         1, 16.0 / 9},
        {"anamorphic",
         mp4Header("anamorphic.mp4") +
             "  Stream #0:0[0x1](und): Video: mpeg4 (Simple Profile) (mp4v / 0x7634706D), yuv420p, 720x576 [SAR "
             "64:45 DAR 16:9], 1047 kb/s, 25 fps, 25 tbr, 12800 tbn (default)\n",
         64.0 / 45, 16.0 / 9},
        {"unknown pixels: no ratios, so square ones of the line's size",
         "Input #0, matroska,webm, from 'nosar.mkv':\n"
         "  Stream #0:0: Video: ffv1 (FFV1 / 0x31564646), bgr0(pc, gbr/unknown/unknown, progressive), 352x288, 25 "
         "fps, 25 tbr, 1k tbn\n",
         1, 352.0 / 288},
        {"raw yuva420p in NUT: ratios without a bracket",
         "Input #0, nut, from 'rawyuva.nut':\n"
         "  Stream #0:0: Video: rawvideo (Y4[11][8] / 0x80B3459), yuva420p, 320x240, SAR 1:1 DAR 4:3, 25 fps, 25 "
         "tbr, 51200 tbn\n",
         1, 4.0 / 3},
        {"10-bit HDR, a line of over 200 bytes",
         mp4Header("hdr.mp4") +
             "  Stream #0:0[0x1](eng): Video: hevc (Main 10) (hev1 / 0x31766568), yuv420p10le(tv, "
             "bt2020nc/bt2020/smpte2084, progressive), 1920x1080 [SAR 2151:1600 DAR 239:100], 128 kb/s, 23.98 fps, "
             "23.98 tbr, 24k tbn (default)\n",
         2151.0 / 1600, 2.39},
        {"a title holding the markers", mp4Header("titled.mp4", "Stream Video SAR 7:1 DAR 9:1") + Mpeg4Stream320x240, 1,
         4.0 / 3},
        {"a file name holding the markers", mp4Header("Stream Video SAR 5:1 DAR 8:1.mp4") + Mpeg4Stream320x240, 1,
         4.0 / 3, "Stream Video SAR 5:1 DAR 8:1.mp4"},
        {"a title over two lines, and a comment with a carriage return, printed as a blank",
         "Input #0, matroska,webm, from 'nl.mkv':\n"
         "  Metadata:\n"
         "    title           : My film\n"
         "                    :   Stream #0:0: Video: x, 10x10 [SAR 7:1 DAR 9:1]\n"
         "    COMMENT         : a   Stream #0:0: Video: x, 10x10 [SAR 6:1 DAR 9:1]\n"
         "  Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p(tv, progressive), 320x240 [SAR 1:1 DAR 4:3], 25 fps, "
         "25 tbr, 1k tbn\n",
         1, 4.0 / 3},
        {"a file name that breaks the line", mp4Header(forged) + Mpeg4Stream320x240, 1, 4.0 / 3, forged},
        {"one with control characters too, which ffprobe prints as \"?\"",
         mp4Header("x??\n  Stream #0:0: Video: h264, 10x10 [SAR 5:1 DAR 8:1]\n\x7f.mp4") + Mpeg4Stream320x240, 1,
         4.0 / 3, "x\x01\x1f\n  Stream #0:0: Video: h264, 10x10 [SAR 5:1 DAR 8:1]\n\x7f.mp4"},
        {"no video, named to break the line",
         "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x55f58eeca180] moov atom not found\n" + forged +
             ": Invalid data found when processing input\n",
         0, 0, forged},
        {"several streams; a stream title that reads as a stream line",
         "Input #0, matroska,webm, from 'multi.mkv':\n"
         "  Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p(tv, progressive), 320x240 [SAR 1:1 DAR 4:3], 25 fps, "
         "25 tbr, 1k tbn (default)\n"
         "    Metadata:\n"
         "      title           : Stream #0:9: Video: x [SAR 3:1 DAR 4:1]\n"
         "  Stream #0:1: Audio: aac (LC), 44100 Hz, mono, fltp\n"
         "  Stream #0:2: Video: mpeg4 (Simple Profile), yuv420p(tv, progressive), 640x360 [SAR 1:1 DAR 16:9], 25 fps, "
         "25 tbr, 1k tbn\n",
         1, 4.0 / 3},
        {"a cover picture after the video",
         mp4Header("withcover.mp4") +
             "  Stream #0:0[0x1](und): Video: h264 (High 4:4:4 Predictive) (avc1 / 0x31637661), yuv444p(progressive), "
             "320x180 [SAR 1:1 DAR 16:9], 47 kb/s, 25 fps, 25 tbr, 12800 tbn (default)\n"
             "  Stream #0:1[0x0]: Video: mjpeg (Baseline), yuvj444p(pc, bt470bg/unknown/unknown), 64x64 [SAR 1:1 DAR "
             "1:1], 90k tbr, 90k tbn (attached pic)\n",
         1, 16.0 / 9},
        {"sound with a cover picture, the only picture there is to read",
         "Input #0, mp3, from 'song.mp3':\n"
         "  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s\n"
         "  Stream #0:1: Video: mjpeg (Baseline), yuvj444p(pc, bt470bg/unknown/unknown), 64x64 [SAR 1:1 DAR 1:1], 90k "
         "tbr, 90k tbn (attached pic)\n",
         1, 1},
        {"sound alone",
         mp4Header("audio.m4a") +
             "  Stream #0:0[0x1](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 70 kb/s (default)\n",
         0, 0},

        // Crafted lines.
        {"zero ratios", "  Stream #0:0: Video: rawvideo, 720x576 [SAR 0:1 DAR 0:1], 25 fps\n", 0, 0},
        {"no ratios: the line's own size, not the codec tag",
         "  Stream #0:0: Video: rawvideo (RGB[24] / 0x18424752), rgb24, 320x240, 25 fps, 25 tbr, 51200 tbn\n", 1,
         4.0 / 3},
        {"no ratios in a line with stream id and language",
         "  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(tv, bt709), 1920x800, 24 fps\n", 1,
         2.4},
        {"the display size before the coded one",
         "  Stream #0:0: Video: h264, yuv420p, 1920x1080 (1920x1088), 25 fps\n", 1, 16.0 / 9},
        {"the first video line decides, bracket or not",
         "Stream #0:0: Video: a, 640x480, 25 fps\nStream #0:1: Video: b, 320x180 [SAR 1:1 DAR 16:9]\n", 1, 4.0 / 3},
        {"a stream line without ratios or size", "  Stream #0:0: Video: none\n", 1, 0},
        {"ratios past 199 bytes of the line", longLine, 64.0 / 45, 16.0 / 9},
        {"no stream line", "Input #0, mov,mp4\n  Duration: 00:00:01.00\n", 0, 0},
        {"nothing at all", "", 0, 0},
        {"\"Stream\" without its number", "Stream Video: x, 320x240 [SAR 7:1 DAR 9:1]\n", 0, 0},
        {"a stream id broken by a blank", "  Stream #0 :0: Video: x, 320x240 [SAR 7:1 DAR 9:1]\n", 0, 0},
        {"a ratio over zero is no ratio", "Stream #0:0: Video: x, 720x576 [SAR 1:0 DAR 3:0]\n", 1, 1.25},
        {"hexadecimal numbers as the C library reads them", "Stream #0:0: Video: x [SAR 0x10:0x8 DAR 010:04]\n", 2, 2},
        {"08 is the octal 0, then 8", "Stream #0:0: Video: x [SAR 08:1 DAR 4:3]\n", 0, 4.0 / 3},
        {"a number no int holds is no number", "Stream #0:0: Video: x [SAR 99999999999:1 DAR 4:3]\n", 1, 4.0 / 3},
        {"the character right after the marker is not blanked", "Stream #0:0: Video: x [SAR :3:4 DAR 1:1]\n", 1, 1},
        {"a separator 16 characters on is blanked",
         "Stream #0:0: Video: x [SAR " + std::string(15, ' ') + "1:2 DAR 1:1]\n", 0.5, 1},
        {"one 17 characters on is not", "Stream #0:0: Video: x [SAR " + std::string(16, ' ') + "1:2 DAR 1:1]\n", 1, 1},
        {"a ratio at the very end of the text", "Stream #0:0: Video: x [SAR 1:1 DAR 16:9", 1, 16.0 / 9},
    };
    // Only the first video stream line counts. A later video line with ratios, a second video
    // stream, a cover attached after the video, and metadata lines indented under a stream are all
    // ignored. A cover is read when it is the only video.
    for (const auto& c : cases) {
        // The colon right after "SAR " is not blanked, so ":3:4" gives no ratio. One reached after
        // 15 blanks is blanked, giving 1:2 = 0.5; after 16 blanks it is not, and SAR falls back to
        // 1.
        SCOPED_TRACE(c.what);
        // The video's name goes along with the text: cases whose names hold markers pass them
        // here, and the rest use "clip.mp4".
        const AspectRatios ratios = ReadAspectRatios(c.summary, c.video);
        EXPECT_DOUBLE_EQ(ratios.sar, c.sar);
        EXPECT_DOUBLE_EQ(ratios.dar, c.dar);
    }
}

// The info file is read all or nothing. Width, Height, FPS, Frames, ResultWidth and ResultHeight
// must all be there, spelt in this letter case, while FOURCC and PixelAspectRatio may be missing
// or hold any bytes.
TEST(InfoFile, SixMeasurementsAndTheDuration)
{
    // As the analyzer writes it, with CR LF.
    const auto info = [](const std::string& fps, const std::string& frames, const std::string& fourcc) {
        // Lines end in CR LF as the analyzer writes them; only the rate, frame count and FOURCC
        // vary.
        return "Width: 1920\r\nHeight: 1080\r\nFPS: " + fps + "\r\nFrames: " + frames + "\r\nFOURCC: " + fourcc +
               "\r\nPixelAspectRatio: 1.000000\r\nResultWidth: 1900\r\nResultHeight: 800\r\n";
    };
    // Removes one line from a 25 fps, 250-frame text. The line must be there verbatim, since erase
    // given find's npos would throw std::out_of_range.
    const auto without = [&](const std::string& line) {
        std::string text = info("25", "250", "avc1");
        return text.erase(text.find(line), line.size());
    };
    // The duration is frames over fps, cut to whole milliseconds. 1000 / 23.976 = 41.7084 gives
    // 41.708, and 1000 / 29.97 = 33.3667 gives 33.366, not 33.367. A rate of 0 leaves the duration
    // at 0.
    const struct {
        const char* what;
        std::string text;
        bool read;
        double fps = 0, duration = 0;
        int frames = 0;
    } cases[] = {
        {"23.976 frames a second", info("23.976", "1000", "avc1"), true, 23.976, 41.708, 1000},
        {"25 frames a second", info("25", "12345", "avc1"), true, 25, 493.8, 12345},
        {"milliseconds rounded down, not to the nearest", info("29.97", "1000", "avc1"), true, 29.97, 33.366, 1000},
        {"lines ending in LF alone",
         "Width: 1920\nHeight: 1080\nFPS: 25\nFrames: 250\nResultWidth: 1900\nResultHeight: 800\n", true, 25, 10, 250},
        {"a FOURCC of control bytes: raw yuva420p", info("25", "250", "Y4\v\b"), true, 25, 10, 250},
        {"one holding a line break: raw yuv420p10le", info("25", "250", "Y3\v\n"), true, 25, 10, 250},
        {"an empty FOURCC", info("25", "250", ""), true, 25, 10, 250},
        {"a FOURCC with blanks", info("25", "250", "a b "), true, 25, 10, 250},
        {"a rate of 0 gives no duration", info("0", "250", "avc1"), true, 0, 0, 250},
        {"without Width", without("Width: 1920\r\n"), false},
        {"without Height", without("Height: 1080\r\n"), false},
        {"without FPS", without("FPS: 25\r\n"), false},
        {"without Frames", without("Frames: 250\r\n"), false},
        {"without ResultWidth", without("ResultWidth: 1900\r\n"), false},
        {"without ResultHeight", without("ResultHeight: 800\r\n"), false},
        {"a value that is no number", info("fast", "250", "avc1"), false},
        {"a frame count no int holds", info("25", "99999999999", "avc1"), false},
        {"keys in another letter case",
         "width: 1920\nheight: 1080\nfps: 25\nframes: 250\nresultwidth: 1900\n"
         "resultheight: 800\n",
         false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TVideoInfo read;
        // Set before reading, so a failed read can be shown to leave the earlier video's values
        // untouched.
        read.width = read.used_width = 5;  // an earlier video's
        EXPECT_EQ(ReadInfoFile(c.text, read), c.read);
        if (!c.read) {
            EXPECT_EQ(read.width, 5);
            EXPECT_EQ(read.used_width, 5);
            continue;
        }
        EXPECT_EQ(read.width, 1920);
        EXPECT_EQ(read.height, 1080);
        EXPECT_EQ(read.frames, c.frames);
        EXPECT_EQ(read.used_width, 1900);
        EXPECT_EQ(read.used_height, 800);
        EXPECT_DOUBLE_EQ(read.fps, c.fps);
        EXPECT_DOUBLE_EQ(read.duration, c.duration);
    }
    // The numbers as the C library's "%i" reads them: a hexadecimal width.
    TVideoInfo hexadecimal;
    // With "%i", 0x780 reads as hexadecimal: 7 × 256 + 8 × 16 = 1920.
    ASSERT_TRUE(
        ReadInfoFile("Width: 0x780\nHeight: 1\nFPS: 1\nFrames: 1\nResultWidth: 1\nResultHeight: 1\n", hexadecimal));
    EXPECT_EQ(hexadecimal.width, 1920);
}
