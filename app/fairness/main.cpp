// Measures how fair matches feel: plays whole headless matches of the real game over many seeds,
// with the autopilot playing like a beginner and playing skilled, and prints for each how often
// the player was swallowed in the first 20 seconds, twice within 10 seconds, again soon after coming back, how
// many times in all, and the level it reached; which levels the bots reached; and where the
// autopilot's time went. Both arenas unless --scene names one.
//   whirlwind_fairness GAME [--seeds N] [--first-seed S] [--jobs J] [--scene NAME] [--keep DIR]
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kEarlySeconds = 20;  // "swallowed early": within this long of the start
constexpr float kAgainSeconds = 10;  // "swallowed again": within this long of coming back
constexpr int kGoodLevel = 3;        // a beginner should reach this level in most matches

struct Options {
    std::string game;
    std::vector<std::string> scenes{"City", "Harbor"};
    int seeds = 30;
    int firstSeed = 1;
    int jobs = 4;
    std::string keep;  // where the reports stay; empty: a temporary folder, removed at the end
};

struct Match {
    bool played = false;
    int deaths = 0;
    bool early = false;
    bool twice = false;  // two swallows starting less than kAgainSeconds apart
    bool again = false;  // swallowed again less than kAgainSeconds after coming back
    int level = 0;
    int items = 0;
    int swallowedBots = 0;
    std::vector<int> botLevels;
    std::map<std::string, double> pilot;  // the autopilot's own figures (where its time went)
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Match Play(const Options& options, const std::string& scene, const std::string& pilot, int seed,
           const fs::path& folder) {
    const fs::path data = folder / (scene + "-" + pilot + "-" + std::to_string(seed));
    const fs::path report = data / "report.json";
    fs::create_directories(data);
    const std::string command = Quoted(options.game) + " --headless --scene " + Quoted(scene) + " --pilot " + pilot +
                                " --seed " + std::to_string(seed) + " --data-dir " + Quoted(data.string()) +
                                " --report " + Quoted(report.string()) + " >/dev/null 2>&1";
    Match match;
    if (std::system(command.c_str()) != 0)
        return match;
    std::ifstream in(report);
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object() || !json.value("completed", false))
        return match;
    match.played = true;
    const auto deaths = json.value("playerDeathSeconds", std::vector<float>{});
    const auto returns = json.value("playerReturnSeconds", std::vector<float>{});
    match.deaths = static_cast<int>(deaths.size());
    match.early = !deaths.empty() && deaths.front() <= kEarlySeconds;
    for (size_t i = 0; i + 1 < deaths.size(); ++i)
        match.twice = match.twice || deaths[i + 1] - deaths[i] < kAgainSeconds;
    for (size_t i = 0; i < returns.size() && i + 1 < deaths.size(); ++i)
        match.again = match.again || deaths[i + 1] - returns[i] < kAgainSeconds;
    if (const auto figures = json.find("pilot"); figures != json.end() && figures->is_object())
        for (const auto& [name, value] : figures->items())
            if (value.is_number())
                match.pilot[name] = value.get<double>();
    for (const auto& tornado : json.at("tornadoes")) {
        if (tornado.value("isPlayer", false)) {
            match.level = tornado.value("lvl", 0);
            match.items = tornado.value("countItems", 0);
            match.swallowedBots = tornado.value("dieCount", 0);
        } else {
            match.botLevels.push_back(tornado.value("lvl", 0));
        }
    }
    return match;
}

void Summarise(const std::string& pilot, const std::vector<Match>& matches) {
    std::vector<const Match*> played;
    for (const Match& match : matches)
        if (match.played)
            played.push_back(&match);
    const int n = static_cast<int>(played.size());
    auto count = [&](auto&& test) { return static_cast<int>(std::count_if(played.begin(), played.end(), test)); };
    std::vector<int> levels;
    std::map<int, int> botLevels;
    int deaths = 0, maxDeaths = 0, items = 0;
    for (const Match* match : played) {
        levels.push_back(match->level);
        deaths += match->deaths;
        maxDeaths = std::max(maxDeaths, match->deaths);
        items += match->items;
        for (int level : match->botLevels)
            ++botLevels[level];
    }
    std::sort(levels.begin(), levels.end());
    std::printf("### %s, %d matches (%d failed to play)\n\n", pilot.c_str(), n, static_cast<int>(matches.size()) - n);
    if (n == 0)
        return;
    std::printf("| figure | value |\n|---|---|\n");
    std::printf("| swallowed in the first %.0f s | %d of %d |\n", kEarlySeconds,
                count([](const Match* m) { return m->early; }), n);
    std::printf("| swallowed twice within %.0f s | %d of %d |\n", kAgainSeconds,
                count([](const Match* m) { return m->twice; }), n);
    std::printf("| swallowed again within %.0f s of coming back | %d of %d |\n", kAgainSeconds,
                count([](const Match* m) { return m->again; }), n);
    std::printf("| times swallowed per match | %.1f on average, %d at most |\n", static_cast<double>(deaths) / n,
                maxDeaths);
    std::printf("| level reached %d or more | %d of %d |\n", kGoodLevel,
                count([](const Match* m) { return m->level >= kGoodLevel; }), n);
    std::printf("| level reached (lowest / median / highest) | %d / %d / %d |\n", levels.front(),
                levels[levels.size() / 2], levels.back());
    std::printf("| items absorbed per match | %.1f on average |\n", static_cast<double>(items) / n);
    std::printf("| matches in which the player swallowed a bot | %d of %d |\n",
                count([](const Match* m) { return m->swallowedBots > 0; }), n);
    std::string spread;
    for (const auto& [level, times] : botLevels)
        spread += (spread.empty() ? "" : ", ") + std::to_string(level) + ": " + std::to_string(times);
    std::printf("| bots' levels at the end (level: bots) | %s |\n\n", spread.c_str());

    // Where the player's time went, on average over the matches, as the autopilot saw it.
    std::map<std::string, double> means;
    for (const Match* match : played)
        for (const auto& [name, value] : match->pilot)
            means[name] += value / n;
    if (means.empty())
        return;
    std::printf("| autopilot figure (mean per match) | value |\n|---|---|\n");
    for (const auto& [name, value] : means)
        std::printf("| %s | %.1f |\n", name.c_str(), value);
    std::printf("\n");
}

// Plays every seed with each input model in one arena, `jobs` matches at a time, and prints the tables.
void PlayScene(const Options& options, const std::string& scene, const fs::path& folder) {
    const std::vector<std::string> pilots{"beginner", "skilled"};
    std::vector<std::vector<Match>> results(pilots.size(), std::vector<Match>(static_cast<size_t>(options.seeds)));
    std::atomic<int> next{0};
    const int total = options.seeds * static_cast<int>(pilots.size());
    std::vector<std::thread> workers;
    for (int j = 0; j < options.jobs; ++j)
        workers.emplace_back([&] {
            for (int task = next++; task < total; task = next++) {
                const size_t pilot = static_cast<size_t>(task / options.seeds);
                const int seed = task % options.seeds;
                results[pilot][static_cast<size_t>(seed)] =
                    Play(options, scene, pilots[pilot], options.firstSeed + seed, folder);
            }
        });
    for (std::thread& worker : workers)
        worker.join();

    std::printf("Scene %s, seeds %d to %d.\n\n", scene.c_str(), options.firstSeed,
                options.firstSeed + options.seeds - 1);
    for (size_t pilot = 0; pilot < pilots.size(); ++pilot)
        Summarise(pilots[pilot], results[pilot]);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    if (argc < 2)
        return false;
    options.game = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--seeds")
            options.seeds = std::atoi(value.c_str());
        else if (name == "--first-seed")
            options.firstSeed = std::atoi(value.c_str());
        else if (name == "--jobs")
            options.jobs = std::atoi(value.c_str());
        else if (name == "--scene")
            options.scenes = {value};
        else if (name == "--keep")
            options.keep = value;
        else
            return false;
    }
    return (argc % 2) == 0 && options.seeds > 0 && options.jobs > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: whirlwind_fairness GAME [--seeds N] [--first-seed S] [--jobs J] [--scene NAME] "
                     "[--keep DIR]\n");
        return 2;
    }
    const bool temporary = options.keep.empty();
    const fs::path folder = temporary ? fs::temp_directory_path() / ("whirlwind-fairness-" + std::to_string(::getpid()))
                                      : fs::path(options.keep);
    fs::create_directories(folder);

    for (const std::string& scene : options.scenes)
        PlayScene(options, scene, folder);
    if (temporary)
        fs::remove_all(folder);
    return 0;
}
