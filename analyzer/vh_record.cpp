/*
 * Builds a frame's 90-byte brightness fingerprint from sums of BGR bytes. ComputeVHGeometry places
 * a 4 x 4 grid over the centred square and a 7 x 11 lattice of small blocks around the content's
 * centre. VHSums takes one content row at a time through AddRow, adding each row's bytes to every
 * grid cell and block that the row crosses. Record then turns those sums into rounded means in
 * record order. FillVHRecord runs one pass over the rows before taking the record.
 */
#include "analyzer/vh_record.h"

#include <algorithm>

#include "analyzer/byte_sums.h"
#include "analyzer/content_rows.h"

namespace {

// Grid cells in record order: the four 2 x 2 quarters, each in row order without the grid's corner.
constexpr int kCellOrder[12][2] = {{0, 1}, {1, 0}, {1, 1}, {0, 2}, {1, 2}, {1, 3},
                                   {2, 0}, {2, 1}, {3, 1}, {2, 2}, {2, 3}, {3, 2}};

bool IsGridCorner(int row, int column)
{
    return (row == 0 || row == VHGeometry::kGrid - 1) && (column == 0 || column == VHGeometry::kGrid - 1);
}

// Mean of blue + green + red over n pixels whose bytes sum to sum, rounded half up.
std::uint8_t Brightness(std::uint64_t sum, std::uint64_t n)
{
    // Adding 3 * (n / 2) before the division rounds half up: for sum 10 over n = 2 pixels, (10 +
    // 3) / 6 = 2, and the true mean is 1.67.
    return static_cast<std::uint8_t>((sum + 3 * (n / 2)) / (3 * n));
}

}  // namespace

VHGeometry ComputeVHGeometry(int width, int height)
{
    VHGeometry g;
    const int side = std::min(width, height);
    g.squareSide = side;
    g.squareX = width >= height ? (width - height) / 2 : 0;
    g.squareY = width >= height ? 0 : (height - width) / 2;
    for (int i = 0; i < VHGeometry::kGrid; ++i) {
        // Integer edges share the side out with no gaps: for side 14 the edges are 0, 3, 7 and 10,
        // and the sizes are 3, 4, 3 and 4.
        g.cellEdge[i] = i * side / 4;
        g.cellSize[i] = (i + 1) * side / 4 - i * side / 4;
    }

    // Each double operation is rounded on its own, in this order, so the truncated positions are exact.
    const double pitch = side / 7.0;
    const double blockSide = (side * 0.5) / 7.0;
    const double halfBlock = blockSide * 0.5;
    const double centreX = width * 0.5;
    const double centreY = height * 0.5;
    double firstX = 0;
    double secondX = 0;
    for (int k = -5; k <= 5; ++k) {
        const double x = (centreX + k * pitch) - halfBlock;
        g.blockX[k + 5] = static_cast<int>(x);
        if (k == -5)
            firstX = x;
        if (k == -4)
            secondX = x;
    }
    for (int r = -3; r <= 3; ++r)
        g.blockY[r + 3] = static_cast<int>((centreY + r * pitch) - halfBlock);
    // The test uses the untruncated x, because truncation toward zero would turn -0.5 into 0 and
    // count a block as inside.
    g.widthClass = firstX >= 0 ? 3 : secondX >= 0 ? 2 : 1;
    g.blockSide = static_cast<int>(blockSide);
    return g;
}

VHSums::VHSums(int width, int height) : g_(ComputeVHGeometry(width, height)), width_(width)
{
    // A side of at least 14 makes blockSide = side / 14 at least 1, so Brightness never divides by
    // zero.
    CV_Assert(g_.squareSide >= 14);
}

void VHSums::AddRow(const std::uint8_t* row, int y)
{
    const int squareRow = y - g_.squareY;
    if (squareRow >= 0 && squareRow < g_.squareSide) {
        int gridRow = VHGeometry::kGrid - 1;
        // Finds the last grid line at or above this row; edge 0 is 0, so the loop stops. For side
        // 14, square row 5 falls in grid row 1.
        while (squareRow < g_.cellEdge[gridRow])
            --gridRow;
        for (int column = 0; column < VHGeometry::kGrid; ++column)
            if (!IsGridCorner(gridRow, column))
                cells_[gridRow * VHGeometry::kGrid + column] +=
                    SumBytes(row + static_cast<std::size_t>(g_.squareX + g_.cellEdge[column]) * 3,
                             static_cast<std::size_t>(g_.cellSize[column]) * 3);
    }
    // Block rows always lie inside: the square's side is at most the content's height.
    const int b = g_.blockSide;
    for (int r = 0; r < VHGeometry::kBlockRows; ++r) {
        if (y < g_.blockY[r] || y >= g_.blockY[r] + b)
            continue;
        for (int k = 0; k < VHGeometry::kBlockColumns; ++k) {
            const int x = g_.blockX[k];
            // A block that is only partly inside is never summed, and Record writes 0 for it by
            // the same test.
            if (x >= 0 && x + b <= width_)
                blocks_[r * VHGeometry::kBlockColumns + k] +=
                    SumBytes(row + static_cast<std::size_t>(x) * 3, static_cast<std::size_t>(b) * 3);
        }
    }
}

VHRecord VHSums::Record() const
{
    VHRecord record;
    auto byte = record.begin();
    *byte++ = static_cast<std::uint8_t>(g_.widthClass);
    for (const auto& [row, column] : kCellOrder)
        *byte++ = Brightness(cells_[row * VHGeometry::kGrid + column],
                             static_cast<std::uint64_t>(g_.cellSize[column]) * g_.cellSize[row]);
    const int b = g_.blockSide;
    for (int r = 0; r < VHGeometry::kBlockRows; ++r)
        for (int k = 0; k < VHGeometry::kBlockColumns; ++k) {
            const int x = g_.blockX[k];
            *byte++ = (x < 0 || x + b > width_)
                          ? 0
                          : Brightness(blocks_[r * VHGeometry::kBlockColumns + k], static_cast<std::uint64_t>(b) * b);
        }
    return record;
}

void FillVHRecord(const cv::Mat& content, VHRecord& record)
{
    VHSums sums(content.cols, content.rows);
    AddContentRows(content, sums);
    record = sums.Record();
}

void WriteVHRecord(VHWriter& writer, const VHRecord& record)
{
    writer.record = record;
    std::fwrite(writer.record.data(), writer.record.size(), 1, writer.file);
}
