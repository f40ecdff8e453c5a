/*
 * Works out the factor that corrects the frame height so that width over height matches the
 * display ratio; the width is kept.
 */
#include "analyzer/sample_ratio.h"

#include <climits>
#include <cmath>
#include <stdexcept>

PixelAspect ComputePixelAspect(int width, int height, double displayRatio)
{
    const double aspect = static_cast<double>(width) / height;
    if (!(std::fabs(1 - aspect / displayRatio) > 0.01))
        return {1.0, height};
    // For 720x576 at ratio 16/9: factor 1.4222, height 405.
    const double factor = displayRatio / aspect;
    const double scaled = height / factor;
    if (!(scaled >= 1 && scaled <= INT_MAX))
        throw std::range_error("The display ratio makes the working frame height fall outside 1 .. 2147483647!");
    return {factor, static_cast<int>(scaled)};
}
