// A sound held in memory: mono samples in [-1, 1] at a sample rate, made once and shared by
// every voice that plays it.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct SoundClip {
    std::string name;        // for logs, tests and the render tool
    int sampleRate = 48000;  // samples per second, > 0
    std::vector<float> samples;

    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
};

}  // namespace engine
