#include "platform/ReplaceFile.h"

#include <cerrno>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PathLock.h"

namespace {

const char CopyMark[] = ".new-";
constexpr size_t CopyLetters = 6;
const std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The folder of path and the name in it.
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// A name for a copy of the new contents of the file `name`, one that is hard to guess.
std::string copyName(const std::string& name)
{
    std::random_device random;
    std::uniform_int_distribution<size_t> letter(0, Letters.size() - 1);
    std::string copy = name + CopyMark;
    for (size_t i = 0; i < CopyLetters; ++i)
        copy += Letters[letter(random)];
    return copy;
}

bool isCopyName(std::string_view entry, std::string_view name)
{
    const size_t prefix = name.size() + sizeof CopyMark - 1;
    if (entry.size() != prefix + CopyLetters || entry.substr(0, name.size()) != name ||
        entry.substr(name.size(), prefix - name.size()) != CopyMark)
        return false;
    return entry.substr(prefix).find_first_not_of(Letters) == std::string_view::npos;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The folder open for the calls relative to it, closed at the end.
struct OpenFolder {
    int fd;
    explicit OpenFolder(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The new contents in a file of their own, held from its creation to the end of the replacement, so that
// RemoveLeftoverCopies leaves it alone once it has a name. Unnamed where the file system can; `name` is set once
// it has one.
struct Copy {
    PathLock held;
    std::string name;

    // False with errno from the file system when it has no unnamed file to give.
    bool CreateUnnamed(int folder, const ReplaceCalls& calls)
    {
        const int fd = calls.openUnnamed(folder, 0600);
        return fd >= 0 && held.Hold(fd) == PathLock::Result::kTaken;
    }
    bool CreateNamed(const std::string& folder, const std::string& file)
    {
        for (;;) {
            const std::string candidate = copyName(file);
            switch (held.TakeNew(folder + "/" + candidate, 0600)) {
            case PathLock::Result::kTaken:
                name = candidate;
                return true;
            case PathLock::Result::kHeld:
                continue;
            case PathLock::Result::kFailed:
                return false;
            }
        }
    }
    // Links the unnamed file into the folder under a new name.
    bool Name(int folder, const std::string& file, const ReplaceCalls& calls)
    {
        const std::string opened = "/proc/self/fd/" + std::to_string(held.Descriptor());
        for (;;) {
            const std::string candidate = copyName(file);
            if (calls.linkat(AT_FDCWD, opened.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name = candidate;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
    }
};

}  // namespace

const ReplaceCalls SystemReplaceCalls = {
    [](int folder, mode_t mode) { return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode); },
    ::fsync,
    ::linkat,
    ::renameat,
};

bool ReplaceFile(const std::string& path, std::string_view bytes, const ReplaceCalls& calls)
{
    const std::string folderPath = folderOf(path);
    const std::string file = nameOf(path);
    const OpenFolder folder(folderPath);
    if (folder.fd < 0)
        return false;
    Copy copy;
    // A file system without unnamed files says so with one of these (EISDIR on kernels that predate them).
    if (!copy.CreateUnnamed(folder.fd, calls) &&
        !((errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) && copy.CreateNamed(folderPath, file)))
        return false;
    const bool unnamed = copy.name.empty();
    // Owner-only whatever the process's file creation mask, since the contents may be a secret.
    bool replaced = ::fchmod(copy.held.Descriptor(), 0600) == 0 && writeAll(copy.held.Descriptor(), bytes) &&
                    calls.fsync(copy.held.Descriptor()) == 0;
    replaced = replaced && (!unnamed || copy.Name(folder.fd, file, calls));
    replaced = replaced && calls.renameat(folder.fd, copy.name.c_str(), folder.fd, file.c_str()) == 0;
    if (!replaced) {
        if (!copy.name.empty())
            ::unlinkat(folder.fd, copy.name.c_str(), 0);
        return false;
    }
    // The rename is on the disk only with the folder; a folder that cannot be synced loses only that.
    calls.fsync(folder.fd);
    return true;
}

void RemoveLeftoverCopies(const std::string& path)
{
    const std::string folderPath = folderOf(path);
    const std::string file = nameOf(path);
    DIR* folder = ::opendir(folderPath.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder))
        if (isCopyName(entry->d_name, file))
            PathLock::RemoveUnheld(folderPath + "/" + entry->d_name);
    ::closedir(folder);
}
