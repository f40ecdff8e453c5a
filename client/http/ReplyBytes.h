#pragma once
// The bytes of a reply as they arrive, in one block that grows in place: a reply of unknown length takes about its
// own size on the way, never a copy beside a block of twice its size, and hands its bytes on without a copy.

#include <cstddef>
#include <string_view>

class ReplyBytes {
public:
    ReplyBytes() = default;
    ~ReplyBytes();
    ReplyBytes(ReplyBytes&& other) noexcept;
    ReplyBytes& operator=(ReplyBytes&& other) noexcept;
    ReplyBytes(const ReplyBytes&) = delete;
    ReplyBytes& operator=(const ReplyBytes&) = delete;

    // Room for `capacity` bytes in all; false when the memory cannot be had.
    bool Reserve(std::size_t capacity);
    // false when the memory cannot be had; the bytes held stay as they were.
    bool Append(const char* data, std::size_t length);

    std::string_view View() const { return {data_, size_}; }
    std::size_t size() const { return size_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
