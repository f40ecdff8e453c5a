/*
 * Scans the video's packets without decoding them: for each key-frame packet it records the
 * position and a digest of its bytes, tracks the longest gap between key frames (the last gap
 * running to the packet count), and notes the decoded pixel size. The digests then go to
 * RepeatsAStretch. Any failure, whether thrown or from reading, yields an empty result.
 */
#include "analyzer/key_frames.h"

#include <algorithm>
#include <map>

#include <opencv2/videoio.hpp>

#include "analyzer/frame_digest.h"

KeyFrames ScanKeyFrames(const char* path) noexcept
try {
    KeyFrames keys;
    cv::VideoCapture packets;
    // A format of -1 asks the library for raw packets, so grab and retrieve give packet bytes
    // rather than decoded pictures.
    if (!packets.open(path, cv::CAP_FFMPEG, {cv::CAP_PROP_FORMAT, -1}))
        return keys;
    keys.decodedBytesPerPixel = DecodedBytesPerPixel(packets.get(cv::CAP_PROP_CODEC_PIXEL_FORMAT));
    std::vector<PacketDigest> keyPackets;
    cv::Mat bytes;
    int packet = 0;
    for (; packets.grab(); ++packet)
        if (packets.get(cv::CAP_PROP_LRF_HAS_KEY_FRAME) != 0) {
            if (!packets.retrieve(bytes) || bytes.empty())
                return {};
            keyPackets.push_back(DigestFrame(bytes, 0, true).bytes);
            if (!keys.positions.empty())
                keys.longestInterval = std::max(keys.longestInterval, packet - keys.positions.back());
            keys.positions.push_back(packet);
        }
    if (!keys.positions.empty())
        keys.longestInterval = std::max(keys.longestInterval, packet - keys.positions.back());
    keys.packets = packet;
    keys.repeatsAStretch = RepeatsAStretch(keyPackets);
    return keys;
} catch (...) {
    return {};
}

bool RepeatsAStretch(const std::vector<PacketDigest>& keyPackets)
{
    std::map<PacketDigest, std::size_t> firstAt;  // where each packet came first
    std::size_t previousFirstAt = 0;
    for (std::size_t key = 0; key < keyPackets.size(); ++key) {
        // emplace keeps the first index for a repeated digest. For digests A B C A B, at runs
        // 0,1,2,0,1; at key 4 it is 1, below 4, and follows key 3's 0, so true.
        const std::size_t at = firstAt.emplace(keyPackets[key], key).first->second;
        if (key > 0 && at < key && previousFirstAt + 1 == at)
            return true;
        previousFirstAt = at;
    }
    return false;
}
