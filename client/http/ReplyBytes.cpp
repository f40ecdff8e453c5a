#include "client/http/ReplyBytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

// The block comes from malloc and grows by realloc: a large block is remapped by the system, not copied, and the
// part not written yet takes no memory, so doubling the room costs neither time nor memory.
ReplyBytes::~ReplyBytes()
{
    std::free(data_);
}

ReplyBytes::ReplyBytes(ReplyBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

ReplyBytes& ReplyBytes::operator=(ReplyBytes&& other) noexcept
{
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
}

bool ReplyBytes::Reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return true;
    char* grown = static_cast<char*>(std::realloc(data_, capacity));
    if (!grown)
        return false;
    data_ = grown;
    capacity_ = capacity;
    return true;
}

bool ReplyBytes::Append(const char* data, std::size_t length)
{
    if (length == 0)
        return true;
    if (length > capacity_ - size_ && !Reserve(std::max(size_ + length, 2 * capacity_)))
        return false;
    std::memcpy(data_ + size_, data, length);
    size_ += length;
    return true;
}
