#include "analyzer/capture_memory.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// The video library's pixel format code of four bytes, lowest first.
double Code(char a, char b, char c, char d)
{
    return static_cast<double>(static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}

TEST(CaptureMemory, BytesAPixelOfEachPixelFormat)
{
    struct Case {
        const char* name;
        double code;
        double bytes;
    };
    const Case cases[] = {
        {"4:2:0 planar", Code('I', '4', '2', '0'), 1.5},
        {"4:2:0 planar, chroma swapped", Code('Y', 'V', '1', '2'), 1.5},
        {"4:2:0 semi-planar", Code('N', 'V', '1', '2'), 1.5},
        {"4:2:0 semi-planar, chroma swapped", Code('N', 'V', '2', '1'), 1.5},
        {"4:2:2 planar", Code('Y', '4', '2', 'B'), 2},
        {"4:2:2 packed", Code('Y', 'U', 'Y', '2'), 2},
        {"4:2:2 packed, chroma first", Code('U', 'Y', 'V', 'Y'), 2},
        {"4:4:4 planar", Code('4', '4', '4', 'P'), 3},
        {"grey", Code('Y', '8', '0', '0'), 1},
        // The codes past 8 bits: chroma layout (11 for 4:2:0, 10 for 4:2:2, 0 for 4:4:4), then the bit depth.
        {"4:2:0, 9 bits", Code('Y', '3', 11, 9), 3},
        {"4:2:0, 10 bits", Code('Y', '3', 11, 10), 3},
        {"4:2:2, 10 bits", Code('Y', '3', 10, 10), 4},
        {"4:4:4, 10 bits", Code('Y', '3', 0, 10), 6},
        {"4:2:0, 16 bits", Code('Y', '3', 11, 16), 3},
        // What is not known counts as the most that a common format takes.
        {"unknown", Code('R', 'G', 'B', '3'), 6},
        {"none", -1, 6},
        {"zero", 0, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodedBytesPerPixel(c.code), c.bytes) << c.name;
}

TEST(CaptureMemory, MemoryOfOneCaptureBySizeBytesAPixelAndDecoderThreads)
{
    // A capture holds 18 decoded pictures, one more for each of the library's decoder threads (16 at most), and 7
    // converted frames of 3 bytes a pixel on one thread, 13 on the library's threads.
    struct Case {
        const char* name;
        cv::Size size;
        double bytesPerPixel;
        int cores;
        double oneThread;
        double libraryThreads;
    };
    const Case cases[] = {
        {"1080p 4:2:0 on 8 cores", {1920, 1080}, 1.5, 8, 99532800, 161740800},
        {"1080p 4:2:0 on 32 cores, 16 decoder threads", {1920, 1080}, 1.5, 32, 99532800, 186624000},
        {"1080p 10-bit 4:2:2 on 1 core", {1920, 1080}, 4, 1, 192844800, 238464000},
        {"480p 4:2:0, no core count known", {640, 480}, 1.5, 0, 14745600, 20736000},
    };
    for (const Case& c : cases) {
        const CaptureMemory memory = MemoryOfACapture(c.size, c.bytesPerPixel, c.cores);
        EXPECT_EQ(memory.oneThread, c.oneThread) << c.name;
        EXPECT_EQ(memory.libraryThreads, c.libraryThreads) << c.name;
    }
}

}  // namespace
