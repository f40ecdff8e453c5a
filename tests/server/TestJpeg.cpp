/*
 * Writes test JPEG images into memory with libjpeg. WriteJpeg sets the colour space and component
 * count from the spec, uses quality 95 and sets per-component sampling. It picks one sequential
 * scan, the library's progression, or a custom progressive script from greyScans, then asks
 * fillRow for each row in order and returns the compressed bytes. The script vector must outlive
 * compression, because info.scan_info only points into it.
 */
#include "tests/server/TestJpeg.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace tarvello::testserver {

namespace {

// A progressive scan script for one grey component with `count` scans: the DC scan, then each AC coefficient in
// a scan of its own, the first (count - 64) of them sent in two halves (successive approximation).
std::vector<jpeg_scan_info> greyScans(int count)
{
    // Each entry holds the component count, component index, first and last coefficient, and two
    // bit-shift values Ah and Al. count 66 gives halved 2: coefficients 1 and 2 get a first pass
    // with Al 1 and a refinement with Ah 1, making 1 + 4 + 61 = 66 scans. count 127 halves all 63
    // coefficients, making 127 scans.
    std::vector<jpeg_scan_info> scans{{1, {0}, 0, 0, 0, 0}};
    int halved = count - 64;
    for (int k = 1; k <= 63; ++k) {
        if (halved-- > 0) {
            scans.push_back({1, {0}, k, k, 0, 1});
            scans.push_back({1, {0}, k, k, 1, 0});
        } else {
            scans.push_back({1, {0}, k, k, 0, 0});
        }
    }
    return scans;
}

}  // namespace

std::string WriteJpeg(const JpegSpec& spec, const std::function<void(int y, unsigned char* samples)>& fillRow)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = spec.width;
    info.image_height = spec.height;
    const bool grey = spec.colours == JpegColours::Grey, cmyk = spec.colours == JpegColours::Cmyk;
    info.input_components = grey ? 1 : cmyk ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Only component 0 gets factors 2 by 2; the others keep 1, which gives 4:2:0. Without
    // subsampled, every factor is 1.
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = spec.subsampled && c == 0 ? 2 : 1;
    // scans from 64 up use the custom script; 0 uses jpeg_simple_progression; any other value
    // keeps the default single sequential scan.
    const std::vector<jpeg_scan_info> script = spec.scans >= 64 ? greyScans(spec.scans) : std::vector<jpeg_scan_info>{};
    if (spec.scans == 0)
        jpeg_simple_progression(&info);
    if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    // A single row buffer of width times components bytes is reused for every scanline.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(spec.width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        fillRow(static_cast<int>(info.next_scanline), row.data());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The output is copied before the buffer from jpeg_mem_dest is freed with std::free.
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

}  // namespace tarvello::testserver
