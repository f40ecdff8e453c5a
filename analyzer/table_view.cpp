/*
 * Builds a table view sheet. InitTableView lays out a grid of cells sized to the content's aspect,
 * drawing the border rings, cell shadows and frames once. DrawTableViewCell then fills each cell
 * with a frame's scaled picture and its time label. FitsTableView and TableViewHeight measure a
 * default-constructed layout, so sizes can be checked before any sheet exists.
 */
#include "analyzer/table_view.h"

#include <cstdio>

#include <opencv2/imgproc.hpp>

namespace {

const double kLabelScale = 0.4;

cv::Scalar Colour(int rgb)
{
    // Unpacks 0xRRGGBB into OpenCV's blue, green, red order: 0x102030 gives (0x30, 0x20, 0x10).
    return cv::Scalar(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int CellWidth(const TableViewLayout& l)
{
    // What the sheet width leaves after both borders, two frame widths a cell and a gap on each
    // side of every column, split evenly and truncated.
    return (l.sheetWidth - 2 * l.border - 2 * l.columns * l.cellFrame - (l.columns + 1) * l.gap) / l.columns;
}

long long CellHeight(const TableViewLayout& l, int contentWidth, int contentHeight)
{
    // Keeps the content's aspect, truncated, in long long so the product cannot overflow; a cell
    // 180 wide for 1920x800 content gives 75.
    return static_cast<long long>(l.cellWidth) * contentHeight / contentWidth;
}

// The cells, their frames and the gaps, rounded up to a multiple of 8 rows; the border is not counted in.
long long SheetHeight(const TableViewLayout& l, long long cellHeight)
{
    const long long used = l.rows * cellHeight + 2 * l.rows * l.cellFrame + (l.rows + 1) * l.gap;
    // For instance 1013 rows become 1016.
    return (used + 7) / 8 * 8;
}

}  // namespace

bool FitsTableView(int contentWidth, int contentHeight)
{
    const TableViewLayout defaults;
    // False where the truncated cell height would be 0, as for content much wider than tall.
    return contentWidth >= 1 && contentHeight >= 1 &&
           static_cast<long long>(CellWidth(defaults)) * contentHeight / contentWidth >= 1;
}

long long TableViewHeight(int contentWidth, int contentHeight)
{
    TableViewLayout layout;
    layout.cellWidth = CellWidth(layout);
    return SheetHeight(layout, CellHeight(layout, contentWidth, contentHeight));
}

void InitTableView(TableViewState& s, int contentWidth, int contentHeight)
{
    TableViewLayout& l = s.layout;
    l.sheetWidth = 1920;
    l.columns = 10;
    l.rows = 10;
    l.cellWidth = CellWidth(l);
    l.cellHeight = static_cast<int>(CellHeight(l, contentWidth, contentHeight));
    CV_Assert(l.cellWidth > 0 && l.cellHeight > 0);
    l.sheetHeight = static_cast<int>(SheetHeight(l, l.cellHeight));

    s.sheet.create(l.sheetHeight, l.sheetWidth, CV_8UC3);
    s.sheet.setTo(Colour(s.backgroundColour));
    // Each pass draws a one-pixel ring inset by i, so the rings fill the border.
    for (int i = 0; i < l.border; ++i)
        cv::rectangle(s.sheet, cv::Point(i, i), cv::Point(l.sheetWidth - i - 1, l.sheetHeight - i - 1),
                      Colour(s.frameColour), 1, cv::LINE_8);
    const int f = l.cellFrame;
    const int o = s.shadowOffset;
    // The shadow goes first, shifted o pixels right and down, and the frame over it, so only the
    // shadow's offset edge stays visible.
    for (int cell = 0; cell < l.rows * l.columns; ++cell) {
        const cv::Point p = TableCellOrigin(l, cell);
        if (o > 0)
            cv::rectangle(s.sheet, cv::Point(p.x + o - f, p.y + o - f),
                          cv::Point(p.x + l.cellWidth + f + o - 1, p.y + l.cellHeight + f + o - 1),
                          Colour(s.shadowColour), cv::FILLED, cv::LINE_8);
        if (f > 0)
            cv::rectangle(s.sheet, cv::Point(p.x - f, p.y - f),
                          cv::Point(p.x + l.cellWidth + f - 1, p.y + l.cellHeight + f - 1), Colour(s.frameColour),
                          cv::FILLED, cv::LINE_8);
    }
    // One frame index per cell, filled in later by PlanTableCells.
    l.cellFrames.assign(static_cast<std::size_t>(l.rows) * l.columns, 0);
}

cv::Point TableCellOrigin(const TableViewLayout& l, int cell)
{
    const int row = cell / l.columns;
    const int column = cell % l.columns;
    // The space the cells leave inside the border is spread as columns + 1 equal gaps, and
    // likewise rows + 1 gaps down the sheet.
    const double spareWidth = l.sheetWidth - 2 * l.border - l.columns * l.cellWidth;
    const double spareHeight = l.sheetHeight - 2 * l.border - l.rows * l.cellHeight;
    const double x = spareWidth / (l.columns + 1) * (column + 1) + l.border + l.cellWidth * column;
    const double y = (row + 1) * (spareHeight / (l.rows + 1)) + l.border + l.cellHeight * row;
    return {static_cast<int>(x), static_cast<int>(y)};
}

// Hours appear only from an hour on: 3725 gives 1:02:05, 65 gives 01:05.
std::string TimeLabel(int seconds)
{
    int hours = 0;
    int minutes = 0;
    if (seconds >= 3600) {
        hours = seconds / 3600;
        seconds %= 3600;
    }
    if (seconds >= 60) {
        minutes = seconds / 60;
        seconds %= 60;
    }
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%i:%02i:%02i", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%02i:%02i", minutes, seconds);
    return text;
}

cv::Mat TableViewCellPicture(const TableViewLayout& l, const cv::Mat& content)
{
    cv::Mat picture;
    cv::resize(content, picture, cv::Size(l.cellWidth, l.cellHeight), 0, 0, cv::INTER_LINEAR);
    return picture;
}

void DrawTableViewCell(TableViewState& s, int cell, const cv::Mat& picture, int frameIndex)
{
    const TableViewLayout& l = s.layout;
    s.nextCell = cell + 1;
    const cv::Point p = TableCellOrigin(l, cell);
    picture.copyTo(s.sheet(cv::Rect(p.x, p.y, l.cellWidth, l.cellHeight)));

    // Frame index over frame rate, truncated to whole seconds.
    const std::string label = TimeLabel(static_cast<int>(frameIndex / s.frameRate));
    int baseline = 0;
    const int textWidth = cv::getTextSize(label, cv::FONT_HERSHEY_SIMPLEX, kLabelScale, 1, &baseline).width;
    // Right-aligned at the cell's bottom edge; the shadow copy, one pixel right and lower, is
    // drawn first so the label covers it.
    const int right = p.x + l.cellWidth - textWidth;
    const int bottom = p.y + l.cellHeight;
    cv::putText(s.sheet, label, cv::Point(right + 1, bottom - 1), cv::FONT_HERSHEY_SIMPLEX, kLabelScale,
                Colour(s.labelShadowColour), 1, cv::LINE_8);
    cv::putText(s.sheet, label, cv::Point(right, bottom - 2), cv::FONT_HERSHEY_SIMPLEX, kLabelScale,
                Colour(s.labelColour), 1, cv::LINE_8);
}
