// whirlwind-leaderboard: the game's score service. Serves the JSON API and the board's web page
// until SIGTERM or SIGINT, then finishes the requests in flight and closes the store.
#include "app/leaderboard/LeaderboardServer.h"
#include "app/leaderboard/OpenBoardStore.h"
#include "engine/core/CommandLine.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The exit status for a bad command line; a store that cannot be opened or an address that cannot
// be bound gives 1.
constexpr int kUsageError = 2;
constexpr const char* kAdminTokenVariable = "WHIRLWIND_LEADERBOARD_ADMIN_TOKEN";

// Returns the error text, empty on success, as the option handlers below do. `out` is written only
// on success, so a refused value leaves the default in place. The range is tested while the number
// is still a long long, so the cast cannot cut it as long as both bounds fit an int.
std::string IntOption(std::string_view value, long long low, long long high, int& out) {
    long long parsed = 0;
    if (!engine::CommandLine::ParseInt(value, parsed) || parsed < low || parsed > high)
        return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    out = static_cast<int>(parsed);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    leaderboard::ServerSettings settings;
    std::string store = "sqlite";
    std::string dataDirectory = "leaderboard-data";
    bool showHelp = false;
    engine::CommandLine commandLine;
    commandLine.AddFlag("--help", "show this help and exit", [&] { showHelp = true; });
    commandLine.AddOption("--host", "ADDRESS", "the address to listen on (default 127.0.0.1)",
                          [&](std::string_view value) {
                              settings.host = std::string(value);
                              return value.empty() ? std::string("expected an address") : std::string();
                          });
    commandLine.AddOption("--port", "PORT", "the port to listen on (default 8080; 0 takes a free one)",
                          [&](std::string_view value) { return IntOption(value, 0, 65535, settings.port); });
    commandLine.AddOption("--store", "STORE", "sqlite (default) or redis://HOST:PORT", [&](std::string_view value) {
        store = std::string(value);
        return std::string();
    });
    commandLine.AddOption("--data-dir", "DIR",
                          "where the sqlite store keeps leaderboard.db (default ./leaderboard-data)",
                          [&](std::string_view value) {
                              dataDirectory = std::string(value);
                              return value.empty() ? std::string("expected a folder") : std::string();
                          });
    commandLine.AddOption("--threads", "N", "worker threads; each open connection holds one (default 64)",
                          [&](std::string_view value) { return IntOption(value, 1, 4096, settings.threads); });
    commandLine.AddOption("--rate-limit", "N",
                          "requests a second per client address, bursts of twice that; 0 is off "
                          "(default 20)",
                          [&](std::string_view value) {
                              int rate = 0;
                              std::string error = IntOption(value, 0, 1000000, rate);
                              settings.requestsPerSecond = rate;
                              return error;
                          });
    // Each use appends one more range, and Add's answer follows the same rule as the other
    // handlers: empty means taken.
    commandLine.AddOption("--trusted-proxy", "ADDR",
                          "a load balancer (an address, or a range such as 10.0.0.0/8) whose "
                          "X-Forwarded-For names the client for the rate limit; may be given more than once "
                          "(default: none, the header is ignored)",
                          [&](std::string_view value) { return settings.trustedProxies.Add(value); });
    if (const std::string error = commandLine.Parse(argc, argv); !error.empty()) {
        std::fprintf(stderr, "whirlwind-leaderboard: %s\n", error.c_str());
        return kUsageError;
    }
    if (showHelp) {
        std::fputs(commandLine.Help("whirlwind-leaderboard").c_str(), stdout);
        std::printf(
            "\nThe administrator API (DELETE /v1/players/ID) is on only while %s is set;\n"
            "requests then carry it as \"Authorization: Bearer TOKEN\".\n",
            kAdminTokenVariable);
        return 0;
    }
    // While the variable is unset, adminToken keeps its default. Coming from the environment, the
    // token does not stand in the process's argument list.
    if (const char* token = std::getenv(kAdminTokenVariable))
        settings.adminToken = token;

    // The signals are taken by one thread of their own; every other thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // This has to come before anything that may start a thread. A thread created earlier would not
    // have the mask, and a SIGTERM delivered to it would end the process at once instead of
    // waiting for sigwait, which itself needs the signals blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a socket whose peer has gone then fails with EPIPE instead of ending the process.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<leaderboard::BoardStore> board;
    try {
        board = leaderboard::OpenBoardStore(store, dataDirectory);
    } catch (const leaderboard::StoreError& error) {
        std::fprintf(stderr, "whirlwind-leaderboard: %s\n", error.what());
        return 1;
    }
    leaderboard::LeaderboardServer server(*board, settings);
    // Bind gives the port in use, which differs from settings.port when that is 0, so the line
    // printed below names the real one. It runs before the signal thread exists, so the early
    // return leaves no thread unjoined.
    const int port = server.Bind();
    if (port < 0) {
        std::fprintf(stderr, "whirlwind-leaderboard: cannot listen on %s:%d\n", settings.host.c_str(), settings.port);
        return 1;
    }
    std::printf("whirlwind-leaderboard: %s store, listening on http://%s:%d\n", board->Kind(), settings.host.c_str(),
                port);
    // Standard output to a pipe or a file is buffered in blocks; without the flush, a program that
    // waits for this line to learn the port might not see it.
    std::fflush(stdout);

    std::atomic<bool> stopping = false;
    // The thread uses main's locals by reference, which holds because it is joined before they go.
    // `stopping` is set before Stop, so when Stop is what makes Run return, the test after Run
    // sees true and sends no second signal.
    std::thread stopper([&] {
        int signalNumber = 0;
        sigwait(&stopSignals, &signalNumber);
        stopping = true;
        std::printf("whirlwind-leaderboard: stopping (%s)\n", signalNumber == SIGTERM ? "SIGTERM" : "SIGINT");
        std::fflush(stdout);
        server.Stop();
    });
    server.Run();
    // The signal is aimed at that one thread and stays pending there while blocked, so it is not
    // lost even if the thread has not reached sigwait yet. The thread then takes its usual path,
    // prints "stopping (SIGTERM)" and calls Stop on a server whose Run has already returned.
    if (!stopping)  // the server ended by itself: wake the signal thread so that it can be joined
        pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    // Destroying the store here rather than at the end of main means "stopped" is printed only
    // after its destructor has finished.
    board.reset();
    std::printf("whirlwind-leaderboard: stopped\n");
    return 0;
}
