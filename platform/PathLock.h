#pragma once
// An exclusive hold on a file or folder that other processes can see and that the system drops when the
// holder closes it or its process ends in any way, a crash or a kill included: nothing is ever left held.

#include <string>

#include <sys/types.h>

class PathLock {
public:
    enum class Result { kTaken, kHeld, kFailed };

    PathLock() = default;
    ~PathLock() { Release(); }
    PathLock(PathLock&& other) noexcept;
    PathLock& operator=(PathLock&& other) noexcept;
    PathLock(const PathLock&) = delete;
    PathLock& operator=(const PathLock&) = delete;

    // Opens path (a folder, or a file created when missing, never emptied) and takes the lock without waiting.
    // kHeld: another holder has it (another process, or another PathLock of this one); kFailed: the path cannot
    // be opened. Any lock held before is released first. The descriptor is not passed on to started programs.
    Result Take(const std::string& path);
    // Creates a new file at path with the given mode, exclusively (never through a name or link that is there
    // already), and takes the lock on it. What is at path and held by nobody, as a holder that was killed leaves
    // it, is removed first (the name only: a link's target stays as it is). kHeld: another holder holds what is
    // at path, which stays; kFailed: the file cannot be created, or what is there cannot be removed.
    Result TakeNew(const std::string& path, mode_t mode = 0666);
    // Takes the lock on a file opened already; the PathLock owns the descriptor from then on, and closes it at
    // once when the lock cannot be had.
    Result Hold(int descriptor);
    void Release();

    // Removes the name path unless a holder holds what it names. kTaken: nothing is left at path (also when
    // nothing was there); kHeld: it is held and stays; kFailed: it cannot be removed.
    static Result RemoveUnheld(const std::string& path);

    bool Held() const { return fd_ >= 0; }
    // The open descriptor (read and write for a file), valid while held; -1 otherwise.
    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
};
