#include "engine/sdk/OnlineLeaderboardBackend.h"

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/core/Utf8.h"
#include "engine/platform/SettingsStore.h"
#include "engine/sdk/HttpLeaderboardTransport.h"
#include "engine/sdk/LeaderboardRows.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr const char* kPlayerIdKey = "LeaderboardPlayerId";
constexpr size_t kMaxNameCodePoints = 32;

// A score a board row may hold: an integer the game's scores fit in. A service answering
// anything else is not one to show (a larger number would come out wrapped round).
bool IsScore(const nlohmann::json& score) {
    if (score.is_number_unsigned())
        return score.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return score.is_number_integer() && score.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
           score.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
}

// The service refuses names it cannot show; the player's name is made fit before it is queued,
// so that a result is never refused for its name: control characters (C0, DEL, C1, the line and
// paragraph separators) go, bytes that are not UTF-8 become U+FFFD as the game shows them (a
// name from a damaged settings file would not even encode as JSON), the length is cut at 32
// code points, and an empty name becomes "Player".
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

std::string FitName(std::string_view name) {
    std::string fit;
    size_t codePoints = 0;
    for (const DecodedChar& c : Utf8::Decode(name)) {
        if (codePoints == kMaxNameCodePoints)
            break;
        if (IsControl(c.codepoint))
            continue;
        Utf8::Append(fit, c.codepoint);
        ++codePoints;
    }
    return fit.empty() ? std::string("Player") : fit;
}

}  // namespace

OnlineLeaderboardBackend::OnlineLeaderboardBackend(Settings settings, std::unique_ptr<LeaderboardTransport> transport,
                                                   Threading threading)
    : settings(std::move(settings)),
      transport(std::move(transport)),
      outbox(this->settings.outboxFile),
      threading(threading) {
    if (threading == Threading::OwnThread)
        worker = std::thread([this] { WorkLoop(); });
}

OnlineLeaderboardBackend::~OnlineLeaderboardBackend() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    transport->Cancel();
    wake.notify_all();
    if (worker.joinable())
        worker.join();
}

std::unique_ptr<OnlineLeaderboardBackend> OnlineLeaderboardBackend::ForThisInstall(
    const std::string& url, const std::filesystem::path& dataDirectory) {
    SettingsStore& store = SettingsStore::Shared();
    std::string player = store.GetString(kPlayerIdKey, "");
    if (!IsHexId(player)) {
        player = RandomHexId();
        store.SetString(kPlayerIdKey, player);
    }
    Settings settings;
    settings.player = player;
    if (!dataDirectory.empty())
        settings.outboxFile = dataDirectory / "leaderboard-outbox.db";
    std::string base = url;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    // Without threads (the browser) the frame loop polls the delivery.
    return std::make_unique<OnlineLeaderboardBackend>(settings, std::make_unique<HttpLeaderboardTransport>(base),
                                                      kHasThreads ? Threading::OwnThread : Threading::Polled);
}

std::vector<LeaderboardEntry> OnlineLeaderboardBackend::LoadEntries() {
    if (threading == Threading::Polled) {
        Step(Clock::now());
    } else {
        std::unique_lock lock(mutex);
        fetched.wait_for(lock, settings.firstFetchWait, [this] { return firstFetchDone; });
    }
    std::lock_guard lock(mutex);
    update.reset();  // what is loaded now is the newest
    if (firstFetchOk)
        return lastBoard;
    // The service did not answer in time: the last board fetched, with the results on their way.
    std::vector<LeaderboardEntry> rows = outbox.LoadBoard();
    return WithPendingResults(rows);
}

std::vector<LeaderboardEntry> OnlineLeaderboardBackend::WithPendingResults(std::vector<LeaderboardEntry> rows) {
    SortRows(rows);
    for (const LeaderboardOutbox::Pending& pending : outbox.PendingResults())
        MergeOwnBest(rows, pending.entry);
    return rows;
}

void OnlineLeaderboardBackend::Submit(const LeaderboardEntry& entry) {
    LeaderboardEntry fitted = entry;
    fitted.playerName = FitName(entry.playerName);
    outbox.Add(fitted);
    {
        std::lock_guard lock(mutex);
        nextAttempt = {};  // a new result goes out at once, whatever the backoff was
        retryDelay = std::chrono::milliseconds(0);
        nextPoll = {};
    }
    wake.notify_all();
}

std::optional<std::vector<LeaderboardEntry>> OnlineLeaderboardBackend::TakeUpdate() {
    std::lock_guard lock(mutex);
    std::optional<std::vector<LeaderboardEntry>> taken = std::move(update);
    update.reset();
    return taken;
}

void OnlineLeaderboardBackend::Poll() {
    const Clock::time_point now = Clock::now();
    if (threading != Threading::Polled || now < nextPoll)
        return;
    nextPoll = Step(now);
}

OnlineLeaderboardBackend::Clock::time_point OnlineLeaderboardBackend::Step(Clock::time_point now) {
    bool fetchNow = false;
    {
        std::lock_guard lock(mutex);
        if (now < nextAttempt)
            return nextAttempt;
        fetchNow = boardWanted;
    }
    if (fetchNow) {
        const bool ok = FetchBoard();
        std::lock_guard lock(mutex);
        if (!firstFetchDone) {
            firstFetchDone = true;
            firstFetchOk = ok;
        }
        fetched.notify_all();
        if (ok) {
            boardWanted = false;
            return now;
        }
        // Offline: the results wait as long as the board does.
        retryDelay = std::clamp(retryDelay * 2, settings.firstRetry, settings.longestRetry);
        nextAttempt = now + retryDelay;
        return nextAttempt;
    }
    const std::vector<LeaderboardOutbox::Pending> pending = outbox.PendingResults();
    if (pending.empty())
        return now + std::chrono::hours(1);  // until a result comes (Submit wakes the worker)
    Deliver(pending.front(), now);
    std::lock_guard lock(mutex);
    return nextAttempt > now ? nextAttempt : now;
}

void OnlineLeaderboardBackend::Deliver(const LeaderboardOutbox::Pending& pending, Clock::time_point now) {
    // Fitted again: a result queued by an older game, or an outbox edited by hand, may hold any
    // name. A damaged key may not even be UTF-8: encoded with U+FFFD, the service refuses it (and
    // the result is dropped below) instead of the encoding failing the delivery for ever.
    const nlohmann::json body{{"player", settings.player},
                              {"name", FitName(pending.entry.playerName)},
                              {"score", pending.entry.score},
                              {"submission", pending.submission}};
    const LeaderboardAnswer answer =
        transport->PostJson("/v1/scores", body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    const bool acknowledged = answer.status >= 200 && answer.status < 300;
    // A refusal for what the result is (4xx but for too many requests or a timeout) will not
    // change by sending it again.
    const bool refused = answer.status >= 400 && answer.status < 500 && answer.status != 408 && answer.status != 429;
    if (acknowledged || refused) {
        if (refused)
            Log::Error("leaderboard: the service refused a result ({}): {}", answer.status, answer.body);
        const bool removed = outbox.Remove(pending.id);
        std::lock_guard lock(mutex);
        boardWanted = true;
        if (removed) {
            retryDelay = std::chrono::milliseconds(0);
            nextAttempt = now;
            return;
        }
        // The outbox cannot be written (a damaged file, a disk that fails): the result stays and
        // goes again under its key, which the service counts once, but after the same wait as a
        // failed send, not at once and for ever.
    }
    std::lock_guard lock(mutex);
    retryDelay = std::clamp(retryDelay * 2, settings.firstRetry, settings.longestRetry);
    nextAttempt = now + retryDelay;
}

bool OnlineLeaderboardBackend::FetchBoard() {
    const LeaderboardAnswer top = transport->Get("/v1/top?limit=" + std::to_string(settings.boardRows));
    if (top.status != 200)
        return false;
    const nlohmann::json document = nlohmann::json::parse(top.body, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object() || !document.contains("entries") || !document["entries"].is_array())
        return false;
    // The board names no players; this player's row is the one at their own rank.
    std::int64_t ownRank = 0;
    const LeaderboardAnswer own = transport->Get("/v1/players/" + settings.player);
    if (own.status == 200) {
        const nlohmann::json standing = nlohmann::json::parse(own.body, nullptr, false);
        if (standing.is_object() && standing.contains("rank") && standing["rank"].is_number_integer())
            ownRank = standing["rank"].get<std::int64_t>();
    }
    // No more rows are kept than were asked for, whatever the answer holds: they are kept in the
    // outbox file and drawn in the board.
    const nlohmann::json& entries = document["entries"];
    const size_t kept = std::min(entries.size(), static_cast<size_t>(std::max(0, settings.boardRows)));
    std::vector<LeaderboardEntry> rows;
    rows.reserve(kept);
    for (size_t i = 0; i < kept; ++i) {
        const nlohmann::json& row = entries[i];
        if (!row.is_object() || !row.contains("name") || !row["name"].is_string() || !row.contains("score") ||
            !IsScore(row["score"]))
            return false;
        const bool isOwn = row.contains("rank") && row["rank"].is_number_integer() && row["rank"] == ownRank;
        rows.push_back({row["name"].get<std::string>(), row["score"].get<std::int32_t>(), isOwn});
    }
    outbox.SaveBoard(rows);
    std::vector<LeaderboardEntry> shown = WithPendingResults(rows);
    std::lock_guard lock(mutex);
    lastBoard = shown;
    update = std::move(shown);
    return true;
}

void OnlineLeaderboardBackend::WorkLoop() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        lock.unlock();
        const Clock::time_point next = Step(Clock::now());
        lock.lock();
        if (stopping)
            return;
        wake.wait_until(lock, next, [&] { return stopping || nextAttempt == Clock::time_point{}; });
        if (nextAttempt == Clock::time_point{})
            nextAttempt = Clock::now();  // woken by a new result: clear the mark
    }
}

}  // namespace engine
