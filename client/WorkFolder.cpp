#include "client/WorkFolder.h"

#include <algorithm>

#include "client/ClientState.h"
#include "platform/Files.h"
#include "platform/PathLock.h"

namespace {

// Which of temp, temp.2, temp.3, ... is this client's: temp until TakeWorkFolder finds it held by another client
// or no folder of its own.
int workFolderNumber = 1;
PathLock workFolderLock;

}  // namespace

void TakeWorkFolder()
{
    workFolderLock.Release();
    for (workFolderNumber = 1;; ++workFolderNumber) {
        const UnicodeString folder = WorkFolder();
        if (workFolderNumber > 1)
            CreateDir(folder);
        switch (KindOf(folder, false)) {
        case EntryKind::kNone:
            // A missing temp is not created: it stays the work folder, unheld, and what needs it fails.
            return;
        case EntryKind::kFolder:
            // A folder that cannot be opened is no other client's: it is used, and what needs it fails.
            if (workFolderLock.Take(folder.ToPathBytes()) != PathLock::Result::kHeld)
                return;
            break;
        default:
            // A link (a folder of the user's, moved to a larger disk) or a file: never emptied or written into.
            break;
        }
    }
}

void KeepWorkFolder()
{
    if (!workFolderLock.Held() || KindOf(WorkFolder(), false) != EntryKind::kFolder)
        TakeWorkFolder();
}

UnicodeString WorkFolder()
{
    const UnicodeString temp = CurPath + PathDelim + "temp";
    return workFolderNumber > 1 ? temp + "." + IntToStr(workFolderNumber) : temp;
}

UnicodeString WorkFile(const UnicodeString& name)
{
    return WorkFolder() + PathDelim + name;
}

VideoEntries::VideoEntries(const UnicodeString& video)
{
    for (int i = 2; i <= video.Length(); ++i)
        if (video[i] == PathDelim && video[i - 1] != PathDelim)
            if (const auto entry = IdentityOf(video.SubString(1, i - 1), false))
                entries_.push_back(*entry);
    for (const bool followLink : {false, true})
        if (const auto entry = IdentityOf(video, followLink))
            entries_.push_back(*entry);
}

bool VideoEntries::Hold(const UnicodeString& entry) const
{
    const auto identity = IdentityOf(entry, false);
    return identity && std::find(entries_.begin(), entries_.end(), *identity) != entries_.end();
}
