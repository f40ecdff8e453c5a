#include "key_frames.h"

#include <opencv2/videoio.hpp>

#include <algorithm>

KeyFrames ScanKeyFrames(const char* path) noexcept
try {
    KeyFrames keys;
    cv::VideoCapture packets;
    if (!packets.open(path, cv::CAP_FFMPEG, {cv::CAP_PROP_FORMAT, -1}))
        return keys;
    keys.decodedBytesPerPixel = DecodedBytesPerPixel(packets.get(cv::CAP_PROP_CODEC_PIXEL_FORMAT));
    int packet = 0;
    for (; packets.grab(); ++packet)
        if (packets.get(cv::CAP_PROP_LRF_HAS_KEY_FRAME) != 0) {
            if (!keys.positions.empty())
                keys.longestInterval = std::max(keys.longestInterval, packet - keys.positions.back());
            keys.positions.push_back(packet);
        }
    if (!keys.positions.empty())
        keys.longestInterval = std::max(keys.longestInterval, packet - keys.positions.back());
    return keys;
} catch (...) {
    return {};
}
