#include "client/RecordPicture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace {

// What the markers of a JPEG stream tell before anything of it is decoded.
struct JpegLayout {
    struct Component {
        int h, v;  // sampling factors
    };
    int width = 0;
    int height = 0;
    std::vector<Component> components;
    bool progressive = false;
    int scans = 0;
};

int byteAt(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}
int word(std::string_view bytes, std::size_t at)
{
    return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
}

// Reads a frame header's segment (after its length) into `layout`; false for a frame that the JPEG library here
// does not decode (other than 8 bits a sample, a height left to a later marker, other than 1, 3 or 4 components).
bool readFrame(std::string_view segment, JpegLayout& layout)
{
    if (segment.size() < 6 || byteAt(segment, 0) != 8)
        return false;
    layout.height = word(segment, 1);
    layout.width = word(segment, 3);
    const int count = byteAt(segment, 5);
    if (layout.width == 0 || layout.height == 0 || (count != 1 && count != 3 && count != 4) ||
        segment.size() < 6 + 3 * static_cast<std::size_t>(count))
        return false;
    for (int c = 0; c < count; ++c) {
        const int sampling = byteAt(segment, 6 + 3 * c + 1);
        const JpegLayout::Component component{sampling >> 4, sampling & 0x0F};
        if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4)
            return false;
        layout.components.push_back(component);
    }
    return true;
}

// Walks the markers as the JPEG library reads them, without decoding: bytes up to an 0xFF, fill bytes 0xFF and
// 0xFF 0x00 (a data byte inside a scan) are passed over, so the entropy-coded data of each scan is skipped on the
// way to the next marker. Stops at the end of the picture, at the end of the bytes, or once there are more scans
// than a picture may have. nullopt when the bytes are no JPEG picture that the library decodes.
std::optional<JpegLayout> readLayout(std::string_view bytes)
{
    if (bytes.size() < 2 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8)
        return std::nullopt;
    JpegLayout layout;
    bool framed = false;
    std::size_t at = 2;
    while (layout.scans <= MaxRecordPictureScans) {
        int marker = 0;
        while (marker == 0) {
            const std::size_t ff = bytes.find('\xFF', at);
            if (ff == std::string_view::npos)
                break;
            at = ff + 1;
            while (at < bytes.size() && byteAt(bytes, at) == 0xFF)
                ++at;
            if (at == bytes.size())
                break;
            marker = byteAt(bytes, at++);
        }
        if (marker == 0 || marker == 0xD9)  // the end of the bytes or of the picture
            break;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)  // restart markers and TEM carry nothing
            continue;
        if (marker == 0xD8 || at + 2 > bytes.size() || word(bytes, at) < 2)
            return std::nullopt;
        const std::string_view segment = bytes.substr(at + 2, word(bytes, at) - 2);
        at += 2 + segment.size();
        switch (marker) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC9:
        case 0xCA:  // sequential or progressive; Huffman or arithmetic
            if (framed || !readFrame(segment, layout))
                return std::nullopt;
            framed = true;
            layout.progressive = marker == 0xC2 || marker == 0xCA;
            break;
        case 0xC3:
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xCB:
        case 0xCD:
        case 0xCE:
        case 0xCF:  // lossless, hierarchical
            return std::nullopt;
        case 0xDA:
            if (!framed)
                return std::nullopt;
            ++layout.scans;
            break;
        default:
            break;
        }
    }
    if (!framed || layout.scans == 0)
        return std::nullopt;
    return layout;
}

// The decoder's coefficients of the whole picture, which it keeps when the picture comes in several scans: 64
// coefficients of two bytes for each 8 × 8 block of each component, at the component's own resolution, in whole
// blocks of its sampling factors, as the JPEG library allocates them.
std::size_t coefficientBytes(const JpegLayout& layout)
{
    if (!layout.progressive && layout.scans == 1)
        return 0;
    int maxH = 1, maxV = 1;
    for (const JpegLayout::Component& c : layout.components) {
        maxH = std::max(maxH, c.h);
        maxV = std::max(maxV, c.v);
    }
    const auto blocks = [](long long pixels, int factor, int maxFactor) {
        const long long inBlocks = (pixels * factor + 8LL * maxFactor - 1) / (8LL * maxFactor);
        return (inBlocks + factor - 1) / factor * factor;
    };
    std::size_t bytes = 0;
    for (const JpegLayout::Component& c : layout.components)
        bytes += static_cast<std::size_t>(blocks(layout.width, c.h, maxH) * blocks(layout.height, c.v, maxV)) * 64 * 2;
    return bytes;
}

struct ErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void leaveDecode(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1);
}

void dropMessage(j_common_ptr) {}

// CMYK as Qt's JPEG reader turned it into RGB (the inverted CMYK that Adobe's programs write), in place.
void cmykToRgb(uchar* row, int width)
{
    auto* out = reinterpret_cast<QRgb*>(row);
    for (int i = 0; i < width; ++i, row += 4)
        out[i] = qRgb(row[3] * row[0] / 255, row[3] * row[1] / 255, row[3] * row[2] / 255);
}

// Decodes into `picture`, which has the frame's size; `decoderBytes` bounds the library's whole-picture buffers.
// Damaged data decodes as the library makes it up (grey where it ends); an error of the library gives false.
bool decodeInto(QImage& picture, std::string_view bytes, std::size_t decoderBytes)
{
    jpeg_decompress_struct info;
    ErrorExit error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = leaveDecode;
    error.manager.output_message = dropMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Past this the library asks for a backing store, which it has none of here: an error, not an allocation.
    info.mem->max_memory_to_use = static_cast<long>(decoderBytes);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;  // BGRX is the byte order of QImage::Format_RGB32
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != picture.width() ||
        static_cast<int>(info.output_height) != picture.height() || info.output_components != 4)
        leaveDecode(reinterpret_cast<j_common_ptr>(&info));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            cmykToRgb(row, picture.width());
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

// The working memory counted: the reply's bytes, the picture at four bytes a pixel, and the decoder's coefficients
// where it keeps them. The decoder's other buffers hold a few rows and fit in the margin of the bound.
QImage DecodeRecordPicture(std::string_view bytes)
{
    const std::optional<JpegLayout> layout = readLayout(bytes);
    if (!layout || layout->scans > MaxRecordPictureScans ||
        static_cast<long long>(layout->width) * layout->height > MaxRecordPicturePixels)
        return QImage();
    const std::size_t pictureBytes = static_cast<std::size_t>(layout->width) * layout->height * 4;
    const std::size_t workingBytes = bytes.size() + pictureBytes + coefficientBytes(*layout);
    if (workingBytes > MaxRecordPictureWorkingBytes)
        return QImage();
    QImage picture(layout->width, layout->height, QImage::Format_RGB32);
    if (picture.isNull() || !decodeInto(picture, bytes, MaxRecordPictureWorkingBytes - bytes.size() - pictureBytes))
        return QImage();
    return picture;
}
