#pragma once
// The record picture that get_image.php sends: JPEG bytes from a server, decoded only when the picture is one a
// record can have and decoding it costs a bounded time and memory. The largest picture of a record is the
// analyzer's tallest table view picture, 1920 × 65 500, one scan.

#include <cstddef>
#include <string_view>

#include <QImage>

// A longer reply is not held, let alone decoded.
inline constexpr std::size_t MaxRecordPictureBytes = 600'000'000;
// A picture whose header announces more pixels is not decoded: nothing is allocated for it.
inline constexpr long long MaxRecordPicturePixels = 128'000'000;
// Each scan of a progressive picture is a pass over all of it: a picture of more scans is not decoded.
inline constexpr int MaxRecordPictureScans = 100;
// The most that the reply's bytes, the decoder's own buffers and the decoded picture may take together; with the
// rest of the client (well under 150 MB with its windows shown) the record form stays under 1 GB.
inline constexpr std::size_t MaxRecordPictureWorkingBytes = 850'000'000;

// The picture in `bytes`, four bytes a pixel; a null image when they hold no JPEG picture, or one beyond the
// bounds above.
QImage DecodeRecordPicture(std::string_view bytes);
