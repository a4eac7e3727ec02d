// The mip levels of an alpha texture, made on the CPU: each texel of a level is the rounded
// mean of its 2 × 2 block in the level above (a 1-texel-wide level averages its 1 × 2 block).
// Uploading them spares the software GL driver the shader it would compile for
// glGenerateMipmap while the game starts.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct AlphaLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;  // width × height, rows first
};

// Levels 1, 2, … down to 1 × 1 of a width × height texture (both > 0) whose level 0 is
// `pixels`; none for a 1 × 1 texture.
std::vector<AlphaLevel> AlphaMipChain(int width, int height, const std::uint8_t* pixels);

}  // namespace engine
