// Whole matches of the real game in the City, played headless by the autopilot through the
// joystick: the report it writes at the end, the match count and the leaderboard it leaves in
// its data directory, the same seed giving the same match, and tornadoes meeting on the way: bots
// swallow, and the player swallows or is swallowed and comes back. Three matches in all.
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SettingsStore.h"
#include "support/Process.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::RunProcess;
using testing_support::TempDir;

// The City's progress store prefix.
const std::string kPrefix = "Whirlwind";
// A whole two-minute match takes about two minutes in the sanitizer build.
constexpr double kMatchTimeoutSeconds = 280;

struct Match {
    testing_support::ProcessResult run;
    json report;
};

Match PlayMatch(const std::filesystem::path& dataDir, const std::string& seed, const std::string& reportName) {
    const std::filesystem::path reportFile = dataDir / reportName;
    Match match;
    match.run = RunProcess({WHIRLWIND_BINARY, "--headless", "--scene", "City", "--autoplay", "--seed", seed, "--report",
                            reportFile.string(), "--data-dir", dataDir.string()},
                           {"SDL_AUDIODRIVER=dummy"}, kMatchTimeoutSeconds);
    std::ifstream in(reportFile);
    if (in)
        match.report = json::parse(in, nullptr, /*allow_exceptions=*/false);
    return match;
}

// What a previous session in the menu left: a name and an account level.
void StoreProfile(const std::filesystem::path& dataDir, const std::string& name, int accountLevel) {
    engine::SettingsStore::CloseShared();
    engine::DataDirectory::SetOverride(dataDir);
    engine::SettingsStore::Shared().SetString(kPrefix + "PlayerNamer", name);
    engine::SettingsStore::Shared().SetInt(kPrefix + "PlayerLvl", accountLevel);
    engine::SettingsStore::CloseShared();
    engine::DataDirectory::SetOverride({});
}

std::vector<std::pair<std::string, int>> LeaderboardEntries(const std::filesystem::path& file) {
    std::vector<std::pair<std::string, int>> entries;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return entries;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, score FROM entries ORDER BY id", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            entries.emplace_back(name ? name : "", sqlite3_column_int(statement, 1));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return entries;
}

// The items the player's tornado absorbed in a reported match (-1 without one).
int PlayerItems(const json& report) {
    if (!report.is_object() || !report.contains("tornadoes"))
        return -1;
    for (const json& tornado : report.at("tornadoes"))
        if (tornado.at("isPlayer").get<bool>())
            return tornado.at("countItems").get<int>();
    return -1;
}

// The report of a finished match as a player would check the results table.
void ExpectSoundResults(const json& report, const std::string& playerName) {
    ASSERT_TRUE(report.is_object()) << "no report";
    EXPECT_EQ(report.value("completed", true), true);
    const json& tornadoes = report.at("tornadoes");
    ASSERT_GE(tornadoes.size(), 2u);
    int players = 0;
    std::set<std::string> botNames;
    int previousCount = tornadoes.front().at("countItems").get<int>();
    for (const json& tornado : tornadoes) {
        const int count = tornado.at("countItems").get<int>();
        EXPECT_LE(count, previousCount) << "the ranking is not by absorbed items:\n" << report.dump(2);
        previousCount = count;
        if (tornado.at("isPlayer").get<bool>()) {
            ++players;
            EXPECT_EQ(tornado.at("name").get<std::string>(), playerName);
            EXPECT_GE(tornado.at("lvl").get<int>(), 4) << "the autopilot should grow the tornado:\n" << report.dump(2);
            EXPECT_GT(count, 0);
        } else {
            botNames.insert(tornado.at("name").get<std::string>());
        }
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(botNames.size(), tornadoes.size() - 1) << "two bots share a name:\n" << report.dump(2);
}

// The swallow counts agree with each other: every time the player was swallowed a bot counted
// it, and a swallowed player came back unless the match ended first.
void ExpectConsistentSwallows(const json& report) {
    ASSERT_TRUE(report.is_object()) << "no report";
    const int deaths = report.at("playerDeaths").get<int>();
    const int returns = report.at("playerReturns").get<int>();
    EXPECT_TRUE(returns == deaths || returns == deaths - 1) << report.dump(2);
    EXPECT_EQ(report.at("firstPlayerDeathSeconds").is_null(), deaths == 0) << report.dump(2);
    int botSwallows = 0;
    for (const json& tornado : report.at("tornadoes")) {
        const int swallowed = tornado.at("dieCount").get<int>();
        EXPECT_GE(swallowed, 0);
        if (!tornado.at("isPlayer").get<bool>())
            botSwallows += swallowed;
    }
    EXPECT_GE(botSwallows, deaths) << "a swallowed player that no bot counted:\n" << report.dump(2);
}

// What a match with live rivals shows: some bot swallowed another tornado, and the player either
// swallowed a bot or was swallowed and came back.
void ExpectTornadoesMet(const json& report) {
    ASSERT_TRUE(report.is_object()) << "no report";
    int botSwallows = 0;
    int playerSwallows = 0;
    for (const json& tornado : report.at("tornadoes")) {
        if (tornado.at("isPlayer").get<bool>())
            playerSwallows = tornado.at("dieCount").get<int>();
        else
            botSwallows = std::max(botSwallows, tornado.at("dieCount").get<int>());
    }
    EXPECT_GE(botSwallows, 1) << "no bot swallowed another tornado:\n" << report.dump(2);
    const bool cameBack = report.at("playerDeaths").get<int>() >= 1 && report.at("playerReturns").get<int>() >= 1;
    EXPECT_TRUE(playerSwallows >= 1 || cameBack)
        << "the player neither swallowed a bot nor was swallowed and came back:\n"
        << report.dump(2);
}

TEST(MatchE2E, TwoAutoplayedMatchesInOneDataDirectory) {
    TempDir data;
    const std::filesystem::path dataDir = data.path();
    const std::string name = "Вихрь";
    StoreProfile(dataDir, name, 3);

    const Match first = PlayMatch(dataDir, "14", "first.json");
    ASSERT_FALSE(first.run.timedOut) << first.run.output;
    ASSERT_EQ(first.run.exitCode, 0) << first.run.output;
    ExpectSoundResults(first.report, name);
    ExpectConsistentSwallows(first.report);
    ExpectTornadoesMet(first.report);
    EXPECT_EQ(first.report.at("GameCount").get<int>(), 1);
    const auto afterFirst = LeaderboardEntries(dataDir / "leaderboard.db");
    EXPECT_EQ(afterFirst, (std::vector<std::pair<std::string, int>>{{name, PlayerItems(first.report)}}))
        << "the player's name and items absorbed in the match go to the leaderboard";

    const Match second = PlayMatch(dataDir, "14", "second.json");
    ASSERT_FALSE(second.run.timedOut) << second.run.output;
    ASSERT_EQ(second.run.exitCode, 0) << second.run.output;
    EXPECT_EQ(second.report.at("GameCount").get<int>(), 2);
    EXPECT_EQ(LeaderboardEntries(dataDir / "leaderboard.db"),
              (std::vector<std::pair<std::string, int>>{{name, PlayerItems(first.report)},
                                                        {name, PlayerItems(second.report)}}));

    // Only the stored match count tells the two apart: the same seed plays the same match.
    json a = first.report;
    json b = second.report;
    a.erase("GameCount");
    b.erase("GameCount");
    EXPECT_EQ(a, b) << "first:\n" << a.dump(2) << "\nsecond:\n" << b.dump(2);

    // ... and the seed is what fixes it: another seed, in a fresh data directory, plays another.
    TempDir otherData;
    StoreProfile(otherData.path(), name, 3);
    const Match other = PlayMatch(otherData.path(), "15", "other.json");
    ASSERT_EQ(other.run.exitCode, 0) << other.run.output;
    ExpectSoundResults(other.report, name);
    ExpectConsistentSwallows(other.report);
    EXPECT_EQ(other.report.at("GameCount").get<int>(), 1);
    json c = other.report;
    c.erase("GameCount");
    EXPECT_NE(a, c) << "seeds 14 and 15 played the same match";
}

}  // namespace
