/*
 * Sends Redis commands in pipelines over pooled hiredis connections and follows cluster
 * redirections until each command has its answer. A RedisConnection borrows a context from
 * RedisNodes and gives it back when destroyed; Command and Transaction both go through Pipeline,
 * which groups commands into units, sends them and resends the redirected ones. The node address
 * and the idle contexts are shared between threads under the nodes' mutex, while a borrowed
 * context belongs to one RedisConnection. Transport failures throw StoreError; error replies come
 * back as replies until Checked throws them.
 */
#include "app/leaderboard/RedisConnection.h"

#include "app/leaderboard/BoardStore.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace leaderboard {

void RedisReplyDeleter::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

// Looks at the reply itself, not inside an array, so the elements of a transaction's answer need
// their own check.
const redisReply* Checked(const redisReply* reply) {
    if (reply->type == REDIS_REPLY_ERROR)
        throw StoreError("redis: " + std::string(reply->str, reply->len));
    return reply;
}

namespace {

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
    // The address follows the second space: in "MOVED 7 node:6380" that is at 7 and the last colon
    // at 12, which leaves "node" and 6380. For ":6380" the host comes out empty.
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

// Frees the idle contexts alone; a borrowed one comes back through its RedisConnection, which must
// be gone before this object is.
RedisNodes::~RedisNodes() {
    for (redisContext* context : idle)
        redisFree(context);
}

redisContext* RedisNodes::Open() {
    // The address is copied so that a slow connect does not hold the lock against other threads.
    std::string toHost;
    int toPort = 0;
    {
        std::lock_guard lock(mutex);
        toHost = host;
        toPort = port;
    }
    return Connect(toHost, toPort);
}

void RedisNodes::MoveTo(const std::string& toHost, int toPort) {
    std::vector<redisContext*> old;
    {
        std::lock_guard lock(mutex);
        // An empty host keeps the current one and changes just the port.
        if (!toHost.empty())
            host = toHost;
        port = toPort;
        old.swap(idle);  // connected to the node that redirected
    }
    for (redisContext* context : old)
        redisFree(context);
}

redisContext* RedisNodes::Connect(const std::string& toHost, int toPort) const {
    // Two seconds bound the connect and, set again below, each later read and write, so a silent
    // server ends in an error instead of a hang.
    const timeval timeout{2, 0};
    redisContext* context = redisConnectWithTimeout(toHost.c_str(), toPort, timeout);
    if (!context)
        throw StoreError("redis: out of memory");
    if (context->err) {
        // Copied first, because freeing the context frees its error text too.
        const std::string message = context->errstr;
        redisFree(context);
        throw StoreError("redis: cannot connect to " + toHost + ":" + std::to_string(toPort) + ": " + message);
    }
    redisSetTimeout(context, timeout);
    return context;
}

redisContext* RedisNodes::Borrow() {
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

void RedisNodes::Return(redisContext* context, bool healthy) {
    // A connection that lost its server is dropped; the next call opens a fresh one.
    if (!healthy || context->err) {
        redisFree(context);
        return;
    }
    std::lock_guard lock(mutex);
    idle.push_back(context);
}

RedisConnection::RedisConnection(RedisNodes& nodes) : nodes(nodes), context(nodes.Borrow()) {}

RedisConnection::~RedisConnection() {
    if (context)
        nodes.Return(context, healthy);
}

std::vector<RedisReply> RedisConnection::Pipeline(const std::vector<RedisCommand>& commands,
                                                  const std::function<void()>& whileSent) {
    std::vector<RedisReply> replies(commands.size());
    std::vector<Unit> pending = UnitsOf(commands);
    redisContext* asked = nullptr;  // to the node an ASK named, for this pipeline only
    try {
        // Each pass sends just the pending units and overwrites their replies in place, so
        // replies[i] stays the answer to commands[i]. Units already answered are not sent again:
        // an HINCRBY that has counted must not count twice.
        for (int hop = 0;; ++hop) {
            // The callback goes with the first pass alone, so redirections do not run it again.
            SendUnits(asked ? asked : context, asked != nullptr, commands, pending, replies,
                      hop == 0 ? whileSent : std::function<void()>());
            std::vector<Unit> redirected;
            std::optional<Redirection> to;
            for (const Unit& unit : pending) {
                for (size_t i = unit.first; i < unit.first + unit.count; ++i) {
                    const std::optional<Redirection> here = RedirectionOf(replies[i].get());
                    if (!here)
                        continue;
                    // The whole unit is resent, once, even if several of its replies redirect: a
                    // MULTI block cannot be finished on another node from the middle.
                    redirected.push_back(unit);
                    if (!to || here->moved)  // a MOVED outranks an ASK
                        to = here;
                    break;
                }
            }
            // When the hops run out, the last redirection stays among the replies as an error for
            // Checked to throw.
            if (redirected.empty() || hop == RedisNodes::kMaxRedirections)
                break;
            if (asked)
                redisFree(std::exchange(asked, nullptr));
            // A MOVED changes the address for later connections too, so this context is replaced.
            // It is null while Open() runs, so if that throws the destructor has nothing to
            // return. An ASK leaves both the address and the context alone.
            if (to->moved) {
                nodes.MoveTo(to->host, to->port);
                redisFree(std::exchange(context, nullptr));
                context = nodes.Open();
            } else {
                asked = nodes.Connect(to->host, to->port);
            }
            pending = std::move(redirected);
        }
    } catch (...) {
        if (asked)
            redisFree(asked);
        throw;
    }
    if (asked)
        redisFree(asked);
    return replies;
}

RedisReply RedisConnection::Command(const RedisCommand& words) {
    RedisReply reply = std::move(Pipeline({words}).front());
    Checked(reply.get());
    return reply;
}

RedisReply RedisConnection::Transaction(const std::vector<RedisCommand>& commands) {
    std::vector<RedisCommand> words{{"MULTI"}};
    words.insert(words.end(), commands.begin(), commands.end());
    words.push_back({"EXEC"});
    std::vector<RedisReply> replies = Pipeline(words);
    // Checked in order, so a command refused while queuing is reported by its own error, ahead of
    // the one EXEC then gives.
    for (const RedisReply& reply : replies)
        Checked(reply.get());
    RedisReply results = std::move(replies.back());
    if (results->type != REDIS_REPLY_ARRAY || results->elements != commands.size())
        throw StoreError("redis: unexpected answer to a transaction");
    return results;
}

// A unit is what must be resent together: one command, or MULTI through EXEC. GET, MULTI, ZREM,
// EXEC gives {0, 1} and {1, 3}.
std::vector<RedisConnection::Unit> RedisConnection::UnitsOf(const std::vector<RedisCommand>& commands) {
    std::vector<Unit> units;
    for (size_t i = 0; i < commands.size();) {
        Unit unit{i, 1};
        if (commands[i].front() == "MULTI")
            while (unit.first + unit.count < commands.size() && commands[unit.first + unit.count - 1].front() != "EXEC")
                ++unit.count;
        units.push_back(unit);
        i += unit.count;
    }
    return units;
}

void RedisConnection::SendUnits(redisContext* on, bool asking, const std::vector<RedisCommand>& commands,
                                const std::vector<Unit>& units, std::vector<RedisReply>& replies,
                                const std::function<void()>& whileSent) {
    for (const Unit& unit : units) {
        // ASKING covers just the next command or transaction, so it is repeated before each unit.
        if (asking)
            Append(on, {"ASKING"});
        for (size_t i = unit.first; i < unit.first + unit.count; ++i)
            Append(on, commands[i]);
    }
    if (whileSent) {
        // Appending only fills hiredis's buffer; it has to be written out in full here, or Redis
        // would have nothing to work on during the callback.
        for (int written = 0; !written;)
            if (redisBufferWrite(on, &written) != REDIS_OK)
                Fail(on);
        whileSent();
    }
    // Replies arrive in the order sent, so this walk must mirror the appends, ASKING included; one
    // reply left unread would shift every later answer.
    for (const Unit& unit : units) {
        if (asking)
            Receive(on);  // its OK; inside a MULTI the flag lasts until EXEC
        for (size_t i = unit.first; i < unit.first + unit.count; ++i)
            replies[i] = Receive(on);
    }
}

void RedisConnection::Append(redisContext* on, const RedisCommand& words) {
    std::vector<const char*> pointers;
    std::vector<size_t> lengths;
    for (const std::string& word : words) {
        pointers.push_back(word.data());
        lengths.push_back(word.size());
    }
    if (redisAppendCommandArgv(on, static_cast<int>(words.size()), pointers.data(), lengths.data()) != REDIS_OK)
        Fail(on);
}

RedisReply RedisConnection::Receive(redisContext* on) {
    void* reply = nullptr;
    // An error reply from Redis is still a reply here; this fails just when the connection or the
    // protocol does.
    if (redisGetReply(on, &reply) != REDIS_OK || !reply)
        Fail(on);
    return RedisReply(static_cast<redisReply*>(reply));
}

void RedisConnection::Fail(redisContext* on) {
    // A failure on the extra connection of an ASK leaves the borrowed one fit for the pool; a
    // failure on the borrowed one has it dropped on return.
    healthy = healthy && on != context;
    throw StoreError(std::string("redis: ") + (on->errstr[0] ? on->errstr : "no answer"));
}

}  // namespace leaderboard
