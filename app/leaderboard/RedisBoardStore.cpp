// Redis board. The sorted set's member is the player, and its score is made of the player's best
// and the order in which they reached it: best * 2^23 + (2^23 - 1 - tie), where `tie` counts
// the players who reached that exact score before (a hash of counters, one field per score). A
// higher best always sorts higher and, among equal bests, the one reached first has the higher
// number, so a reverse range lists the board in order. Scores are at most 10^9 < 2^30, so the
// number stays below 2^53 and Redis's double holds it exactly. `ZADD GT` keeps each player's
// best without reading it first: a retry, or an equal score reached later, takes a later tie and
// so a lower number, which GT leaves alone. Beyond 2^23 - 1 players on one exact score the tie
// stops counting: those players share one number and Redis orders them by id.
//
// A submission's key holds its fingerprint (player, score, name) after a letter for how far it
// got, so that a service killed half way through loses nothing:
//   p  claimed: the key is taken; the best and the name may not have been written;
//   w  written: the best, the name and then this letter were written, in that order on one
//      connection (Redis runs a connection's commands in order);
//   d  done: written, and the top version moved if the player's row was among the best rows.
// A repeat of a claimed submission writes again (harmless when the first attempt did write: its
// later tie changes nothing, its name is the same); a repeat of a written one whose row is among
// the best rows moves the top version (the first attempt may have died before it did); a done
// one only reads. So a repeat never writes an older name over a newer one once its first
// attempt has landed; before that, only the same player's later results could come between,
// and the game sends those only after this one was answered.
#include "app/leaderboard/RedisBoardStore.h"

#include "app/leaderboard/RedisConnection.h"

#include "app/leaderboard/RequestChecks.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace leaderboard {
namespace {

const char* const kBoardKey = "{whirlwind}:board";  // sorted set: player -> best and tie order
const char* const kNamesKey = "{whirlwind}:names";  // hash: player -> the name they last used
const char* const kTiesKey = "{whirlwind}:ties";    // hash: score -> players who have reached it
const char* const kTopVersionKey = "{whirlwind}:top-version";
const std::string kSubmissionPrefix = "{whirlwind}:submitted:";

constexpr std::int64_t kTieSlots = std::int64_t{1} << 23;
constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;
static_assert((kMaxScore + 1) * kTieSlots <= kExactInDouble, "a board number must be exact in a double");

// The board's number for `score` reached by `tie` players before.
std::int64_t BoardNumber(std::int64_t score, std::int64_t tie) {
    return score * kTieSlots + (kTieSlots - 1 - std::clamp<std::int64_t>(tie, 0, kTieSlots - 1));
}

std::string Text(const redisReply* element) {
    if (element->type == REDIS_REPLY_STRING || element->type == REDIS_REPLY_STATUS)
        return std::string(element->str, element->len);
    if (element->type == REDIS_REPLY_INTEGER)
        return std::to_string(element->integer);
    return {};
}

std::int64_t Number(const redisReply* element) {
    if (element->type == REDIS_REPLY_INTEGER)
        return element->integer;
    const std::string text = Text(element);
    std::int64_t number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (failure != std::errc() || end != text.data() + text.size())
        throw StoreError("redis: not a number: " + text);
    return number;
}

// The best score in a board number as Redis answers it (the text of a double).
std::int64_t BestOf(const redisReply* element) {
    const std::string text = Text(element);
    double number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (failure != std::errc() || end != text.data() + text.size() || !(number >= 0) ||
        number >= static_cast<double>(kExactInDouble) || number != std::floor(number))
        throw StoreError("redis: not a board number: " + text);
    return static_cast<std::int64_t>(number) / kTieSlots;
}

}  // namespace

enum class RedisBoardStore::Claim : int { New, Claimed, Written, Done, Conflict };

// How far an earlier attempt of a submission got, from what its key held.
RedisBoardStore::Claim RedisBoardStore::ClaimOf(const redisReply* prior, const std::string& fingerprint) {
    if (prior->type == REDIS_REPLY_NIL)
        return Claim::New;
    const std::string text = Text(prior);
    if (text.size() != fingerprint.size() + 1 || text.compare(1, std::string::npos, fingerprint) != 0)
        return Claim::Conflict;
    switch (text[0]) {
        case 'p':
            return Claim::Claimed;
        case 'w':
            return Claim::Written;
        case 'd':
            return Claim::Done;
        default:
            return Claim::Conflict;
    }
}

RedisBoardStore::RedisBoardStore(std::string host, int port) : nodes(std::move(host), port) {
    {
        RedisConnection connection(nodes);
        connection.Command({"PING"});
    }
    for (int i = 0; i < kSenders; ++i)
        senders.emplace_back([this] { SendLoop(); });
}

RedisBoardStore::~RedisBoardStore() {
    {
        std::lock_guard lock(jobsMutex);
        stopping = true;
    }
    arrived.notify_all();
    for (std::thread& sender : senders)
        sender.join();
}

SubmitResult RedisBoardStore::Submit(const Score& score) {
    Job job;
    job.score = &score;
    {
        std::unique_lock lock(jobsMutex);
        waiting.push_back(&job);
        arrived.notify_one();
        // The sender marks the job done under the lock, so the job outlives its notify.
        job.answered.wait(lock, [&job] { return job.done; });
    }
    if (job.error)
        std::rethrow_exception(job.error);
    return job.result;
}

void RedisBoardStore::SendLoop() {
    std::vector<Job*> claimed;
    std::vector<Job*> finished;  // answered while Redis reads the next pipeline
    const auto answer = [this, &finished] {
        std::lock_guard lock(jobsMutex);
        for (Job* job : finished) {
            job->done = true;
            job->answered.notify_one();
        }
        finished.clear();
    };
    for (;;) {
        std::vector<Job*> fresh;
        {
            std::unique_lock lock(jobsMutex);
            if (claimed.empty() && waiting.empty() && !stopping) {
                lock.unlock();
                answer();
                lock.lock();
                arrived.wait(lock, [this] { return stopping || !waiting.empty(); });
            }
            if (claimed.empty() && waiting.empty()) {
                lock.unlock();
                answer();
                return;  // stopping, with nothing left to send
            }
            const size_t count = std::min(waiting.size(), kMaxBatch);
            fresh.assign(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(count));
            waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(count));
        }
        std::vector<Job*> thisTrip;  // finished by this round trip
        try {
            Cycle(claimed, fresh, thisTrip, answer);
        } catch (...) {
            // Every submission of the round trip is refused; its retry with the same key finds
            // how far this attempt got and finishes it.
            for (const std::vector<Job*>* jobs : {&claimed, &fresh})
                for (Job* job : *jobs) {
                    job->error = std::current_exception();
                    thisTrip.push_back(job);
                }
            claimed.clear();
        }
        answer();  // when the round trip failed before it could
        finished = std::move(thisTrip);
    }
}

// The claimed submissions' writes: the best (GT keeps the higher number), the name, and the key
// marked written, in that order on one connection, so that a key marked written means both
// landed; then the reads of the answer. A repeat of a written submission only reads. The fresh
// submissions' claims: the key taken (what it held before comes back) and the score's next tie.
void RedisBoardStore::Cycle(std::vector<Job*>& claimed, const std::vector<Job*>& fresh, std::vector<Job*>& finished,
                            const std::function<void()>& whileSent) {
    const auto writes = [](const Job& job) { return job.claim == Claim::New || job.claim == Claim::Claimed; };
    std::vector<RedisCommand> commands;
    for (const Job* job : claimed) {
        const Score& score = *job->score;
        if (writes(*job)) {
            commands.push_back(
                {"ZADD", kBoardKey, "GT", std::to_string(BoardNumber(score.score, job->tie)), score.player});
            commands.push_back({"HSET", kNamesKey, score.player, score.name});
            commands.push_back({"SET", job->key, 'w' + job->fingerprint, "XX", "KEEPTTL"});
        }
        commands.push_back({"ZSCORE", kBoardKey, score.player});
        commands.push_back({"ZREVRANK", kBoardKey, score.player});
        if (!writes(*job))
            commands.push_back({"HGET", kNamesKey, score.player});
    }
    for (Job* job : fresh) {
        const Score& score = *job->score;
        job->key = kSubmissionPrefix + score.submission;
        job->fingerprint = score.player + '\n' + std::to_string(score.score) + '\n' + score.name;
        commands.push_back(
            {"SET", job->key, 'p' + job->fingerprint, "NX", "GET", "EX", std::to_string(kSubmissionKeptSeconds)});
        commands.push_back({"HINCRBY", kTiesKey, std::to_string(score.score), "1"});
    }
    RedisConnection connection(nodes);
    const std::vector<RedisReply> replies = connection.Pipeline(commands, whileSent);

    size_t at = 0;
    std::vector<const Job*> movesTop;  // the top version moves before they are answered
    for (Job* job : claimed) {
        const Score& score = *job->score;
        if (writes(*job))
            for (int write = 0; write < 3; ++write)
                Checked(replies[at++].get());
        const redisReply* best = Checked(replies[at++].get());
        const redisReply* rank = Checked(replies[at++].get());
        const redisReply* name = writes(*job) ? nullptr : Checked(replies[at++].get());
        Standing standing{score.player, score.name, score.score, 0};  // repeated after a removal
        if (best->type != REDIS_REPLY_NIL && rank->type != REDIS_REPLY_NIL) {
            standing = {score.player, name ? Text(name) : score.name, BestOf(best), Number(rank) + 1};
            if (job->claim != Claim::Done && standing.rank <= kTopRows)
                movesTop.push_back(job);
        }
        job->result = {writes(*job) ? SubmitOutcome::Stored : SubmitOutcome::Repeated, standing};
    }
    for (Job* job : fresh) {
        job->claim = ClaimOf(Checked(replies[at++].get()), job->fingerprint);
        job->tie = Number(Checked(replies[at++].get())) - 1;
        if (job->claim == Claim::Conflict)
            job->result = {SubmitOutcome::Conflict, {}};
    }
    if (!movesTop.empty()) {
        std::vector<RedisCommand> done{{"INCR", kTopVersionKey}};  // before the keys say it moved
        for (const Job* job : movesTop)
            done.push_back({"SET", job->key, 'd' + job->fingerprint, "XX", "KEEPTTL"});
        for (const RedisReply& reply : connection.Pipeline(done))
            Checked(reply.get());
    }

    finished.insert(finished.end(), claimed.begin(), claimed.end());
    claimed.clear();
    for (Job* job : fresh)
        (job->claim == Claim::Conflict ? finished : claimed).push_back(job);
}

std::vector<Standing> RedisBoardStore::Top(int limit) {
    RedisConnection connection(nodes);
    const RedisReply ranked =
        connection.Command({"ZREVRANGE", kBoardKey, "0", std::to_string(limit - 1), "WITHSCORES"});
    if (ranked->type != REDIS_REPLY_ARRAY || ranked->elements % 2 != 0)
        throw StoreError("redis: unexpected answer to a top list");
    std::vector<Standing> rows;
    if (ranked->elements == 0)
        return rows;
    RedisCommand names{"HMGET", kNamesKey};
    for (size_t i = 0; i < ranked->elements; i += 2)
        names.push_back(Text(ranked->element[i]));
    const RedisReply named = connection.Command(names);
    if (named->type != REDIS_REPLY_ARRAY || named->elements != ranked->elements / 2)
        throw StoreError("redis: unexpected answer to the names of a top list");
    for (size_t i = 0; i < named->elements; ++i) {
        if (named->element[i]->type == REDIS_REPLY_NIL)
            continue;  // removed between the two reads
        rows.push_back({Text(ranked->element[2 * i]), Text(named->element[i]), BestOf(ranked->element[2 * i + 1]),
                        static_cast<std::int64_t>(rows.size()) + 1});
    }
    return rows;
}

std::optional<Standing> RedisBoardStore::Find(const std::string& player) {
    RedisConnection connection(nodes);
    const RedisReply results = connection.Transaction(
        {{"ZSCORE", kBoardKey, player}, {"ZREVRANK", kBoardKey, player}, {"HGET", kNamesKey, player}});
    const redisReply* best = Checked(results->element[0]);
    const redisReply* rank = Checked(results->element[1]);
    const redisReply* name = Checked(results->element[2]);
    // No name yet: the player's first submission is still on its way (its best is written first).
    if (best->type == REDIS_REPLY_NIL || rank->type == REDIS_REPLY_NIL || name->type == REDIS_REPLY_NIL)
        return std::nullopt;
    return Standing{player, Text(name), BestOf(best), Number(rank) + 1};
}

bool RedisBoardStore::Remove(const std::string& player) {
    RedisConnection connection(nodes);
    const RedisReply results =
        connection.Transaction({{"ZREM", kBoardKey, player}, {"HDEL", kNamesKey, player}, {"INCR", kTopVersionKey}});
    return Number(Checked(results->element[0])) == 1;
}

std::uint64_t RedisBoardStore::TopVersion() {
    RedisConnection connection(nodes);
    const RedisReply reply = connection.Command({"GET", kTopVersionKey});
    return reply->type == REDIS_REPLY_NIL ? 0 : static_cast<std::uint64_t>(Number(reply.get()));
}

bool RedisBoardStore::Healthy() {
    try {
        RedisConnection connection(nodes);
        connection.Command({"PING"});
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace leaderboard
