#include "platform/PathLock.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the name path (not followed when a link) is the file open at descriptor.
bool NamesFile(const std::string& path, int descriptor)
{
    struct stat named {
    }, opened{};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(descriptor, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

bool Unlinked(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

PathLock::PathLock(PathLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PathLock& PathLock::operator=(PathLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

PathLock::Result PathLock::Take(const std::string& path)
{
    Release();
    // A folder opens read-only; a file opens for reading and writing so that its holder can use it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EISDIR)
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Result::kFailed;
    return Hold(fd);
}

PathLock::Result PathLock::TakeNew(const std::string& path, mode_t mode)
{
    Release();
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return Result::kFailed;
        if (fd < 0) {
            const Result removed = RemoveUnheld(path);
            if (removed != Result::kTaken)
                return removed;
            continue;
        }
        // Until the lock is on it, the new file looks like a leftover to another taker, who may remove it: then
        // the name is that taker's now, or free again.
        const Result held = Hold(fd);
        if (held != Result::kTaken || NamesFile(path, fd_))
            return held;
        Release();
    }
}

PathLock::Result PathLock::Hold(int descriptor)
{
    Release();
    // flock belongs to the open file, not the process: a second open in this process is refused as well.
    int locked;
    do
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(descriptor);
        return held ? Result::kHeld : Result::kFailed;
    }
    fd_ = descriptor;
    return Result::kTaken;
}

void PathLock::Release()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

PathLock::Result PathLock::RemoveUnheld(const std::string& path)
{
    for (;;) {
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0)
            return errno == ENOENT ? Result::kTaken : Result::kFailed;
        // Holders hold regular files; a link, a pipe or a device is opened by nobody here, only its name removed.
        if (!S_ISREG(named.st_mode))
            return Unlinked(path) ? Result::kTaken : Result::kFailed;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            return Result::kTaken;
        if (fd < 0)
            return Result::kFailed;
        PathLock probe;
        const Result held = probe.Hold(fd);
        if (held != Result::kTaken)
            return held;
        // Removed while the probe holds it, and only when the name still is the file probed; else it is looked
        // at again.
        if (NamesFile(path, probe.Descriptor()))
            return Unlinked(path) ? Result::kTaken : Result::kFailed;
    }
}
