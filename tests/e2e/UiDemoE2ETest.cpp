// The UI demo in a real window under a private Xvfb, driven with xdotool as a player would:
// clicks on the button, a drag of the knob, typing (Latin and Cyrillic) into the input field,
// a key tap, the panel trigger, then a screenshot the game writes itself. The game's own report
// (a JSON file) says what it saw.
#include "e2e/E2eProcess.h"

#include <iostream>
#include "support/Xvfb.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

class UiDemoE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::Xvfb::ProgramAvailable("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed; scripts/install-deps installs it";
        if (!testing_support::Xvfb::ProgramAvailable("xdotool"))
            GTEST_SKIP() << "xdotool is not installed; scripts/install-deps installs it";
        if (!testing_support::Xvfb::ProgramAvailable("xmodmap"))
            GTEST_SKIP() << "xmodmap is not installed; scripts/install-deps installs it";
        xvfb = std::make_unique<testing_support::Xvfb>();
        ASSERT_TRUE(xvfb->Started()) << xvfb->Error();
        // The Cyrillic letters typed below get keys of their own before the game starts, as on
        // a Russian keyboard. Without them xdotool remaps a spare key for each letter and puts
        // the map back as soon as it has sent it, and a busy game that reads the key after that
        // sees nothing.
        const e2e::ToolResult mapped = e2e::RunTool(
            {"xmodmap", "-e", "keycode 253 = Cyrillic_io Cyrillic_IO", "-e", "keycode 254 = Cyrillic_zhe Cyrillic_ZHE"},
            {{"DISPLAY", xvfb->Display()}});
        ASSERT_EQ(mapped.exitCode, 0) << "xmodmap could not map the Cyrillic keys";
        std::string pattern = (std::filesystem::temp_directory_path() / "whirlwind-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        report = folder / "report.json";
        screenshot = folder / "screenshot.png";
        log = folder / "game.log";
        environment = {{"DISPLAY", xvfb->Display()},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"WHIRLWIND_UI_DEMO_REPORT", report.string()},
                       {"WHIRLWIND_UI_DEMO_SCREENSHOT", screenshot.string()}};
        e2e::PreloadGlDriver(environment);
        game = std::make_unique<e2e::Process>(
            std::vector<std::string>{WHIRLWIND_BINARY, "--scene", "UiDemo", "--window", "540x960", "--lang", "ru"},
            environment, log.string());
        ASSERT_TRUE(game->Started());
    }

    void TearDown() override {
        game.reset();
        xvfb.reset();
        if (!folder.empty() && !HasFailure()) {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        } else if (!folder.empty()) {
            std::cerr << "kept for a look: " << folder << "\n";
        }
    }

    std::string GameLog() const {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The report as the game last wrote it; null before the first one.
    Json Report() const {
        std::ifstream in(report);
        if (!in)
            return Json();
        return Json::parse(in, nullptr, /*allow_exceptions=*/false);
    }

    // Polls the report until `ready` holds; the last report either way.
    Json WaitFor(const std::function<bool(const Json&)>& ready, std::chrono::milliseconds timeout = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        Json last;
        while (std::chrono::steady_clock::now() < deadline && game->Running()) {
            last = Report();
            if (last.is_object() && ready(last))
                return last;
            std::this_thread::sleep_for(50ms);
        }
        return Report();
    }

    e2e::ToolResult Xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        return e2e::RunTool(arguments, {{"DISPLAY", xvfb->Display()}});
    }

    // xdotool's arguments for a point of a target the game reported (window coordinates).
    std::vector<std::string> At(const Json& state, const char* target, int dx = 0, int dy = 0) const {
        const Json& point = state["targets"][target];
        return {"mousemove", "--window", window, std::to_string(point[0].get<int>() + dx),
                std::to_string(point[1].get<int>() + dy)};
    }

    static std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    }

    std::unique_ptr<testing_support::Xvfb> xvfb;
    std::filesystem::path folder, report, screenshot, log;
    e2e::Environment environment;
    std::unique_ptr<e2e::Process> game;
    std::string window;
};

TEST_F(UiDemoE2ETest, ClickDragTypeAndScreenshotInTheRealWindow) {
    Json state = WaitFor([](const Json& r) { return r["frames"].get<long>() > 10; }, 90s);
    ASSERT_TRUE(state.is_object()) << "the demo never wrote its report\n" << GameLog();
    EXPECT_EQ(state["screen"], Json::array({540, 960}));
    EXPECT_EQ(state["language"], "ru") << "--lang ru overrides the locale";

    const e2e::ToolResult search = Xdotool({"search", "--name", "^Whirlwind$"});
    ASSERT_EQ(search.exitCode, 0) << "no game window on " << xvfb->Display();
    window = search.output.substr(0, search.output.find('\n'));

    // Two clicks on the button; a press that slides off before the release is no click.
    ASSERT_EQ(Xdotool(Then(At(state, "button"), {"click", "1", "sleep", "0.2", "click", "1"})).exitCode, 0);
    state = WaitFor([](const Json& r) { return r["clicks"] == 2; });
    EXPECT_EQ(state["clicks"], 2);
    Xdotool(Then(At(state, "button"), Then({"mousedown", "1", "sleep", "0.2"},
                                           Then(At(state, "button", 0, 250), {"sleep", "0.2", "mouseup", "1"}))));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(Report()["clicks"], 2) << "released off the button";

    // Drag the knob 200 px right and 100 px up in steps.
    const Json knobBefore = state["targets"]["knob"];
    std::vector<std::string> drag = Then(At(state, "knob"), {"mousedown", "1", "sleep", "0.1"});
    for (int step = 1; step <= 5; ++step)
        drag = Then(drag, Then(At(state, "knob", 40 * step, -20 * step), {"sleep", "0.1"}));
    ASSERT_EQ(Xdotool(Then(drag, {"mouseup", "1"})).exitCode, 0);
    state = WaitFor(
        [&](const Json& r) { return r["dragDistance"].get<float>() > 150 && r["targets"]["knob"] != knobBefore; });
    EXPECT_GT(state["dragDistance"].get<float>(), 150);
    EXPECT_NEAR(state["targets"]["knob"][0].get<int>() - knobBefore[0].get<int>(), 200, 3);
    EXPECT_NEAR(state["targets"]["knob"][1].get<int>() - knobBefore[1].get<int>(), -100, 3);

    // Type into the field: Latin, a correction, Cyrillic; Enter ends the edit.
    ASSERT_EQ(Xdotool(Then(At(state, "field"), {"click", "1"})).exitCode, 0);
    state = WaitFor([](const Json& r) { return r["fieldFocused"] == true; });
    ASSERT_EQ(state["fieldFocused"], true) << "a click on the field gives it the keyboard";
    Xdotool({"type", "--delay", "60", "Tornado1"});
    Xdotool({"key", "BackSpace"});
    // The Cyrillic letters are on keys of their own (see SetUp): Ё with Shift, ж without.
    Xdotool({"type", "--delay", "100", "Ёж"});
    state = WaitFor([](const Json& r) { return r["fieldText"] == "TornadoЁж"; });
    EXPECT_EQ(state["fieldText"], "TornadoЁж");
    Xdotool({"key", "Return"});
    state = WaitFor([](const Json& r) { return r["endEdits"] == 1; });
    EXPECT_EQ(state["endEdits"], 1);
    EXPECT_EQ(state["fieldFocused"], false);

    // A quick key tap is seen once.
    Xdotool({"key", "space"});
    state = WaitFor([](const Json& r) { return r["spaceDowns"] == 1; });
    EXPECT_EQ(state["spaceDowns"], 1);

    // The green button shows the panel through its "Show" trigger.
    Xdotool(Then(At(state, "panelButton"), {"click", "1"}));
    state = WaitFor([](const Json& r) { return r["panelActive"] == true; });
    EXPECT_EQ(state["panelActive"], true);
    std::this_thread::sleep_for(800ms);  // let the tween land

    // The game's own screenshot of what the window shows.
    Xdotool({"key", "F12"});
    state = WaitFor([](const Json& r) { return r["screenshots"] == 1; });
    ASSERT_EQ(state["screenshots"], 1) << GameLog();
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(screenshot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "unreadable PNG " << screenshot;
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    std::set<int> colours;
    for (int i = 0; i < width * height; i += 7)
        colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    EXPECT_GT(colours.size(), 500u) << "a blank or flat screenshot";
    // The orange button is where the game says it is (a spot clear of its label).
    const int bx = state["targets"]["button"][0].get<int>() - 100, by = state["targets"]["button"][1].get<int>() + 25;
    const unsigned char* spot = pixels + (by * width + bx) * 3;
    EXPECT_GT(spot[0], 200);
    EXPECT_GT(spot[1], 90);
    EXPECT_LT(spot[1], 180);
    EXPECT_LT(spot[2], 100);
    stbi_image_free(pixels);

    // Closing: the game ends by itself on a termination request.
    game->Signal(SIGTERM);
    const std::optional<int> exit = game->Wait(20s);
    ASSERT_TRUE(exit.has_value()) << "still running 20 s after SIGTERM";
    EXPECT_EQ(*exit, 0) << GameLog();
}

}  // namespace
