// What an end-to-end test checks of a screenshot: its size and whether it has content (the
// variance of its brightness and how many colours it uses), the colour of a spot, and how much a
// text stands out from what lies behind it.
#pragma once

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace e2e {

struct Picture {
    int width = 0, height = 0;  // 0 when the file is not a readable image
    double lumaVariance = 0;
    std::size_t distinctColours = 0;
};

inline Picture Inspect(const std::string& path) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels)
        return picture;
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    double sum = 0, squares = 0;
    std::set<unsigned> colours;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = pixels + 3 * i;
        const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += luma;
        squares += luma * luma;
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
    stbi_image_free(pixels);
    const double mean = sum / count;
    picture.lumaVariance = squares / count - mean * mean;
    picture.distinctColours = colours.size();
    return picture;
}

// The mean red, green and blue (0-255) of the square of side 2·half + 1 around pixel (x, y) from
// the top-left, clipped to the picture; all -1 when the file is not a readable image.
struct Colour {
    double r = -1, g = -1, b = -1;
};

inline Colour MeanColourAround(const std::string& path, int x, int y, int half) {
    Colour mean;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels)
        return mean;
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int py = std::max(0, y - half); py <= std::min(height - 1, y + half); ++py)
        for (int px = std::max(0, x - half); px <= std::min(width - 1, x + half); ++px, ++count)
            for (int c = 0; c < 3; ++c)
                sum[c] += pixels[3 * (static_cast<std::size_t>(py) * width + px) + c];
    stbi_image_free(pixels);
    if (count > 0)
        mean = {sum[0] / count, sum[1] / count, sum[2] / count};
    return mean;
}

// A rectangle of window pixels, from the top-left.
struct PixelRect {
    int left, top, right, bottom;
};

// Relative luminance of an sRGB pixel (0 black to 1 white).
inline double Luminance(const unsigned char* pixel) {
    double linear[3];
    for (int c = 0; c < 3; ++c) {
        const double v = pixel[c] / 255.0;
        linear[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

// The contrast ratio (1 to 21) between the lightest and the darkest tenth of the pixels in
// `rect`: a text whose letters and background are alike scores near 1. -1 for no picture.
inline double ContrastInside(const std::string& png, PixelRect rect) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
    if (!pixels)
        return -1;
    std::vector<double> luminances;
    for (int y = std::max(0, rect.top); y < std::min(height, rect.bottom); ++y)
        for (int x = std::max(0, rect.left); x < std::min(width, rect.right); ++x)
            luminances.push_back(Luminance(pixels + 3 * (static_cast<std::size_t>(y) * width + x)));
    stbi_image_free(pixels);
    if (luminances.size() < 20)
        return -1;
    std::sort(luminances.begin(), luminances.end());
    const std::size_t tenth = luminances.size() / 10;
    double dark = 0, light = 0;
    for (std::size_t i = 0; i < tenth; ++i) {
        dark += luminances[i];
        light += luminances[luminances.size() - 1 - i];
    }
    dark /= static_cast<double>(tenth);
    light /= static_cast<double>(tenth);
    return (light + 0.05) / (dark + 0.05);
}

}  // namespace e2e
