// The `--ads` text of the simulated ad network.
#include "engine/sdk/SimulatedAdSettings.h"

#include "engine/core/CommandLine.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Fills the settings from a flag's text, all or nothing. A comma list is read into a copy of the
// caller's settings, each key is checked against a table of inclusive bounds, and the copy is
// written back only once the last item has passed. Keys the text leaves out keep the caller's
// values, and a repeated key takes the later one.
struct Range {
    std::string_view key;
    double low;
    double high;
};

constexpr Range kRanges[] = {{"fill", 0, 1}, {"delay", 0, 60}, {"video", 1, 120}};

}  // namespace

SimulatedAdSettings SimulatedAdSettings::Off() {
    SimulatedAdSettings off;
    off.enabled = false;
    off.fill = 0;
    return off;
}

std::string SimulatedAdSettings::Parse(std::string_view text, SimulatedAdSettings& out) {
    if (text == "off") {
        // Only the house ad texts and the seed carry over; the rest, such as the delay and the
        // reward, goes back to the defaults.
        SimulatedAdSettings off = Off();
        off.houseAd = out.houseAd;
        off.houseAdRussian = out.houseAdRussian;
        off.seed = out.seed;
        out = off;
        return {};
    }
    SimulatedAdSettings parsed = out;
    parsed.enabled = true;
    if (text.empty())
        return "expected off or fill=F,delay=S,video=S";
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // One trailing comma is accepted: "fill=1," leaves an empty rest and ends the loop.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return "expected key=value, not '" + std::string(item) + "'";
        const std::string_view key = item.substr(0, equals);
        const Range* range = nullptr;
        for (const Range& candidate : kRanges)
            if (candidate.key == key)
                range = &candidate;
        if (!range)
            return "unknown key '" + std::string(key) + "' (keys: fill, delay, video)";
        double value = 0;
        // The range test is negated so that a NaN, which fails both comparisons, is refused as
        // well.
        if (!CommandLine::ParseFloat(item.substr(equals + 1), value) || !(value >= range->low && value <= range->high))
            return fmt::format("{} expects a number from {} to {}", key, range->low, range->high);
        if (key == "fill")
            parsed.fill = value;
        else if (key == "delay")
            parsed.delaySeconds = value;
        else
            parsed.videoSeconds = static_cast<float>(value);
    }
    out = parsed;
    return {};
}

}  // namespace engine
