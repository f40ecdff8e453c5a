/*
 * These functions list the files or subfolders of a folder, optionally recursively, either
 * filtered by a mask or by extension. Each public function picks a sink that appends paths to
 * CRLF-ended text or to a string list. Every path is built by joining the folder and the entry
 * name with PathDelim. Some list variants clear the list first, while the file-list one appends.
 */
#include "utils/Listing.h"

#include <functional>
#include <initializer_list>

#include "platform/Files.h"

namespace {

using Sink = std::function<void(const UnicodeString&)>;

// One enumeration pass: calls handle with every delivered entry.
void enumerate(const UnicodeString& pattern, int attr, const std::function<void(const TSearchRec&)>& handle)
{
    TSearchRec rec;
    // The loop runs while FindFirst or FindNext returns 0, and FindClose runs even when FindFirst
    // found nothing.
    for (int r = FindFirst(pattern, attr, rec); r == 0; r = FindNext(rec))
        handle(rec);
    FindClose(rec);
}

bool isSubfolder(const TSearchRec& rec)
{
    // The "." and ".." entries are skipped, and recursing into them would never end.
    return (rec.Attr & faDirectory) && rec.Name != UnicodeString(".") && rec.Name != UnicodeString("..");
}

UnicodeString join(const UnicodeString& folder, const UnicodeString& name)
{
    return folder + PathDelim + name;
}

void listFiles(const UnicodeString& folder, const UnicodeString& mask, bool recurse, bool withFolders, const Sink& add)
{
    // A folder's matching files come first and its subfolders after, each subfolder's path being
    // added before its contents.
    enumerate(join(folder, mask), faNormal, [&](const TSearchRec& rec) { add(join(folder, rec.Name)); });
    if (!recurse)
        return;
    // Folders are enumerated with "*.*" rather than the mask, so recursion reaches subfolders
    // whose names do not match it.
    enumerate(join(folder, "*.*"), faDirectory, [&](const TSearchRec& rec) {
        if (!isSubfolder(rec))
            return;
        const UnicodeString sub = join(folder, rec.Name);
        if (withFolders)
            add(sub);
        listFiles(sub, mask, true, withFolders, add);
    });
}

void listDirs(const UnicodeString& folder, bool recurse, const Sink& add)
{
    enumerate(join(folder, "*.*"), faDirectory, [&](const TSearchRec& rec) {
        if (!isSubfolder(rec))
            return;
        const UnicodeString sub = join(folder, rec.Name);
        add(sub);
        if (recurse)
            listDirs(sub, true, add);
    });
}

// Files of folder whose names end, in upper case, in one of the extensions.
void listByExtension(const UnicodeString& folder, std::initializer_list<const char*> extensions, const Sink& add)
{
    enumerate(join(folder, "*.*"), faNormal, [&](const TSearchRec& rec) {
        for (const char* extension : extensions) {
            const UnicodeString ext(extension);
            const int k = ext.Length();
            // Only the name is upper-cased, so the extensions must be given in upper case. The
            // return adds a file at most once even if several extensions match.
            if (rec.Name.Length() >= k && rec.Name.SubString(rec.Name.Length() - k + 1, k).UpperCase() == ext) {
                add(join(folder, rec.Name));
                return;
            }
        }
    });
}

Sink textSink(UnicodeString& text)
{
    // The sink holds text by reference, so text must outlive every call. Each path ends in CRLF.
    return [&text](const UnicodeString& path) { text += path + "\r\n"; };
}

Sink listSink(TStringList* list)
{
    return [list](const UnicodeString& path) { list->Add(path); };
}

}  // namespace

UnicodeString GetFilesFromDirectory(const UnicodeString& folder, const UnicodeString& mask, bool recurse,
                                    bool withFolders)
{
    UnicodeString text;
    listFiles(folder, mask, recurse, withFolders, textSink(text));
    return text;
}

void GetFilesFromDirectory(const UnicodeString& folder, const UnicodeString& mask, bool recurse, bool withFolders,
                           TStringList* list)
{
    // Unlike the directory list, this list is not cleared, so paths are appended to what it
    // already holds.
    listFiles(folder, mask, recurse, withFolders, listSink(list));
}

UnicodeString GetDirsFromDirectory(const UnicodeString& folder, bool recurse)
{
    UnicodeString text;
    listDirs(folder, recurse, textSink(text));
    return text;
}

int GetDirsFromDirectory(const UnicodeString& folder, bool recurse, TStringList* list)
{
    UnicodeString base = folder;
    // One trailing delimiter is dropped so joined paths do not double it. Only this overload does
    // that.
    if (!base.IsEmpty() && base[base.Length()] == PathDelim)
        base = base.SubString(1, base.Length() - 1);
    list->Clear();
    listDirs(base, recurse, listSink(list));
    return list->Count();
}

UnicodeString GetSoundFromDirectory(const UnicodeString& folder)
{
    UnicodeString text;
    listByExtension(folder, {".OGG", ".MP3", ".WAV"}, textSink(text));
    return text;
}

UnicodeString GetPicturesFromDirectory(const UnicodeString& folder)
{
    UnicodeString text;
    listByExtension(folder, {".JPG", ".JPEG", ".PNG", ".GIF"}, textSink(text));
    return text;
}

int GetPicturesFromDirectory(const UnicodeString& folder, TStringList* list)
{
    list->Clear();
    // The list form also takes ".BMP", which the text form does not.
    listByExtension(folder, {".JPG", ".JPEG", ".BMP", ".PNG", ".GIF"}, listSink(list));
    return list->Count();
}
