// The score service under a loopback load: top-10 reads and submissions per second with their
// p50/p99 latency, on the SQLite store and on a private redis-server, and redis-benchmark's raw
// ZADD and ZREVRANGE against the same Redis in the same run as the ceiling (the ratio counters
// compare the service with it). Each case runs the service in this process and a load of kept-
// alive HTTP connections, one thread each, for a fixed time.
#include "app/leaderboard/LeaderboardServer.h"
#include "app/leaderboard/OpenBoardStore.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kConnections = 32;
constexpr auto kRunTime = std::chrono::seconds(3);
constexpr int kSeededPlayers = 10000;

int FreePort() {
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
    close(socketFd);
    return ntohs(address.sin_port);
}

pid_t Spawn(std::vector<std::string> arguments, const std::string& output) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string ReadFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    std::string text;
    if (!file)
        return text;
    char buffer[4096];
    for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, count);
    std::fclose(file);
    return text;
}

// A private redis-server for the whole run.
struct Redis {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / fmt::format("whirlwind-bench-redis-{}", getpid());
    int port = FreePort();
    pid_t pid = -1;

    Redis() {
        std::filesystem::create_directories(dir);
        pid = Spawn({"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                     "--appendonly", "no", "--dir", dir.string()},
                    (dir / "redis.log").string());
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (up)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~Redis() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::filesystem::remove_all(dir);
    }
    std::string Url() const { return fmt::format("redis://127.0.0.1:{}", port); }
};

Redis& SharedRedis() {
    static Redis redis;
    return redis;
}

// Whether a request was answered 200; the first failure of the run is described once.
bool Succeeded(const httplib::Result& result) {
    if (result && result->status == 200)
        return true;
    static std::atomic<bool> told = false;
    if (!told.exchange(true))
        std::fprintf(stderr, "first failed request: %s\n",
                     result ? fmt::format("{} {}", result->status, result->body).c_str()
                            : httplib::to_string(result.error()).c_str());
    return false;
}

struct Load {
    double perSecond = 0;
    double p50 = 0, p99 = 0;  // milliseconds
    long errors = 0;
};

// `request(client, thread, n)` makes one request and says whether it succeeded.
template <typename Request>
Load RunLoad(int port, Request request) {
    std::vector<std::vector<double>> latencies(kConnections);
    std::atomic<long> errors = 0;
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto end = start + kRunTime;
    for (int t = 0; t < kConnections; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::vector<double>& mine = latencies[static_cast<size_t>(t)];
            for (long n = 0; Clock::now() < end; ++n) {
                const auto before = Clock::now();
                const bool ok = request(client, t, n);
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                if (!ok)
                    ++errors;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& mine : latencies)
        all.insert(all.end(), mine.begin(), mine.end());
    std::sort(all.begin(), all.end());
    Load load;
    load.perSecond = static_cast<double>(all.size()) / seconds;
    if (!all.empty()) {
        load.p50 = all[all.size() / 2];
        load.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    load.errors = errors;
    return load;
}

struct Service {
    std::filesystem::path dir;
    std::unique_ptr<leaderboard::BoardStore> store;
    std::unique_ptr<leaderboard::LeaderboardServer> server;
    std::thread serving;
    int port = -1;

    explicit Service(const std::string& setting) {
        static int count = 0;
        dir = std::filesystem::temp_directory_path() / fmt::format("whirlwind-bench-board-{}-{}", getpid(), ++count);
        std::filesystem::remove_all(dir);
        store = leaderboard::OpenBoardStore(setting, dir);
        leaderboard::ServerSettings settings;
        settings.port = 0;
        settings.threads = kConnections + 8;
        settings.requestsPerSecond = 0;
        server = std::make_unique<leaderboard::LeaderboardServer>(*store, settings);
        port = server->Bind();
        serving = std::thread([this] { server->Run(); });
        // A board of some size, so that ranks are counted over real rows.
        for (int i = 0; i < kSeededPlayers; ++i)
            store->Submit({fmt::format("{:032x}", 0x5eed0000u + i), fmt::format("Seed {}", i), (i * 7919) % 100000,
                           fmt::format("{:032x}", 0x5eed0000u + i)});
    }
    ~Service() {
        server->Stop();
        serving.join();
        server.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

std::string StoreSetting(const std::string& kind) {
    return kind == "sqlite" ? std::string("sqlite") : SharedRedis().Url();
}

double rawZaddPerSecond = 0;
double rawZrevrangePerSecond = 0;

void Report(benchmark::State& state, const Load& load) {
    state.counters["per_second"] = load.perSecond;
    state.counters["p50_ms"] = load.p50;
    state.counters["p99_ms"] = load.p99;
    state.counters["errors"] = static_cast<double>(load.errors);
}

void TopReads(benchmark::State& state, const std::string& kind) {
    Service service(StoreSetting(kind));
    for (auto _ : state) {
        const Load load = RunLoad(
            service.port, [](httplib::Client& client, int, long) { return Succeeded(client.Get("/v1/top?limit=10")); });
        Report(state, load);
        if (kind == "redis" && rawZrevrangePerSecond > 0)
            state.counters["vs_raw_zrevrange"] = load.perSecond / rawZrevrangePerSecond;
    }
}

void Submissions(benchmark::State& state, const std::string& kind) {
    Service service(StoreSetting(kind));
    for (auto _ : state) {
        const Load load = RunLoad(service.port, [](httplib::Client& client, int thread, long n) {
            // Every submission new: a player of this thread, a new key, a rising score.
            const std::string body =
                fmt::format(R"({{"player":"{:032x}","name":"Load {}","score":{},"submission":"{:016x}{:016x}"}})",
                            0xb0000000u + static_cast<unsigned>(thread * 1000 + n % 1000), thread, n % 100000,
                            static_cast<unsigned long>(thread + 1), static_cast<unsigned long>(n));
            auto result = client.Post("/v1/scores", body, "application/json");
            return Succeeded(result);
        });
        Report(state, load);
        if (kind == "redis" && rawZaddPerSecond > 0)
            state.counters["vs_raw_zadd"] = load.perSecond / rawZaddPerSecond;
    }
}

// redis-benchmark against the same server: 32 clients, no pipelining, as the service's load.
double RedisBenchmark(const std::vector<std::string>& command) {
    const std::string output = (SharedRedis().dir / "redis-benchmark.txt").string();
    std::vector<std::string> arguments{
        "redis-benchmark", "-p", std::to_string(SharedRedis().port), "-c", std::to_string(kConnections), "-n",
        "300000",          "-q"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    const pid_t pid = Spawn(arguments, output);
    if (pid <= 0)
        return 0;
    waitpid(pid, nullptr, 0);
    // "ZADD: 123456.79 requests per second, p50=0.135 msec" (the last figure on the line wins).
    const std::string text = ReadFile(output);
    std::smatch match;
    std::string rest = text;
    double rate = 0;
    const std::regex figure(R"(([0-9.]+) requests per second)");
    while (std::regex_search(rest, match, figure)) {
        rate = std::stod(match[1]);
        rest = match.suffix();
    }
    return rate;
}

void RawRedis(benchmark::State& state, const std::string& which) {
    for (auto _ : state) {
        double rate = 0;
        if (which == "zadd") {
            rate = rawZaddPerSecond = RedisBenchmark({"-t", "zadd"});
        } else {
            // The same shape as a top-10 read: the ten highest of a set of kSeededPlayers members.
            RedisBenchmark(
                {"-r", std::to_string(kSeededPlayers), "zadd", "bench:board", "__rand_int__", "member:__rand_int__"});
            rate = rawZrevrangePerSecond = RedisBenchmark({"zrevrange", "bench:board", "0", "9", "WITHSCORES"});
        }
        state.counters["per_second"] = rate;
        if (rate == 0)
            state.SkipWithError("redis-benchmark gave no figure (is it installed?)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    benchmark::Initialize(&argc, argv);
    // The ceilings first, so that the service's cases can be compared with them.
    benchmark::RegisterBenchmark("RawRedis/ZADD", RawRedis, std::string("zadd"))->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("RawRedis/ZREVRANGE_top10", RawRedis, std::string("zrevrange"))
        ->Iterations(1)
        ->UseRealTime();
    for (const std::string kind : {"sqlite", "redis"}) {
        benchmark::RegisterBenchmark(("Service/TopReads/" + kind).c_str(), TopReads, kind)
            ->Iterations(1)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Service/Submissions/" + kind).c_str(), Submissions, kind)
            ->Iterations(1)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
