// The score service under a loopback load: top-10 reads and submissions per second with their
// p50/p99 latency, on the SQLite store and on a private redis-server, and redis-benchmark's raw
// ZADD and ZREVRANGE against the same Redis in the same run as the ceiling (the ratio counters
// compare the service with it). Each case runs the service in this process and a wrk-like load
// (bench/HttpLoad.h) for a fixed time, with redis-benchmark's settings: the same number of
// kept-alive connections and of load threads, no pipelining. Each case also reports what the
// load cost its generator and, on Redis, how busy the Redis server was (1 = one core) and its
// CPU time a request. Submissions on Redis also run with two and three service instances sharing
// it, the connections spread over them as a balancer would: the deployment the Redis store is for.
#include "app/leaderboard/LeaderboardServer.h"
#include "app/leaderboard/OpenBoardStore.h"
#include "bench/HttpLoad.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The load, for the service and for redis-benchmark alike. One redis-benchmark thread is the
// bound of its own run well before Redis is (about 55k ZADD a second against 100k with four
// threads on the development machine), so both get kLoadThreads.
constexpr int kConnections = 32;
constexpr int kLoadThreads = 4;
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

// The CPU seconds a process has used so far, from /proc (user and system).
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t afterName = text.rfind(')');
    if (afterName == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            user = std::stod(field);
        if (i == 15) {
            system = std::stod(field);
            break;
        }
    }
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One service instance: a store and its HTTP server, as one `whirlwind-leaderboard` process has.
struct Instance {
    std::unique_ptr<leaderboard::BoardStore> store;
    std::unique_ptr<leaderboard::LeaderboardServer> server;
    std::thread serving;
    int port = -1;

    Instance(const std::string& setting, const std::filesystem::path& dir) {
        store = leaderboard::OpenBoardStore(setting, dir);
        leaderboard::ServerSettings settings;
        settings.port = 0;
        settings.threads = kConnections + 8;
        settings.requestsPerSecond = 0;
        server = std::make_unique<leaderboard::LeaderboardServer>(*store, settings);
        port = server->Bind();
        serving = std::thread([this] { server->Run(); });
    }
    ~Instance() {
        server->Stop();
        serving.join();
        server.reset();
        store.reset();
    }
};

// The service under test: one instance, or on Redis several sharing it, as instances behind a
// load balancer do.
struct Service {
    std::filesystem::path dir;
    std::vector<std::unique_ptr<Instance>> instances;

    Service(const std::string& setting, int instanceCount) {
        static int count = 0;
        dir = std::filesystem::temp_directory_path() / fmt::format("whirlwind-bench-board-{}-{}", getpid(), ++count);
        std::filesystem::remove_all(dir);
        for (int i = 0; i < instanceCount; ++i)
            instances.push_back(std::make_unique<Instance>(setting, dir));
        // A board of some size, so that ranks are counted over real rows.
        leaderboard::BoardStore& store = *instances.front()->store;
        for (int i = 0; i < kSeededPlayers; ++i)
            store.Submit({fmt::format("{:032x}", 0x5eed0000u + i), fmt::format("Seed {}", i), (i * 7919) % 100000,
                          fmt::format("{:032x}", 0x5eed0000u + i)});
    }
    ~Service() {
        instances.clear();
        std::filesystem::remove_all(dir);
    }
    std::vector<int> Ports() const {
        std::vector<int> ports;
        for (const auto& instance : instances)
            ports.push_back(instance->port);
        return ports;
    }
};

std::string StoreSetting(const std::string& kind) {
    return kind == "sqlite" ? std::string("sqlite") : SharedRedis().Url();
}

double rawZaddPerSecond = 0;
double rawZrevrangePerSecond = 0;

// Runs the load against the service; on Redis also measures how busy Redis was meanwhile.
bench::HttpLoadResult Measure(benchmark::State& state, const std::string& kind, std::vector<int> ports,
                              bench::HttpRequestMaker makeRequest) {
    const pid_t redis = kind == "redis" ? SharedRedis().pid : -1;
    const double redisBefore = redis > 0 ? ProcessCpuSeconds(redis) : 0;
    const bench::HttpLoadResult load =
        bench::RunHttpLoad({std::move(ports), kConnections, kLoadThreads, kRunTime}, std::move(makeRequest));
    state.counters["per_second"] = load.perSecond;
    state.counters["p50_ms"] = load.p50Ms;
    state.counters["p99_ms"] = load.p99Ms;
    state.counters["errors"] = static_cast<double>(load.errors);
    if (load.requests > 0)
        state.counters["load_cpu_us"] = load.cpuSeconds * 1e6 / static_cast<double>(load.requests);
    if (redis > 0) {
        const double redisSeconds = ProcessCpuSeconds(redis) - redisBefore;
        state.counters["redis_cores"] = redisSeconds / std::chrono::duration<double>(kRunTime).count();
        if (load.requests > 0)
            state.counters["redis_cpu_us"] = redisSeconds * 1e6 / static_cast<double>(load.requests);
    }
    if (load.errors > 0)
        std::fprintf(stderr, "%s: %ld failed requests, the first: %s\n", kind.c_str(), load.errors,
                     load.firstError.c_str());
    return load;
}

void TopReads(benchmark::State& state, const std::string& kind) {
    Service service(StoreSetting(kind), 1);
    for (auto _ : state) {
        const bench::HttpLoadResult load = Measure(state, kind, service.Ports(), [](int, long) {
            return std::string("GET /v1/top?limit=10 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        });
        if (kind == "redis" && rawZrevrangePerSecond > 0)
            state.counters["vs_raw_zrevrange"] = load.perSecond / rawZrevrangePerSecond;
    }
}

void Submissions(benchmark::State& state, const std::string& kind, int instanceCount) {
    Service service(StoreSetting(kind), instanceCount);
    for (auto _ : state) {
        const bench::HttpLoadResult load = Measure(state, kind, service.Ports(), [](int connection, long n) {
            // Every submission new: a player of this connection, a new key, a rising score.
            const std::string body =
                fmt::format(R"({{"player":"{:032x}","name":"Load {}","score":{},"submission":"{:016x}{:016x}"}})",
                            0xb0000000u + static_cast<unsigned>(connection * 1000 + n % 1000), connection, n % 100000,
                            static_cast<unsigned long>(connection + 1), static_cast<unsigned long>(n));
            return fmt::format(
                "POST /v1/scores HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                "Content-Length: {}\r\n\r\n{}",
                body.size(), body);
        });
        if (kind == "redis" && rawZaddPerSecond > 0)
            state.counters["vs_raw_zadd"] = load.perSecond / rawZaddPerSecond;
    }
}

struct RawRun {
    double perSecond = 0;
    double cpuMicroseconds = 0;  // redis-benchmark's own, per request
    double redisCores = 0;
    double redisCpuMicroseconds = 0;  // Redis's, per request
};

// redis-benchmark against the same server, with the service's load settings.
RawRun RedisBenchmark(const std::vector<std::string>& command) {
    constexpr int kRequests = 400000;
    const std::string output = (SharedRedis().dir / "redis-benchmark.txt").string();
    std::vector<std::string> arguments{"redis-benchmark",
                                       "-p",
                                       std::to_string(SharedRedis().port),
                                       "-c",
                                       std::to_string(kConnections),
                                       "--threads",
                                       std::to_string(kLoadThreads),
                                       "-n",
                                       std::to_string(kRequests),
                                       "-q"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    const double redisBefore = ProcessCpuSeconds(SharedRedis().pid);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(arguments, output);
    if (pid <= 0)
        return {};
    rusage usage{};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RawRun run;
    const double redisSeconds = ProcessCpuSeconds(SharedRedis().pid) - redisBefore;
    run.redisCores = redisSeconds / seconds;
    run.redisCpuMicroseconds = redisSeconds * 1e6 / kRequests;
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.cpuMicroseconds = cpu * 1e6 / kRequests;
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
    run.perSecond = rate;
    return run;
}

void RawRedis(benchmark::State& state, const std::string& which) {
    for (auto _ : state) {
        RawRun run;
        if (which == "zadd") {
            run = RedisBenchmark({"-t", "zadd"});
            rawZaddPerSecond = run.perSecond;
        } else {
            // The same shape as a top-10 read: the ten highest of a set of kSeededPlayers members.
            RedisBenchmark(
                {"-r", std::to_string(kSeededPlayers), "zadd", "bench:board", "__rand_int__", "member:__rand_int__"});
            run = RedisBenchmark({"zrevrange", "bench:board", "0", "9", "WITHSCORES"});
            rawZrevrangePerSecond = run.perSecond;
        }
        const double rate = run.perSecond;
        state.counters["per_second"] = rate;
        state.counters["load_cpu_us"] = run.cpuMicroseconds;
        state.counters["redis_cores"] = run.redisCores;
        state.counters["redis_cpu_us"] = run.redisCpuMicroseconds;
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
        benchmark::RegisterBenchmark(("Service/Submissions/" + kind).c_str(), Submissions, kind, 1)
            ->Iterations(1)
            ->UseRealTime();
    }
    for (int instances : {2, 3})
        benchmark::RegisterBenchmark(fmt::format("Service/Submissions/redis/{}_instances", instances).c_str(),
                                     Submissions, std::string("redis"), instances)
            ->Iterations(1)
            ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
