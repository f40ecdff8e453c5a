#include "client/ToolOutputs.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

namespace {

// One "%i" conversion of the C library at `text`: leading blanks, a sign, then decimal digits, or hexadecimal
// digits after 0x, or octal digits after 0. Nothing when no number starts there or it does not fit an int, where
// scanf's result would be undefined. `end`, when given, receives the position after the number.
std::optional<int> scanCInt(const char* text, const char** end = nullptr)
{
    errno = 0;
    char* stop = nullptr;
    const long value = std::strtol(text, &stop, 0);
    if (stop == text || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    if (end)
        *end = stop;
    return static_cast<int>(value);
}

// The ratio "a b" ("%i %i") that follows a marker at `start` in the line, after blanking the separators among the
// 16 characters behind the one at `start` (the window stops at the line's end). Nothing when the line does not
// hold two integers there or the second is 0.
std::optional<double> readRatio(std::string line, size_t start, std::string_view separators)
{
    for (size_t i = start + 1; i <= start + 16 && i < line.size(); ++i)
        if (separators.find(line[i]) != std::string_view::npos)
            line[i] = ' ';
    const char* rest = line.c_str() + start;
    const std::optional<int> numerator = scanCInt(rest, &rest);
    const std::optional<int> denominator = numerator ? scanCInt(rest) : std::nullopt;
    if (!denominator || *denominator == 0)
        return std::nullopt;
    return static_cast<double>(*numerator) / *denominator;
}

bool isVideoStreamLine(std::string_view line)
{
    static const std::regex streamLine(R"(^[ \t]*Stream #[^ ]+: Video:)");
    return std::regex_search(line.begin(), line.end(), streamLine);
}

// The display ratio of square pixels: width / height of the first frame size ("320x240") in `text`; 0 when it
// names none. Codec tags such as "0x31637661" are no size.
double frameRatio(std::string_view text)
{
    static const std::regex frameSize(R"((?:^|[ ,])([1-9][0-9]*)x([1-9][0-9]*)(?![0-9A-Za-z]))");
    std::match_results<std::string_view::const_iterator> size;
    if (!std::regex_search(text.begin(), text.end(), size, frameSize))
        return 0;
    return std::stod(size[1].str()) / std::stod(size[2].str());
}

// "%lf" with "." as decimal point whatever the locale: leading blanks, a sign, a number.
std::optional<double> scanCDouble(std::string_view text)
{
    const size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos)
        return std::nullopt;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (*first == '+')
        ++first;
    double value = 0;
    if (std::from_chars(first, last, value).ec != std::errc())
        return std::nullopt;
    return value;
}

// Calls `handle` with each line of `text`, its line break left out.
template <typename Handle>
void forEachLine(std::string_view text, Handle handle)
{
    for (size_t begin = 0; begin < text.size();) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        if (!handle(text.substr(begin, end - begin)))
            return;
        begin = end + 1;
    }
}

AspectRatios ratiosOfStreamLine(std::string_view line)
{
    AspectRatios ratios{1, frameRatio(line.substr(line.find("Video")))};
    const size_t sar = line.find("SAR ");
    const size_t dar = line.find("DAR ");
    if (sar != std::string_view::npos && dar != std::string_view::npos) {
        ratios.sar = readRatio(std::string(line), sar + 4, "),:").value_or(ratios.sar);
        ratios.dar = readRatio(std::string(line), dar + 4, "),:]").value_or(ratios.dar);
    }
    return ratios;
}

// A path as ffprobe's messages show it: the control characters other than backspace to carriage return become "?".
std::string asPrinted(std::string_view path)
{
    std::string printed(path);
    for (char& c : printed) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x08 || (byte > 0x0D && byte < 0x20))
            c = '?';
    }
    return printed;
}

}  // namespace

AspectRatios ReadAspectRatios(std::string_view summary, std::string_view video)
{
    std::string text(summary);
    const std::string name = asPrinted(video);
    if (!name.empty())
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
            text.erase(at, name.size());
    AspectRatios ratios;
    forEachLine(text, [&ratios](std::string_view line) {
        if (!isVideoStreamLine(line))
            return true;
        ratios = ratiosOfStreamLine(line);
        return false;
    });
    return ratios;
}

bool ReadInfoFile(std::string_view text, TVideoInfo& info)
{
    std::optional<int> width, height, frames, usedWidth, usedHeight;
    std::optional<double> fps;
    forEachLine(text, [&](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return true;
        const std::string_view key = line.substr(0, colon);
        const std::string value(line.substr(colon + 1));
        const auto integer = [&value](std::optional<int>& field) { field = scanCInt(value.c_str()); };
        if (key == "Width")
            integer(width);
        else if (key == "Height")
            integer(height);
        else if (key == "Frames")
            integer(frames);
        else if (key == "ResultWidth")
            integer(usedWidth);
        else if (key == "ResultHeight")
            integer(usedHeight);
        else if (key == "FPS")
            fps = scanCDouble(value);
        return true;
    });
    if (!width || !height || !frames || !usedWidth || !usedHeight || !fps)
        return false;
    info.width = *width;
    info.height = *height;
    info.frames = *frames;
    info.used_width = *usedWidth;
    info.used_height = *usedHeight;
    info.fps = *fps;
    const double exact = *frames * 1000.0 / *fps;
    info.duration = *fps > 0 && std::isfinite(exact) ? std::floor(exact) / 1000 : 0;
    return true;
}
