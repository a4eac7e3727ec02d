// Redis board. The sorted set's members are "<inverted sequence>:<player>", so that among equal
// scores the one reached first sorts last by member and so first in a reverse range.
#include "app/leaderboard/RedisBoardStore.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace leaderboard {
namespace {

const char* const kRankKey = "{whirlwind}:rank";
const char* const kPlayersKey = "{whirlwind}:players";
const char* const kSequenceKey = "{whirlwind}:sequence";
const char* const kTopVersionKey = "{whirlwind}:top-version";
const std::string kSubmissionPrefix = "{whirlwind}:submission:";
const char* const kSubmissionSeconds = "604800";  // a retry comes within minutes; a week is plenty

// The submissions that arrive together, in one script run: Redis's cost of a call (reading it,
// finding the script, answering) is shared by the batch.
// KEYS: rank, players, sequence, top version, then each submission's key. ARGV: seconds to keep
// a submission key, rows in the longest top list, then player, name and score of each
// submission. Answers, for each submission, {outcome, best, rank, name}: outcome 0 stored,
// 1 repeated, 2 conflict; best 0 when a repeated submission finds the player removed.
const char* const kSubmitScript = R"lua(
local count = #KEYS - 4
local answers = {}
local n = 0
local function answer(outcome, best, rank, name)
  answers[n + 1], answers[n + 2], answers[n + 3], answers[n + 4] = outcome, best, rank, name
  n = n + 4
end
local sequence = redis.call('INCRBY', KEYS[3], count) - count
local topRows = tonumber(ARGV[2])
local topChanged = false
for i = 1, count do
  local player, name, scoreText = ARGV[3 * i], ARGV[3 * i + 1], ARGV[3 * i + 2]
  local key = KEYS[4 + i]
  local fingerprint = player .. '\n' .. scoreText .. '\n' .. name
  local prior = redis.call('GET', key)
  sequence = sequence + 1
  if prior then
    if prior ~= fingerprint then
      answer(2, 0, 0, '')
    else
      local row = redis.call('HGET', KEYS[2], player)
      if row then
        local best, member, rowName = string.match(row, '^(%d+)\n([^\n]+)\n(.*)$')
        answer(1, tonumber(best), redis.call('ZREVRANK', KEYS[1], member) + 1, rowName)
      else
        answer(1, 0, 0, '')
      end
    end
  else
    redis.call('SET', key, fingerprint, 'EX', ARGV[1])
    local score = tonumber(scoreText)
    local old = redis.call('HGET', KEYS[2], player)
    local member = nil
    local bestText = scoreText
    if old then
      local oldScore, oldMember = string.match(old, '^(%d+)\n([^\n]+)\n')
      if tonumber(oldScore) >= score then
        member, bestText = oldMember, oldScore
      else
        redis.call('ZREM', KEYS[1], oldMember)
      end
    end
    if not member then
      member = string.format('%015d', 999999999999999 - sequence) .. ':' .. player
      redis.call('ZADD', KEYS[1], scoreText, member)
    end
    redis.call('HSET', KEYS[2], player, bestText .. '\n' .. member .. '\n' .. name)
    local rank = redis.call('ZREVRANK', KEYS[1], member) + 1
    if rank <= topRows then topChanged = true end
    answer(0, tonumber(bestText), rank, name)
  end
end
if topChanged then redis.call('INCR', KEYS[4]) end
return answers
)lua";

// KEYS: rank, players. ARGV: limit. Answers player, name, score for each row, highest first.
const char* const kTopScript = R"lua(
local members = redis.call('ZREVRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1)
local rows = {}
for _, member in ipairs(members) do
  local player = string.sub(member, 17)
  local row = redis.call('HGET', KEYS[2], player)
  if row then
    local best, _, name = string.match(row, '^(%d+)\n([^\n]+)\n(.*)$')
    table.insert(rows, player)
    table.insert(rows, name)
    table.insert(rows, best)
  end
end
return rows
)lua";

// KEYS: rank, players. ARGV: player. Answers {} or {best, rank, name}.
const char* const kFindScript = R"lua(
local row = redis.call('HGET', KEYS[2], ARGV[1])
if not row then return {} end
local best, member, name = string.match(row, '^(%d+)\n([^\n]+)\n(.*)$')
return {tonumber(best), redis.call('ZREVRANK', KEYS[1], member) + 1, name}
)lua";

// KEYS: rank, players, top version. ARGV: player. Answers 1 when a row was removed.
const char* const kRemoveScript = R"lua(
local row = redis.call('HGET', KEYS[2], ARGV[1])
if not row then return 0 end
local _, member = string.match(row, '^(%d+)\n([^\n]+)\n')
redis.call('ZREM', KEYS[1], member)
redis.call('HDEL', KEYS[2], ARGV[1])
redis.call('INCR', KEYS[3])
return 1
)lua";

struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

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
    return std::stoll(Text(element));
}

// A cluster node's redirection: "MOVED <slot> <host>:<port>" or "ASK <slot> <host>:<port>" (an
// empty host means the node that answered).
struct Redirection {
    bool moved = false;
    std::string host;
    int port = 0;
};

std::optional<Redirection> RedirectionOf(const redisReply* reply) {
    if (reply->type != REDIS_REPLY_ERROR)
        return std::nullopt;
    const std::string_view text(reply->str, reply->len);
    Redirection redirection;
    if (text.starts_with("MOVED "))
        redirection.moved = true;
    else if (!text.starts_with("ASK "))
        return std::nullopt;
    const size_t addressStart = text.find(' ', text.find(' ') + 1);
    const size_t colon = text.rfind(':');
    if (addressStart == std::string_view::npos || colon == std::string_view::npos || colon < addressStart)
        return std::nullopt;
    redirection.host = std::string(text.substr(addressStart + 1, colon - addressStart - 1));
    const std::string_view portText = text.substr(colon + 1);
    const auto [end, failure] = std::from_chars(portText.data(), portText.data() + portText.size(), redirection.port);
    if (failure != std::errc() || end != portText.data() + portText.size() || redirection.port < 1 ||
        redirection.port > 65535)
        return std::nullopt;
    return redirection;
}

}  // namespace

class RedisBoardStore::Connection {
public:
    explicit Connection(RedisBoardStore& store) : store(store), context(store.Borrow()) {}
    ~Connection() {
        if (context)
            store.Return(context, healthy);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs a script with its keys and arguments: by its digest, which Redis keeps once it has
    // seen the script, or with its text when Redis does not know it (first use, a restart).
    Reply Script(const char* script, const std::vector<std::string>& keys, const std::vector<std::string>& arguments) {
        std::vector<std::string> words{"EVALSHA", Digest(script), std::to_string(keys.size())};
        words.insert(words.end(), keys.begin(), keys.end());
        words.insert(words.end(), arguments.begin(), arguments.end());
        Reply reply = Send(words);
        if (reply->type == REDIS_REPLY_ERROR && std::string_view(reply->str, reply->len).starts_with("NOSCRIPT")) {
            words[0] = "EVAL";
            words[1] = script;
            reply = Send(words);
        }
        return Checked(std::move(reply));
    }

    Reply Command(const std::vector<std::string>& words) { return Checked(Send(words)); }

private:
    // The script's SHA-1 digest as Redis names it, asked of Redis once per script and process.
    std::string Digest(const char* script) {
        std::lock_guard lock(store.digestsMutex);
        auto found = store.digests.find(script);
        if (found != store.digests.end())
            return found->second;
        Reply loaded = Checked(Send({"SCRIPT", "LOAD", script}));
        return store.digests[script] = Text(loaded.get());
    }

    Reply Checked(Reply reply) {
        if (reply->type == REDIS_REPLY_ERROR)
            throw StoreError("redis: " + std::string(reply->str, reply->len));
        return reply;
    }

    // One command, its answer as it came (an error reply too); no answer throws. On a Redis
    // Cluster a node that does not serve the board's slot redirects: MOVED (the slot is served
    // elsewhere now: every later command goes there) or ASK (it is being moved: this one
    // command goes there, announced by ASKING).
    Reply Send(const std::vector<std::string>& words) {
        Reply reply = SendOn(context, words);
        for (int hop = 0; hop < kMaxRedirections; ++hop) {
            const std::optional<Redirection> redirection = RedirectionOf(reply.get());
            if (!redirection)
                return reply;
            if (redirection->moved) {
                store.MoveTo(redirection->host, redirection->port);
                redisContext* old = std::exchange(context, nullptr);
                redisFree(old);
                context = store.Open();
                reply = SendOn(context, words);
            } else {
                redisContext* asked = store.Connect(redirection->host, redirection->port);
                try {
                    SendOn(asked, {"ASKING"});
                    reply = SendOn(asked, words);
                } catch (...) {
                    redisFree(asked);
                    throw;
                }
                redisFree(asked);
            }
        }
        return reply;
    }

    Reply SendOn(redisContext* on, const std::vector<std::string>& words) {
        std::vector<const char*> pointers;
        std::vector<size_t> lengths;
        for (const std::string& word : words) {
            pointers.push_back(word.data());
            lengths.push_back(word.size());
        }
        Reply reply(static_cast<redisReply*>(
            redisCommandArgv(on, static_cast<int>(words.size()), pointers.data(), lengths.data())));
        if (!reply) {
            healthy = healthy && on != context;
            throw StoreError(std::string("redis: ") + (on->errstr[0] ? on->errstr : "no answer"));
        }
        return reply;
    }

    RedisBoardStore& store;
    redisContext* context;
    bool healthy = true;
};

RedisBoardStore::RedisBoardStore(std::string host, int port) : host(std::move(host)), port(port) {
    Connection connection(*this);
    connection.Command({"PING"});
}

RedisBoardStore::~RedisBoardStore() {
    for (redisContext* context : idle)
        redisFree(context);
}

redisContext* RedisBoardStore::Open() {
    std::string toHost;
    int toPort = 0;
    {
        std::lock_guard lock(mutex);
        toHost = host;
        toPort = port;
    }
    return Connect(toHost, toPort);
}

void RedisBoardStore::MoveTo(const std::string& toHost, int toPort) {
    std::vector<redisContext*> old;
    {
        std::lock_guard lock(mutex);
        if (!toHost.empty())
            host = toHost;
        port = toPort;
        old.swap(idle);  // connected to the node that redirected
    }
    for (redisContext* context : old)
        redisFree(context);
}

redisContext* RedisBoardStore::Connect(const std::string& toHost, int toPort) const {
    const timeval timeout{2, 0};
    redisContext* context = redisConnectWithTimeout(toHost.c_str(), toPort, timeout);
    if (!context)
        throw StoreError("redis: out of memory");
    if (context->err) {
        const std::string message = context->errstr;
        redisFree(context);
        throw StoreError("redis: cannot connect to " + toHost + ":" + std::to_string(toPort) + ": " + message);
    }
    redisSetTimeout(context, timeout);
    return context;
}

redisContext* RedisBoardStore::Borrow() {
    {
        std::lock_guard lock(mutex);
        if (!idle.empty()) {
            redisContext* context = idle.back();
            idle.pop_back();
            return context;
        }
    }
    return Open();
}

void RedisBoardStore::Return(redisContext* context, bool healthy) {
    // A connection that lost its server is dropped; the next call opens a fresh one.
    if (!healthy || context->err) {
        redisFree(context);
        return;
    }
    std::lock_guard lock(mutex);
    idle.push_back(context);
}

SubmitResult RedisBoardStore::Submit(const Score& score) {
    Job job;
    job.score = &score;
    sends.Run(job, [this](const std::vector<Job*>& batch) { SendBatch(batch); });
    if (job.error)
        std::rethrow_exception(job.error);
    return job.result;
}

void RedisBoardStore::SendBatch(const std::vector<Job*>& batch) {
    try {
        std::vector<std::string> keys{kRankKey, kPlayersKey, kSequenceKey, kTopVersionKey};
        std::vector<std::string> arguments{kSubmissionSeconds, std::to_string(kTopRows)};
        for (const Job* job : batch) {
            keys.push_back(kSubmissionPrefix + job->score->submission);
            arguments.push_back(job->score->player);
            arguments.push_back(job->score->name);
            arguments.push_back(std::to_string(job->score->score));
        }
        Connection connection(*this);
        Reply reply = connection.Script(kSubmitScript, keys, arguments);
        if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 4 * batch.size())
            throw StoreError("redis: unexpected answer to a submission");
        for (size_t i = 0; i < batch.size(); ++i) {
            const Score& score = *batch[i]->score;
            redisReply* const* answer = reply->element + 4 * i;
            const std::int64_t outcome = Number(answer[0]);
            if (outcome == 2) {
                batch[i]->result = {SubmitOutcome::Conflict, {}};
                continue;
            }
            Standing standing{score.player, Text(answer[3]), Number(answer[1]), Number(answer[2])};
            if (standing.rank == 0)  // repeated after the player was removed
                standing = {score.player, score.name, score.score, 0};
            batch[i]->result = {outcome == 1 ? SubmitOutcome::Repeated : SubmitOutcome::Stored, standing};
        }
    } catch (const StoreError&) {
        // Redis does not undo a script that failed half way; each submission of the batch is
        // refused, and its retry with the same key finds what was stored.
        for (Job* job : batch)
            job->error = std::current_exception();
    }
}

std::vector<Standing> RedisBoardStore::Top(int limit) {
    Connection connection(*this);
    Reply reply = connection.Script(kTopScript, {kRankKey, kPlayersKey}, {std::to_string(limit)});
    std::vector<Standing> rows;
    if (reply->type != REDIS_REPLY_ARRAY)
        throw StoreError("redis: unexpected answer to a top list");
    for (size_t i = 0; i + 2 < reply->elements; i += 3)
        rows.push_back({Text(reply->element[i]), Text(reply->element[i + 1]), Number(reply->element[i + 2]),
                        static_cast<std::int64_t>(rows.size()) + 1});
    return rows;
}

std::optional<Standing> RedisBoardStore::Find(const std::string& player) {
    Connection connection(*this);
    Reply reply = connection.Script(kFindScript, {kRankKey, kPlayersKey}, {player});
    if (reply->type != REDIS_REPLY_ARRAY)
        throw StoreError("redis: unexpected answer to a player");
    if (reply->elements < 3)
        return std::nullopt;
    return Standing{player, Text(reply->element[2]), Number(reply->element[0]), Number(reply->element[1])};
}

bool RedisBoardStore::Remove(const std::string& player) {
    Connection connection(*this);
    return Number(connection.Script(kRemoveScript, {kRankKey, kPlayersKey, kTopVersionKey}, {player}).get()) == 1;
}

std::uint64_t RedisBoardStore::TopVersion() {
    Connection connection(*this);
    Reply reply = connection.Command({"GET", kTopVersionKey});
    return reply->type == REDIS_REPLY_NIL ? 0 : static_cast<std::uint64_t>(Number(reply.get()));
}

bool RedisBoardStore::Healthy() {
    try {
        Connection connection(*this);
        connection.Command({"PING"});
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace leaderboard
