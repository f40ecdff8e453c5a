/*
 * These functions are thin wrappers over the platform's file calls and the listing helpers.
 * Success is judged by the folder's state afterwards rather than by what the shell calls return.
 */
#include "utils/FileOperations.h"

#include "platform/Files.h"
#include "platform/StringList.h"
#include "utils/Listing.h"

bool DeleteFilesFromDirectory(const UnicodeString& folder)
{
    // The keep predicate never keeps anything, so every listed entry is a candidate for deletion.
    return DeleteFilesFromDirectory(folder, [](const UnicodeString&) { return false; });
}

bool DeleteFilesFromDirectory(const UnicodeString& folder, const std::function<bool(const UnicodeString&)>& keep)
{
    // An empty folder text would list from the file system's root: there is nothing to empty.
    if (folder.IsEmpty())
        return true;
    TStringList list;
    // With recursion and withFolders on, subfolders come back too, and deleting them as files is
    // what makes a tree with subfolders give false.
    GetFilesFromDirectory(folder, "*", true, true, &list);
    bool result = true;
    const int count = list.Count();
    for (int i = 0; i < count; ++i) {
        // keep is asked first, so a kept entry is never handed to DeleteFile.
        if (!keep(list[i]) && !DeleteFile(list[i]))
            result = false;
    }
    return result;
}

bool DeleteDirectoryFull(const UnicodeString& folder)
{
    ShellDeleteDirectory(folder);
    return !DirectoryExists(folder);
}

bool MoveDirectoryFull(const UnicodeString& source, const UnicodeString& destination)
{
    ShellMoveDirectory(source, destination);
    return DirectoryExists(destination);
}

bool CopyDirectoryFull(const UnicodeString& source, const UnicodeString& destination)
{
    ShellCopyDirectory(source, destination);
    return DirectoryExists(destination);
}

std::int64_t getFileSize(const UnicodeString& path)
{
    return FileSize(path);
}
