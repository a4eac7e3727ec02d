// Every fuzz harness over its checked-in corpus: the seeds and the inputs that once broke
// something (crash-*, kept after the mend). Built with the test suite's compiler and
// sanitizers, without libFuzzer, so that CI keeps checking them.
#include "fuzz/Harnesses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace {

struct Target {
    const char* corpus;  // the folder under fuzz/corpus/, named as the fuzz program fuzz_<corpus>
    fuzz::Harness harness;
};

const Target kTargets[] = {
    {"command_line", fuzz::FuzzCommandLine},         {"leaderboard_answers", fuzz::FuzzLeaderboardAnswers},
    {"leaderboard_http", fuzz::FuzzLeaderboardHttp}, {"leaderboard_request", fuzz::FuzzLeaderboardRequest},
    {"local_board_file", fuzz::FuzzLocalBoardFile},  {"nav_mesh_cache", fuzz::FuzzNavMeshCache},
    {"nav_mesh_tile", fuzz::FuzzNavMeshTile},        {"outbox_file", fuzz::FuzzOutboxFile},
    {"settings_file", fuzz::FuzzSettingsFile},       {"utf8", fuzz::FuzzUtf8},
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.corpus;
}

class FuzzCorpusReplay : public testing::TestWithParam<Target> {};

TEST_P(FuzzCorpusReplay, EveryInputHolds) {
    const std::filesystem::path folder =
        std::filesystem::path(WHIRLWIND_SOURCE_DIR) / "fuzz/corpus" / GetParam().corpus;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        try {
            GetParam().harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const fuzz::Violation& violation) {
            ADD_FAILURE() << entry.path().filename() << ": " << violation.message;
        } catch (const std::exception& error) {
            ADD_FAILURE() << entry.path().filename() << " threw: " << error.what();
        }
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no seeds in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.corpus); });

}  // namespace
