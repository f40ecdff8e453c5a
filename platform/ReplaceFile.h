#pragma once
// Replacing a file's whole contents, for a file that holds a secret. A crash, a power cut or a kill at any moment
// leaves the old contents or the new ones under its name, and no copy that outlives the next
// RemoveLeftoverCopies: the new contents are written into an unnamed file beside it, owner-only from the start,
// put on the disk, and given a name only to be renamed over the file at once.

#include <string>
#include <string_view>

#include <sys/types.h>

// The calls that put a replacement on the disk, in the order made. Tests put their own in to see that order, to
// stop a replacement at one of them, or to play a file system that has no unnamed files.
struct ReplaceCalls {
    // A new unnamed file in the folder open at `folder`, for reading and writing; -1 with errno set when there is
    // none (EOPNOTSUPP where the file system has no unnamed files).
    int (*openUnnamed)(int folder, mode_t mode);
    int (*fsync)(int fd);
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
};
extern const ReplaceCalls SystemReplaceCalls;

// Replaces the file at path by `bytes`, as a regular file readable and writable by its owner only. Where the file
// system has no unnamed files, the new contents are written under a new name beside it instead, which a kill may
// leave behind. False when it cannot be done: the file at path then stays as it was, and nothing new is left.
bool ReplaceFile(const std::string& path, std::string_view bytes, const ReplaceCalls& calls = SystemReplaceCalls);

// Removes the copies of new contents beside the file at path that replacements killed on the way left behind
// ("<name>.new-" and six letters or digits), those of earlier versions of this program too. A copy that a running
// replacement holds stays.
void RemoveLeftoverCopies(const std::string& path);
