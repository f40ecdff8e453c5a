#pragma once
// JPEG pictures of every kind a catalogue server may send, written by the JPEG library at test time: grey, colour or
// CMYK, colour whole or at half resolution, in one scan or progressive.

#include <functional>
#include <string>

namespace tarvello::testserver {

enum class JpegColours { Grey, YCbCr, Cmyk };

struct JpegSpec {
    int width = 64;
    int height = 48;
    JpegColours colours = JpegColours::YCbCr;
    bool subsampled = false;  // colour at half resolution both ways (4:2:0); else every component whole
    int scans = 1;            // 1: one sequential scan; 0: the library's own progression; 64 to 127: grey, progressive
};

// `fillRow(y, samples)` gives row y: width samples of 1 (grey), 3 (RGB) or 4 (CMYK) bytes each.
std::string WriteJpeg(const JpegSpec& spec, const std::function<void(int y, unsigned char* samples)>& fillRow);

}  // namespace tarvello::testserver
