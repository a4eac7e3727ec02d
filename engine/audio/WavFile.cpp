// RIFF/WAVE layout: a "fmt " chunk for 16-bit PCM, then the "data" chunk, little-endian.
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine {
namespace {

void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const SoundClip& clip) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    out.write("RIFF", 4);
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);        // size of the format chunk
    Put(out, 1, 2);         // PCM
    Put(out, 1, 2);         // mono
    Put(out, rate, 4);      // samples per second
    Put(out, rate * 2, 4);  // bytes per second
    Put(out, 2, 2);         // bytes per frame
    Put(out, 16, 2);        // bits per sample
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (const float sample : clip.samples) {
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.f, 1.f) * 32767));
        Put(out, static_cast<std::uint16_t>(value), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace engine
