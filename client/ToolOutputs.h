#pragma once
// What the outside programs leave for the client, read as data: the ratios in ffprobe's stream summary. Pure
// functions of the captured text; what a video says about itself (a title, its file name) never becomes a
// measurement.

#include <string_view>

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
