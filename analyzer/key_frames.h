#pragma once
#include "capture_memory.h"

#include <vector>

// Key frames of the video stream in decode order, found from its packets alone (nothing is decoded), and the
// decoded pictures' bytes a pixel.
struct KeyFrames {
    std::vector<int> positions;
    int longestInterval = 0;  // the last key frame's interval runs to the last packet
    double decodedBytesPerPixel = DecodedBytesPerPixel(-1);
};

// Reads every packet of the video stream once. Where the packets cannot be read, no key frame is known and the pass
// keeps to one capture.
KeyFrames ScanKeyFrames(const char* path) noexcept;

