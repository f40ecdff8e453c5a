#pragma once
// What the outside programs leave for the client, read as data: the ratios in ffprobe's stream summary and the
// measurements in the analyzer's info file. Pure functions of the text; what a video says about itself (a title,
// its file name, its codec tag) never becomes a measurement.

#include <string_view>

#include "client/ClientState.h"

struct AspectRatios {
    double sar = 0;
    double dar = 0;
};

// The ratios of the first video stream line of ffprobe's summary: a line that begins, after blanks, with
// "Stream #", the stream's id and ": Video:". They are the numbers after its "SAR " and "DAR " markers, or, where
// ffprobe leaves them out (square or unknown pixels), 1 and the line's width / height; both 0 without such a line.
// `video` is the path that ffprobe was given: ffprobe prints it as it is, line breaks included, so it is taken out
// of the summary first and can never start a line.
AspectRatios ReadAspectRatios(std::string_view summary, std::string_view video);

// The info file's "key: value" lines, read one by one, so that a value with blanks or control bytes (a FOURCC
// such as "Y4\v\b") touches no other line: Width, Height, Frames, ResultWidth and ResultHeight as the C library's
// "%i" reads them, FPS as "%lf" with "." as decimal point; a key given twice counts with its last line. Sets those
// six of `info` and the duration (seconds with three decimals, rounded down; 0 without a usable frame rate), and
// returns true; false, with nothing set, when one of the six lacks or its value is no number.
bool ReadInfoFile(std::string_view text, TVideoInfo& info);
