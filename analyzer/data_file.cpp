#include "analyzer/data_file.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

bool DataFile::Create(const char* path)
{
    path_ = path;
    std::error_code ignored;
    const auto type = std::filesystem::status(path_, ignored).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        records_.reset(std::fopen(path, "wb"));
        return records_ != nullptr;
    }
    // Nothing is emptied before the lock is held: the files may be another run's. The records' file is a new
    // one, so that they never go through a link or into a file that someone put there.
    switch (lock_.TakeNew(RecordsPath(path_))) {
    case PathLock::Result::kFailed:
        return false;
    case PathLock::Result::kHeld:
        throw std::runtime_error("The data file " + path_ + " is in use by another run!");
    case PathLock::Result::kTaken:
        break;
    }
    partPath_ = RecordsPath(path_);
    const File emptied(std::fopen(path, "wb"));
    if (!emptied)
        return false;
    const int descriptor = ::dup(lock_.Descriptor());
    if (descriptor < 0)
        return false;
    records_.reset(::fdopen(descriptor, "wb"));
    if (!records_)
        ::close(descriptor);
    return records_ != nullptr;
}

DataFile::~DataFile()
{
    records_.reset();
    if (!partPath_.empty())
        std::remove(partPath_.c_str());
}

void DataFile::Finish()
{
    const bool failed = std::ferror(records_.get()) != 0;
    bool written = std::fclose(records_.release()) == 0 && !failed;
    if (written && !partPath_.empty()) {
        std::error_code error;
        std::filesystem::rename(partPath_, path_, error);
        written = !error;
    }
    if (!written)
        throw std::runtime_error("Write error " + path_ + "!");
    partPath_.clear();
}
