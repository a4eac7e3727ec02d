// The shared leaderboard as a player meets it: the score service runs with other players'
// scores on it, the game in a real window under a private Xvfb plays a short match with
// --leaderboard, and the global board then shows the other players with the player's own row in
// gold. The screenshots are kept in the temp folder to look at.
#include "e2e/WindowedGame.h"
#include "support/LeaderboardServiceFixture.h"
#include "support/LeaderboardServiceProcess.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using e2e::Shows;

// Pixels of the own row's gold text (the tint over white text) among the rows of a screenshot
// (below the title, above the buttons).
size_t GoldPixels(const std::filesystem::path& path) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels)
        return 0;
    size_t gold = 0;
    for (size_t i = static_cast<size_t>(width) * (height / 5); i < static_cast<size_t>(width) * (height * 7 / 10);
         ++i) {
        const unsigned char* p = pixels + 3 * i;
        if (p[0] > 200 && p[1] > 150 && p[1] < 225 && p[2] < 110)
            ++gold;
    }
    stbi_image_free(pixels);
    return gold;
}

class LeaderboardE2ETest : public e2e::WindowTest<::testing::Test> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        NewGame("leaderboard");
    }

    testing_support::TempDir serviceData;
};

TEST_F(LeaderboardE2ETest, TheGlobalBoardShowsOtherPlayersAndThePlayersOwnRowMarked) {
    testing_support::LeaderboardServiceProcess service({"--data-dir", serviceData.path(), "--rate-limit", "0"},
                                                       serviceData.path() + "/service.log");
    ASSERT_GT(service.Port(), 0) << service.Log();
    const std::string url = "http://127.0.0.1:" + std::to_string(service.Port());
    httplib::Client client("127.0.0.1", service.Port());
    const std::pair<const char*, int> others[] = {{"Storm Queen", 900}, {"Гроза", 450}, {"Breeze", 1}};
    for (size_t i = 0; i < std::size(others); ++i) {
        const Json body{{"player", testing_support::TestId(static_cast<int>(i) + 1)},
                        {"name", others[i].first},
                        {"score", others[i].second},
                        {"submission", testing_support::TestId(100 + static_cast<int>(i))}};
        auto seeded = client.Post("/v1/scores", body.dump(), "application/json");
        ASSERT_TRUE(seeded && seeded->status == 200);
    }

    ASSERT_NO_FATAL_FAILURE(
        game->Start({WHIRLWIND_BINARY, "--scene", "City", "--window", "540x960", "--seed", "5", "--lang", "en",
                     "--autoplay", "--match-seconds", "10", "--data-dir", data.path(), "--leaderboard", url}));
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "ComplitePanel"); }, 240s)) << game->LogText();
    std::this_thread::sleep_for(500ms);
    const auto results = game->Shoot("results").kept;
    EXPECT_GT(GoldPixels(results), 50u) << "the player's row of the results is marked: " << results;

    // The result reaches the service, under the player's name.
    Json top;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto answer = client.Get("/v1/top?limit=10");
        ASSERT_TRUE(answer);
        top = Json::parse(answer->body);
        if (top["entries"].size() == 4)
            break;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(top["entries"].size(), 4u) << top.dump();
    bool found = false;
    for (const Json& entry : top["entries"])
        found = found || (entry["name"] == "Player" && entry["score"].get<int>() > 1);
    EXPECT_TRUE(found) << "the player's result is on the shared board: " << top.dump();

    game->Click("GlLeaderBoardButton");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "GlobalLeaderBoard"); }, 30s)) << game->LogText();
    std::this_thread::sleep_for(800ms);  // the rows fill a moment after the board opens
    const auto board = game->Shoot("board").kept;
    EXPECT_GT(GoldPixels(board), 50u) << "the player's own row on the global board is marked: " << board;

    game->Stop();
}

}  // namespace
