#pragma once
// The client's work folder in CurPath, where the outside programs leave what the add-video form uploads. Clients
// running from one folder never mix their work: each holds its own folder until its process ends. The work folder
// is always a folder of the client's own: a temp or temp.N that is a symbolic link or anything but a folder is
// passed over as one held by another client, so that no folder of the user's is ever emptied or written into.

#include <vector>

#include "platform/Files.h"
#include "platform/UnicodeString.h"

// Chooses this client's work folder in CurPath and holds it until the process ends or the next choice: the first
// of temp, temp.2, temp.3, ... that is a folder (no link) and that no other running client holds, each temp.N
// created when missing. A missing temp is not created; it stays the work folder, unheld, and the analysis then
// fails with its message.
void TakeWorkFolder();

// Before an analysis: chooses anew when the work folder is no longer held, or no longer a folder at its path (it
// was replaced by a link, say, while the client ran).
void KeepWorkFolder();

// The work folder taken, CurPath/temp before any is; and a file in it.
UnicodeString WorkFolder();
UnicodeString WorkFile(const UnicodeString& name);

// The names of what the outside programs leave in the work folder, for the analysis to read and the add-video
// form's save to upload.
namespace WorkFileName {
inline constexpr char DarInfo[] = "dar.info";     // ffprobe's summary of the video's streams
inline constexpr char Md5Hash[] = "md5.hash";     // Quillsum's digest of the video, removed once read
inline constexpr char RgbData[] = "data.rgb";     // the analyzer's RGB data file
inline constexpr char Hashes[] = "hashes.dat";    // its hashes file
inline constexpr char TableView[] = "table.jpg";  // its table view picture
inline constexpr char Info[] = "info.dat";        // its info file
// The base name of its screenshots, each named base_seconds_frame.jpg.
inline constexpr char Screenshot[] = "ss";
}  // namespace WorkFileName

// The entries through which a video's path reaches the video: the file itself and every link and folder on the
// way. A video may be chosen inside the work folder; what the client removes there never includes one of these,
// so the video stays, and stays reachable by its path.
class VideoEntries {
public:
    explicit VideoEntries(const UnicodeString& video);
    // Whether `entry` (a final link not followed) is one of them, however its path is spelt.
    bool Hold(const UnicodeString& entry) const;

private:
    std::vector<FileIdentity> entries_;
};
