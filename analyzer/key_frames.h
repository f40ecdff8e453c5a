#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "analyzer/capture_memory.h"

// Key frames of the video stream in decode order, found from its packets alone (nothing is decoded), and the
// decoded pictures' bytes a pixel.
struct KeyFrames {
    std::vector<int> positions;
    int longestInterval = 0;  // the last key frame's interval runs to the last packet
    double decodedBytesPerPixel = DecodedBytesPerPixel(-1);
    int packets = 0;  // of the video stream: its frames, or its fields where they are coded apart
    // Whether the stream may hold a stretch twice (RepeatsAStretch): a recording cut and recorded again from its
    // start, a segment of a live stream fetched twice, or copies of a clip joined one after another.
    bool repeatsAStretch = false;
};

// Reads every packet of the video stream once. Where the packets cannot be read, or a key frame's packet cannot be
// compared, no key frame is known and the pass keeps to one capture.
KeyFrames ScanKeyFrames(const char* path) noexcept;

// Digest of a packet's bytes.
using PacketDigest = std::array<std::uint64_t, 2>;

// Whether the key frames' packets, in decode order, hold a stretch twice: a key frame and the one after it whose
// packets both came before, the one right after the other. A single key frame that comes again (a black picture
// coded alike at two places) cannot make a run of agreeing frames as long as a join, which spans a whole key-frame
// interval, nor can a still picture whose key frames all come alike.
bool RepeatsAStretch(const std::vector<PacketDigest>& keyPackets);
