/*
 * Holds one file opened read-only for the life of the object and reads all of it on request; a
 * failed open leaves the descriptor negative, and ReadAll then returns nothing.
 */
#include "platform/OpenedFile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

OpenedFile::OpenedFile(const UnicodeString& path) : fd_(::open(path.ToPathBytes().c_str(), O_RDONLY | O_CLOEXEC)) {}

OpenedFile::~OpenedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::string> OpenedFile::ReadAll() const
{
    if (fd_ < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    // pread leaves the file offset alone, so every read starts at the first byte.
    for (off_t offset = 0;;) {
        // An interrupted read is retried at the same offset, and a read of zero bytes ends the
        // file.
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
}
