// The menu's texts that stand on the sky must be readable: in a picture of the menu as the game
// draws it, in both languages, the letters must stand out from what lies behind them. Light
// letters straight on the light sky do not.
#include "engine/platform/SettingsStore.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// A rectangle of window pixels, from the top-left.
struct PixelRect {
    int left, top, right, bottom;
};

// Relative luminance of an sRGB pixel (0 black to 1 white).
double Luminance(const unsigned char* pixel) {
    double linear[3];
    for (int c = 0; c < 3; ++c) {
        const double v = pixel[c] / 255.0;
        linear[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

// The contrast ratio (1 to 21) between the lightest and the darkest tenth of the pixels in
// `rect`: a text whose letters and background are alike scores near 1. -1 for no picture.
double ContrastInside(const std::string& png, PixelRect rect) {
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

TEST(MenuReadability, TheLevelCaptionUnderTheBadgeStandsOutFromTheSkyInBothLanguages) {
    // The caption's rectangle in a 540 x 960 window (the canvas at half its reference size),
    // two pixels in from its edges.
    const PixelRect caption{430, 110, 525, 131};
    for (const char* language : {"ru", "en"}) {
        TempDir folder;
        {
            // Consent given, so that the menu shows without its dimming panel.
            engine::SettingsStore store(std::filesystem::path(folder.path()) / "settings.db");
            store.SetInt("WhirlwindPrivacyPolicyOnStart", 1);
        }
        const std::string png = folder.path() + "/menu.png";
        const auto run = RunProcess({WHIRLWIND_BINARY, "--lang", language, "--data-dir", folder.path(), "--ads", "off",
                                     "--window", "540x960", "--screenshot", png, "--frames", "30"},
                                    {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy"}, 240);
        ASSERT_FALSE(run.timedOut) << run.output;
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // 4.5 is the usual least contrast for text of this size.
        EXPECT_GE(ContrastInside(png, caption), 4.5) << language << ": " << png;
    }
}

}  // namespace
