// What an end-to-end test checks of a screenshot: its size and whether it has content (the
// variance of its brightness and how many colours it uses).
#pragma once

#include <stb/stb_image.h>

#include <cstddef>
#include <set>
#include <string>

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

}  // namespace e2e
