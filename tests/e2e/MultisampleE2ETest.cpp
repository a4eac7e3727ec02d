// The renderer's multisampling in a real window (a private Xvfb) and in SDL's offscreen driver:
// the multisample_probe tool's frame (a white quad with one sloped edge, a clipped white quad and
// a half see-through box on black), read back as a screenshot is. With 4 samples the sloped
// edge's pixels take the means of 1, 2 and 3 covered samples and nothing else; without samples,
// or with more than the driver has (it then draws straight into the window and says so once),
// the edge is hard. Either way the picture is the right way up, the clip rectangle and the box's
// screen-door checkerboard sit at their window rows (the multisampled frame is drawn upside down
// where the driver can, and resolved the right way up).
#include "support/Process.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

const std::string kProbe = WHIRLWIND_TOOLS_DIR "/multisample_probe";

struct Case {
    const char* name;
    int samples;
    bool antialiased;
    bool saysItFellBack;
};

const Case kCases[] = {
    {"FourSamples", 4, true, false},
    {"None", 0, false, false},
    {"MoreThanTheDriverHas", 64, false, true},
};

struct Drawn {
    int width = 0, height = 0;
    std::vector<unsigned char> red;  // top row first
    int At(int x, int yUp) const { return red[static_cast<std::size_t>((height - 1 - yUp) * width + x)]; }
};

Drawn Load(const std::string& png) {
    Drawn drawn;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &drawn.width, &drawn.height, &channels, 3);
    if (!pixels)
        return drawn;
    for (int i = 0; i < drawn.width * drawn.height; ++i)
        drawn.red.push_back(pixels[3 * i]);
    stbi_image_free(pixels);
    return drawn;
}

int LinesContaining(const std::string& text, const std::string& fragment) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(fragment) != std::string::npos;
    return count;
}

void ExpectDrawn(const Case& c, const std::vector<std::string>& environment) {
    TempDir folder;
    const std::string png = folder.path() + "/probe.png";
    const auto run = RunProcess({kProbe, std::to_string(c.samples), "3", png}, environment, 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Drawn drawn = Load(png);
    ASSERT_EQ(drawn.width, 64) << run.output;
    ASSERT_EQ(drawn.height, 64);
    // Inside and outside are exact, the right way up: a resolve that is offset, flipped or
    // averages the wrong number of samples shows here.
    EXPECT_EQ(drawn.At(12, 8), 255);
    EXPECT_EQ(drawn.At(50, 6), 255);
    EXPECT_EQ(drawn.At(12, 40), 0);
    EXPECT_EQ(drawn.At(2, 2), 0);
    EXPECT_EQ(drawn.At(10, 52), 255) << "inside the clip rectangle";
    EXPECT_EQ(drawn.At(10, 42), 0) << "below the clip rectangle";
    EXPECT_EQ(drawn.At(10, 62), 0) << "above the clip rectangle";
    EXPECT_EQ(drawn.At(22, 52), 0) << "right of the clip rectangle";
    for (int x = 44; x < 57; ++x)
        for (int y = 50; y < 59; ++y)
            EXPECT_EQ(drawn.At(x, y) > 0, (x + y) % 2 == 0) << "the box's pattern at " << x << ", " << y;
    std::set<int> between;
    for (int x = 10; x < 54; ++x)
        for (int y = 18; y < 40; ++y)
            if (drawn.At(x, y) != 0 && drawn.At(x, y) != 255)
                between.insert(drawn.At(x, y));
    if (c.antialiased) {
        // One, two or three of four samples covered (a level of rounding either way); which of
        // them an edge of this slope meets depends on where the driver puts its samples.
        std::set<int> levels;
        for (const int level : between) {
            const int nearest = level < 96 ? 64 : level < 160 ? 128 : 191;
            EXPECT_LE(std::abs(level - nearest), 1) << level;
            levels.insert(nearest);
        }
        EXPECT_GE(levels.size(), 2u) << between.size() << " levels between black and white";
    } else {
        EXPECT_TRUE(between.empty()) << between.size() << " levels between black and white";
    }
    EXPECT_EQ(LinesContaining(run.output, "drawing straight into the window"), c.saysItFellBack ? 1 : 0) << run.output;
}

class MultisampleE2ETest : public ::testing::TestWithParam<Case> {};

TEST_P(MultisampleE2ETest, InAnXvfbWindow) {
    if (!testing_support::Xvfb::ProgramAvailable("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed; scripts/install-deps installs it";
    testing_support::Xvfb xvfb;
    ASSERT_TRUE(xvfb.Started()) << xvfb.Error();
    ExpectDrawn(GetParam(), {"DISPLAY=" + xvfb.Display(), "SDL_VIDEODRIVER="});
}

TEST_P(MultisampleE2ETest, InTheOffscreenDriver) {
    ExpectDrawn(GetParam(), {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
}

INSTANTIATE_TEST_SUITE_P(Samples, MultisampleE2ETest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
