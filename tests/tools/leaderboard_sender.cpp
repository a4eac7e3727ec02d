// A game's leaderboard client in a process of its own, for tests that kill it while it sends:
// queues COUNT results (scores FIRST, FIRST+1, ...) for the service at URL, printing "queued N"
// once each is in the outbox, then prints "done" when the service has acknowledged them all.
// Usage: leaderboard_sender URL OUTBOX_FILE PLAYER_ID FIRST COUNT
#include "engine/sdk/HttpLeaderboardTransport.h"
#include "engine/sdk/OnlineLeaderboardBackend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: leaderboard_sender URL OUTBOX_FILE PLAYER_ID FIRST COUNT\n");
        return 2;
    }
    engine::OnlineLeaderboardBackend::Settings settings;
    settings.outboxFile = argv[2];
    settings.player = argv[3];
    settings.firstRetry = std::chrono::milliseconds(20);
    settings.longestRetry = std::chrono::milliseconds(100);
    engine::OnlineLeaderboardBackend backend(settings, std::make_unique<engine::HttpLeaderboardTransport>(argv[1]));
    const int first = std::atoi(argv[4]);
    const int count = std::atoi(argv[5]);
    std::printf("pending %zu\n", backend.PendingCount());
    std::fflush(stdout);
    for (int i = 0; i < count; ++i) {
        backend.Submit({"Sender", first + i});
        std::printf("queued %d\n", first + i);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (backend.PendingCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::printf(backend.PendingCount() == 0 ? "done\n" : "gave up\n");
    return backend.PendingCount() == 0 ? 0 : 1;
}
