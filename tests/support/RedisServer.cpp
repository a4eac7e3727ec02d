/*
 * Starts a redis-server child for a test and sends raw commands to a server by its port. The
 * constructor takes a port from FreeLoopbackPort, launches the server on it and pings until it
 * answers. Another process may grab the port between the choice and the launch, so up to three
 * launches are tried, each with a new port. ready alone tells success, since problem may still
 * hold the text of an earlier attempt.
 */
#include "support/RedisServer.h"

#include "e2e/E2eProcess.h"

#include <arpa/inet.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>

namespace testing_support {

// Binding to port 0 lets the system choose a free port, and getsockname reads back which one. The
// socket is closed again, so nothing reserves the port for the caller. Returns 0 when binding
// fails.
int FreeLoopbackPort() {
    const int socketFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(socketFd);
    return port;
}

RedisServer::RedisServer(Mode mode) {
    for (int attempt = 0; attempt < 3 && !ready; ++attempt) {
        port = FreeLoopbackPort();
        const std::string log = dir.path() + "/redis.log";
        std::vector<std::string> arguments{"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1",
                                           "--save",       "",       "--appendonly",       "no",     "--dir",
                                           dir.path()};
        if (mode == Mode::ClusterNode) {
            // The cluster bus on a free port of its own (by default it is port + 10000).
            busPort = FreeLoopbackPort();
            // The port in the file name gives a retry in the same folder its own cluster state.
            arguments.insert(arguments.end(), {"--cluster-enabled", "yes", "--cluster-port", std::to_string(busPort),
                                               "--cluster-config-file", "nodes-" + std::to_string(port) + ".conf"});
        }
        process = std::make_unique<e2e::Process>(arguments, e2e::Environment{}, log);
        // Another port would not help here, so this gives up without using the remaining attempts.
        if (!process->Started()) {
            problem = "redis-server could not be started (is it installed? scripts/install-deps installs it)";
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ready && process->Running() && std::chrono::steady_clock::now() < deadline) {
            const timeval timeout{0, 200000};
            if (redisContext* context = redisConnectWithTimeout("127.0.0.1", port, timeout)) {
                if (!context->err) {
                    auto* reply = static_cast<redisReply*>(redisCommand(context, "PING"));
                    // An error reply has a different type, so a server that answers but refuses
                    // the command counts as not ready and is asked again after 20 ms.
                    ready = reply && reply->type == REDIS_REPLY_STATUS;
                    if (reply)
                        freeReplyObject(reply);
                }
                // hiredis returns a context for a failed connection too, with err set, so it is
                // freed in both cases.
                redisFree(context);
            }
            if (!ready)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!ready) {
            std::ifstream in(log);
            problem = "redis-server did not answer: " + std::string(std::istreambuf_iterator<char>(in), {});
            // Ends this attempt's process before the next one, and leaves the pointer null after
            // the last, so the destructor has nothing to signal.
            process.reset();
        }
    }
}

// All commands share one connection, so state set by one holds for the next. Each reply overwrites
// answer, and a failed call ends the run with "(no answer)". A reply with neither number nor text,
// such as an array, gives an empty string.
std::string RunRedisCommands(int port, const std::vector<std::vector<std::string>>& commands) {
    redisContext* context = redisConnect("127.0.0.1", port);
    if (!context || context->err) {
        redisFree(context);
        return "(no connection)";
    }
    std::string answer;
    for (const std::vector<std::string>& words : commands) {
        // Passing the lengths along lets a word contain spaces or zero bytes. The pointers refer
        // into `words`, which stays unchanged during the call.
        std::vector<const char*> pointers;
        std::vector<size_t> lengths;
        for (const std::string& word : words) {
            pointers.push_back(word.c_str());
            lengths.push_back(word.size());
        }
        auto* reply = static_cast<redisReply*>(
            redisCommandArgv(context, static_cast<int>(words.size()), pointers.data(), lengths.data()));
        if (!reply) {
            answer = "(no answer)";
            break;
        }
        if (reply->type == REDIS_REPLY_INTEGER)
            answer = std::to_string(reply->integer);
        else if (reply->type == REDIS_REPLY_NIL)
            answer = "(nil)";
        else if (reply->str)
            answer = std::string(reply->str, reply->len);
        else
            answer.clear();
        freeReplyObject(reply);
    }
    redisFree(context);
    return answer;
}

// Asks the server to end and waits up to 5 seconds. process is declared after dir, so it is
// destroyed first and the server's folder is removed last.
RedisServer::~RedisServer() {
    if (process) {
        process->Signal(SIGTERM);
        process->Wait(std::chrono::seconds(5));
    }
}

}  // namespace testing_support
