/*
 * Measures the black bars on each edge of sample frames and turns the remaining content into a
 * 16:9 crop line. DetectBorders only ever lowers the stored counts, so SelectAspectCrop reads bars
 * gathered over all samples so far.
 */
#include "analyzer/border_detector.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// One line of n pixels, the first at p and each next one step bytes further.
bool IsBorderLine(const BorderDetector& d, const std::uint8_t* p, int n, std::ptrdiff_t step)
{
    const int threshold = d.darkThreshold;
    int dark = 0;
    int run = 0;
    int longestRun = 0;
    for (int i = 0; i < n; ++i, p += step) {
        // A pixel is dark only when all three of its channels are at or below the threshold.
        if (p[0] <= threshold && p[1] <= threshold && p[2] <= threshold) {
            ++dark;
            longestRun = std::max(longestRun, ++run);
        } else {
            run = 0;
        }
    }
    // The integer percentages truncate. With n = 1920, 1536 dark pixels give exactly 80 and pass,
    // while 1535 give 79 and fail.
    return dark * 100 / n >= d.darkShare && longestRun * 100 / n >= d.runShare;
}

// Consecutive border lines from first on, each next line stride bytes further, at most limit of them.
int CountBorderLines(const BorderDetector& d, const std::uint8_t* first, std::ptrdiff_t stride, int limit,
                     int lineLength, std::ptrdiff_t pixelStep)
{
    int count = 0;
    // Counting stops at the first line that is not a border, so a bright line hides any bars
    // beyond it.
    while (count < limit && IsBorderLine(d, first + count * stride, lineLength, pixelStep))
        ++count;
    return count;
}

}  // namespace

void DetectBorders(BorderDetector& d, const cv::Mat& frame)
{
    CV_Assert(frame.type() == CV_8UC3 && frame.isContinuous() && frame.cols > 0 && frame.rows > 0);
    const int columns = frame.cols;
    const int rows = frame.rows;
    d.frameWidth = columns;
    d.frameHeight = rows;

    const std::uint8_t* data = frame.data;
    const std::ptrdiff_t pixel = 3;
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(columns) * pixel;
    const std::uint8_t* lastRow = data + (rows - 1) * row;
    const std::uint8_t* lastColumn = data + (columns - 1) * pixel;

    // Each side is searched over at most half the frame, so within one frame the opposite counts
    // never overlap.
    d.top = std::min(d.top, CountBorderLines(d, data, row, rows / 2, columns, pixel));
    // Negative strides walk the bottom and right edges inward, and columns use the row size as
    // their pixel step.
    d.bottom = std::min(d.bottom, CountBorderLines(d, lastRow, -row, rows / 2, columns, pixel));
    d.left = std::min(d.left, CountBorderLines(d, data, pixel, columns / 2, rows, row));
    d.right = std::min(d.right, CountBorderLines(d, lastColumn, -pixel, columns / 2, rows, row));
}

std::string SelectAspectCrop(const BorderDetector& d)
{
    const int contentWidth = d.frameWidth - d.left - d.right;
    const int contentHeight = d.frameHeight - d.top - d.bottom;
    const double ratio = static_cast<double>(contentWidth) / contentHeight;
    const double wideRatio = 1.7677777777777777;  // 16:9 less 0.01
    // The negated test also rejects a NaN ratio.
    if (!(ratio >= wideRatio))
        return {};
    // For example, 1920x1080 with 140-row bars leaves 1920x800 (ratio 2.4). Then w = 12800 / 9 =
    // 1422, left2 = 249 and right2 = 1920 - 249 - 1422 = 249.
    const int w = contentHeight * 16 / 9;
    int left2 = 0;
    int right2 = 0;
    if (d.frameWidth > w) {
        left2 = (d.frameWidth - w) / 2;
        right2 = d.frameWidth - left2 - w;
    }
    char line[160];
    std::snprintf(line, sizeof line, " >>> w=%i h=%i Left2=%i Right2=%i Width=%i\n", w, contentHeight, left2, right2,
                  d.frameWidth);
    return line;
}
