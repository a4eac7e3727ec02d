// The menu's texts that stand on the sky must be readable: in a picture of the menu as the game
// draws it, in both languages, the letters must stand out from what lies behind them. Light
// letters straight on the light sky do not.
#include "e2e/Picture.h"
#include "engine/platform/SettingsStore.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using e2e::PixelRect;
using testing_support::RunProcess;
using testing_support::TempDir;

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
        EXPECT_GE(e2e::ContrastInside(png, caption), 4.5) << language << ": " << png;
    }
}

}  // namespace
