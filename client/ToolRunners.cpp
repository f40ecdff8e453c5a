#include "client/ToolRunners.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "client/ClientState.h"
#include "client/ToolOutputs.h"
#include "client/WorkFolder.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/StdioFile.h"
#include "platform/StringList.h"
#include "utils/FileOperations.h"
#include "utils/Listing.h"

namespace {

File openForReading(const UnicodeString& path)
{
    return File(std::fopen(path.ToPathBytes().c_str(), "r"));
}

// The start of a file that a program left in the work folder, at most `limit` bytes of it; nothing when it cannot
// be opened.
std::optional<std::string> readWorkFile(const UnicodeString& path, size_t limit)
{
    const File f = openForReading(path);
    if (!f)
        return std::nullopt;
    std::string text;
    char buffer[65536];
    while (text.size() < limit) {
        const size_t got = std::fread(buffer, 1, std::min(sizeof buffer, limit - text.size()), f.get());
        if (got == 0)
            break;
        text.append(buffer, got);
    }
    return text;
}

// The next whitespace-separated token, as the C library's "%s" reads it, but of any length.
bool readToken(FILE* f, std::string& token)
{
    token.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF && std::isspace(static_cast<unsigned char>(c))) {}
    while (c != EOF && !std::isspace(static_cast<unsigned char>(c))) {
        token.push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
    return !token.empty();
}

// Makes way for a work file that a program is about to write: removes what is there. False, with nothing
// removed, when the work file is the video itself (one chosen in the work folder under that name): the step that
// needs it then fails instead of replacing the video.
bool clearWorkFile(const UnicodeString& path, const VideoEntries& video)
{
    if (video.Hold(path))
        return false;
    if (FileExists(path))
        DeleteFile(path);
    return true;
}

}  // namespace

bool GetDARInfo(const UnicodeString& source)
{
    const UnicodeString capture = WorkFile(WorkFileName::DarInfo);
    if (!clearWorkFile(capture, VideoEntries(source)))
        return false;
    RunProgram(CurPath, "ffprobe", {source}, capture);

    const std::optional<std::string> summary = readWorkFile(capture, 64 << 20);
    if (!summary)
        return false;
    const AspectRatios ratios = ReadAspectRatios(*summary, source.ToPathBytes());
    VideoInfo.video_sar = ratios.sar;
    VideoInfo.video_dar = ratios.dar;
    return true;
}

bool GetMD5Hash(const UnicodeString& source)
{
    const UnicodeString capture = WorkFile(WorkFileName::Md5Hash);
    if (!clearWorkFile(capture, VideoEntries(source)))
        return false;
    RunProgram(CurPath, "Quillsum", {"md5", source}, capture);

    if (FileExists(capture) && getFileSize(capture) < 20)
        return false;
    File f = openForReading(capture);
    if (!f)
        return false;
    std::string digest;
    readToken(f.get(), digest);
    f.reset();
    VideoInfo.md5 = UnicodeString::FromUtf8(digest);
    DeleteFile(capture);
    return true;
}

bool GetVideoAnalysis(const UnicodeString& source)
{
    const UnicodeString rgb = WorkFile(WorkFileName::RgbData);
    const UnicodeString hashes = WorkFile(WorkFileName::Hashes);
    const VideoEntries video(source);
    if (!clearWorkFile(rgb, video) || !clearWorkFile(hashes, video))
        return false;
    TStringList pictures;
    GetPicturesFromDirectory(WorkFolder(), &pictures);
    for (int i = 0; i < pictures.Count(); ++i)
        if (!video.Hold(pictures[i]))
            DeleteFile(pictures[i]);

    RunProgram(CurPath, "TarvelloScan",
               {source, FloatToStr(VideoInfo.video_dar), rgb, hashes, WorkFolder(), WorkFileName::Screenshot,
                WorkFile(WorkFileName::TableView), WorkFile(WorkFileName::Info)});
    return FileExists(rgb) && getFileSize(rgb) > 0;
}

bool GetVideoInfo()
{
    // The analyzer writes a few hundred bytes; a longer file is no info file of its.
    const std::optional<std::string> text = readWorkFile(WorkFile(WorkFileName::Info), 64 << 10);
    return text && ReadInfoFile(*text, VideoInfo);
}

bool GetTableViewPicture(const UnicodeString& source)
{
    const UnicodeString picture = CurPath + PathDelim + WorkFileName::TableView;
    if (FileExists(picture))
        DeleteFile(picture);
    RunProgram(CurPath, "Mosaiq", {"cols=10", "rows=10", "width=1920", source, picture});
    return FileExists(picture) && getFileSize(picture) > 0;
}
