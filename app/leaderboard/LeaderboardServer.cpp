// Routes and answers. Every answer of the API is JSON; every refusal is a 4xx with {"error": …}
// and leaves the board as it was; only a failing store gives a 5xx (503).
#include "app/leaderboard/LeaderboardServer.h"

#include "app/leaderboard/BoardPage.h"
#include "app/leaderboard/RequestChecks.h"

#include <httplib.h>
#include <sys/socket.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>

namespace leaderboard {
namespace {

using nlohmann::json;

// The default dump() throws on text that is not UTF-8, which Guarded turns into a 500. Text quoted
// back from a request therefore belongs in Refuse, which replaces such bytes.
void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// A refusal may quote what was sent (an unknown parameter's name), which need not be UTF-8:
// such bytes become U+FFFD rather than an encoding failure (a 500).
void Refuse(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content(json{{"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace),
                         "application/json");
}

// Includes the player id, so this form is for answers about one player to a caller who sent that
// id. The public top list builds its own entries without it.
json StandingJson(const Standing& standing) {
    return json{
        {"player", standing.player}, {"name", standing.name}, {"score", standing.score}, {"rank", standing.rank}};
}

// Parameters, spaces and letter case do not count: "Application/JSON; charset=utf-8" is cut at the
// semicolon and lowered to "application/json". Without a semicolon find() gives npos and the whole
// text is kept. A missing header gives an empty type, which is refused.
bool IsJson(const std::string& contentType) {
    std::string type = contentType.substr(0, contentType.find(';'));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }), type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type == "application/json";
}

// Compares in time that depends only on the length of what was given, not on where it differs.
bool SameSecret(const std::string& given, const std::string& secret) {
    // `secret` must not be empty, because the index below is taken modulo its size; the DELETE
    // route refuses earlier when no token is set. A length mismatch is recorded here, so "abcabc"
    // against "abc" fails although every byte pair in the loop matches, and an empty `given` fails
    // although the loop does not run.
    unsigned difference = given.size() != secret.size() ? 1u : 0u;
    for (size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i]) ^ static_cast<unsigned char>(secret[i % secret.size()]);
    return difference == 0;
}

// Runs a handler, turning a failing store into 503 and anything unforeseen into 500.
template <typename Handler>
httplib::Server::Handler Guarded(Handler handler) {
    // The handler is copied into the returned function, so it outlives this call. StoreError is
    // itself a std::exception and has to be caught first, or a failing store would be answered
    // with 500. The details go to stderr only; the client gets a fixed message.
    return [handler](const httplib::Request& request, httplib::Response& response) {
        try {
            handler(request, response);
        } catch (const StoreError& error) {
            std::fprintf(stderr, "whirlwind-leaderboard: %s\n", error.what());
            Refuse(response, 503, "the store is not available");
        } catch (const std::exception& error) {
            std::fprintf(stderr, "whirlwind-leaderboard: %s\n", error.what());
            Refuse(response, 500, "internal error");
        }
    };
}

// Query parameters: only the named ones, each at most once.
std::string QueryProblem(const httplib::Request& request, std::initializer_list<const char*> allowed) {
    // Returns the problem as text, or an empty string when there is none. With an empty `allowed`
    // list the first parameter found is refused, which is how the routes without parameters use
    // it. A repeated parameter appears as several entries with the same key, hence the count.
    for (const auto& parameter : request.params) {
        const std::string& key = parameter.first;  // a plain name: clang cannot capture a structured binding
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; }))
            return "unknown parameter \"" + key + "\"";
        if (request.params.count(key) > 1)
            return "parameter \"" + key + "\" given more than once";
    }
    return {};
}

// A connection's bytes in memory, for AnswerConnection.
class MemoryStream : public httplib::Stream {
public:
    // Only a view is kept, so the bytes must outlive the stream.
    explicit MemoryStream(std::string_view input) : input(input) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    // Hands out what is left and drops it from the front of `input`. Once that is empty it returns
    // 0, which the HTTP layer takes as the end of the connection. AnswerConnection looks at the
    // same view to see whether another request may follow.
    ssize_t read(char* buffer, size_t size) override {
        const size_t taken = std::min(size, input.size());
        std::copy_n(input.data(), taken, buffer);
        input.remove_prefix(taken);
        return static_cast<ssize_t>(taken);
    }
    ssize_t write(const char* data, size_t size) override {
        output.append(data, size);
        return static_cast<ssize_t>(size);
    }
    // Requests answered from memory carry this loopback address as their remote address, and that
    // is what ClientOf starts from.
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override { get_remote_ip_and_port(ip, port); }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string_view input;
    std::string output;
};

}  // namespace

// The HTTP layer with its request processing reachable without a socket.
class LeaderboardServer::HttpServer : public httplib::Server {
public:
    // process_request is a protected member of httplib::Server, so this subclass is what lets
    // AnswerConnection call it.
    bool AnswerOne(httplib::Stream& stream, bool lastOfConnection, bool& connectionClosed) {
        return process_request(stream, lastOfConnection, connectionClosed, nullptr);
    }
};

// The parameter `settings` has been moved from once the member is built, so later initialisers and
// the body read `this->settings`.
LeaderboardServer::LeaderboardServer(BoardStore& store, ServerSettings settings)
    : store(store),
      settings(std::move(settings)),
      limiter(this->settings.requestsPerSecond),
      topCache(store),
      server(std::make_unique<HttpServer>()) {
    // A setting of zero or less still gives one worker, without which no connection would be
    // served.
    const size_t threads = static_cast<size_t>(std::max(1, this->settings.threads));
    // The HTTP layer takes ownership of the pool and deletes it when listening ends.
    server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(kKeepAliveRequests);
    // A kept-alive connection occupies a pool thread even while idle, so the wait for its next
    // request is kept short.
    server->set_keep_alive_timeout(2);
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);
    server->set_payload_max_length(kMaxBodyBytes);
    // This HTTP layer listens with a backlog of 5: a burst of new connections (a balancer
    // opening its pool, many players at the end of their matches) would lose connection requests
    // and wait a second for each retry. The listening socket is noted as it is made, so that
    // Bind() can listen on it again with a longer backlog.
    server->set_socket_options([this](int socket) {
        // Setting this callback replaces the library's own, so the default options have to be
        // applied here.
        httplib::default_socket_options(socket);
        listeningSocket = socket;
    });
    AddRoutes();
}

// Defined here because destroying the server needs the complete HttpServer type, which only this
// source file has.
LeaderboardServer::~LeaderboardServer() = default;

// Returns the port in use, or a negative number when binding fails. Port 0 lets the system choose
// a free one, so callers need the returned value to know where to connect. It has to succeed
// before Run(), which listens on the socket bound here.
int LeaderboardServer::Bind() {
    const int port = settings.port == 0 ? server->bind_to_any_port(settings.host)
                                        : (server->bind_to_port(settings.host, settings.port) ? settings.port : -1);
    if (port >= 0 && listeningSocket >= 0)
        ::listen(listeningSocket, kListenBacklog);
    return port;
}

void LeaderboardServer::Run() {
    // The order matters: Run() sets runEntered before it reads stopRequested, and Stop() sets
    // stopRequested before it reads runEntered. Whichever way the two interleave, either Run()
    // sees the request and skips listening, or Stop() sees that Run() has begun and waits for it.
    runEntered = true;
    if (!stopRequested)
        server->listen_after_bind();
    // Also set when listening was skipped or failed, since Stop() would otherwise wait forever for
    // a server that never starts running.
    runFinished = true;
}

void LeaderboardServer::Stop() {
    stopRequested = true;
    if (!runEntered)
        return;  // Run() will see the request and not start
    // The HTTP layer ignores a stop that comes before it listens.
    while (!server->is_running() && !runFinished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server->stop();
}

std::string LeaderboardServer::AnswerConnection(std::string_view bytes) {
    // Several requests sent back to back are answered in order, their responses joined in
    // `stream.output`. Empty input gives an empty result.
    MemoryStream stream(bytes);
    // As the network side does: keep-alive requests in turn, the last one allowed closing it.
    for (size_t count = kKeepAliveRequests; count > 0 && !stream.input.empty(); --count) {
        bool closed = false;
        // A false result or a closed connection ends the exchange, and any bytes left over stay
        // unanswered.
        if (!server->AnswerOne(stream, count == 1, closed) || closed)
            break;
    }
    return stream.output;
}

std::string LeaderboardServer::ClientOf(const httplib::Request& request) const {
    // Without trusted proxies the header is ignored, since any client can send one and would
    // otherwise choose the address it is limited by.
    if (settings.trustedProxies.Empty())
        return request.remote_addr;
    std::vector<std::string> forwardedFor;
    // The header may come on several lines; all are passed on in the order received.
    const size_t lines = request.get_header_value_count("X-Forwarded-For");
    for (size_t line = 0; line < lines; ++line)
        forwardedFor.push_back(request.get_header_value("X-Forwarded-For", line));
    return settings.trustedProxies.ClientOf(request.remote_addr, forwardedFor);
}

void LeaderboardServer::AddRoutes() {
    server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // Health checks skip the limiter, so frequent probes are not answered with 429 and use up
        // nobody's allowance. Unhandled means that normal routing goes on.
        if (request.path == "/v1/health")
            return httplib::Server::HandlerResponse::Unhandled;
        if (const int wait = limiter.SecondsToWait(ClientOf(request)); wait > 0) {
            response.set_header("Retry-After", std::to_string(wait));
            Refuse(response, 429, "too many requests");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Errors found by the HTTP layer itself (no route, a body over the cap, a bad request line)
    // get the same JSON error as the API's own.
    server->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
            // This handler also runs for errors the routes have answered themselves. Their body is
            // already set and must stay, or a 409 for a reused key would come out as "bad
            // request".
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            Refuse(response, response.status,
                   response.status == 404   ? "no such path"
                   : response.status == 413 ? "the body is too large"
                                            : "bad request");
            return httplib::Server::HandlerResponse::Handled;
        }));

    server->Get("/", Guarded([this](const httplib::Request&, httplib::Response& response) {
                    // The page has a slot of its own, apart from the JSON lists, because both are
                    // kept as finished text.
                    const auto page =
                        topCache.Get(TopCache::kPageSlot, [this] { return BoardPage(store.Top(kMaxLimit)); });
                    response.set_content(*page, "text/html; charset=utf-8");
                }));
    server->Get("/v1/health", Guarded([this](const httplib::Request&, httplib::Response& response) {
                    // An unhealthy store is reported in the usual health body with a 503. Only a
                    // store that throws gets the general error body from Guarded.
                    const bool healthy = store.Healthy();
                    Answer(response, healthy ? 200 : 503,
                           json{{"status", healthy ? "ok" : "store unavailable"}, {"store", store.Kind()}});
                }));
    server->Post("/v1/scores", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                     // All checks come before Submit(), so a refused request cannot touch the
                     // board.
                     if (!IsJson(request.get_header_value("Content-Type")))
                         return Refuse(response, 415, "the body must be application/json");
                     if (std::string problem = QueryProblem(request, {}); !problem.empty())
                         return Refuse(response, 400, problem);
                     std::variant<Score, std::string> parsed = ParseSubmission(request.body);
                     if (const auto* problem = std::get_if<std::string>(&parsed))
                         return Refuse(response, 400, *problem);
                     const SubmitResult result = store.Submit(std::get<Score>(parsed));
                     // A conflict carries no standing, so it has to be refused before the answer
                     // is built.
                     if (result.outcome == SubmitOutcome::Conflict)
                         return Refuse(response, 409, "this submission key was used for another result");
                     json body = StandingJson(result.standing);
                     // A retry gets the same 200 as a first submission, and this flag tells the
                     // two apart.
                     body["repeated"] = result.outcome == SubmitOutcome::Repeated;
                     Answer(response, 200, body);
                 }));
    server->Get("/v1/top", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    if (std::string problem = QueryProblem(request, {"limit"}); !problem.empty())
                        return Refuse(response, 400, problem);
                    // Used when no limit is given, so a plain /v1/top and /v1/top?limit=10 share
                    // one cached answer.
                    int limit = 10;
                    if (request.has_param("limit")) {
                        std::variant<int, std::string> parsed = ParseLimit(request.get_param_value("limit"));
                        if (const auto* problem = std::get_if<std::string>(&parsed))
                            return Refuse(response, 400, *problem);
                        limit = std::get<int>(parsed);
                    }
                    // The slot depends on the limit, as a list of 10 and one of 20 are different
                    // texts. What is cached is the serialised body, so a hit costs no store read
                    // and no JSON building.
                    const auto body = topCache.Get(TopCache::TopListSlot(limit), [this, limit] {
                        json entries = json::array();
                        // Player ids stay on the server: anyone who knew one could submit as them.
                        for (const Standing& row : store.Top(limit))
                            entries.push_back(json{{"rank", row.rank}, {"name", row.name}, {"score", row.score}});
                        return json{{"entries", entries}}.dump();
                    });
                    response.status = 200;
                    response.set_content(*body, "application/json");
                }));
    // The group also matches an empty id, so "/v1/players/" reaches the handler and gets a 400
    // about the id instead of a 404 for the path.
    const char* playerPath = R"(/v1/players/([^/]*))";
    server->Get(playerPath, Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    const std::string player = request.matches[1];
                    if (!IsValidId(player))
                        return Refuse(response, 400, "the player id is not 32 lowercase hexadecimal digits");
                    if (std::string problem = QueryProblem(request, {}); !problem.empty())
                        return Refuse(response, 400, problem);
                    const std::optional<Standing> standing = store.Find(player);
                    if (!standing)
                        return Refuse(response, 404, "no such player");
                    Answer(response, 200, StandingJson(*standing));
                }));
    server->Delete(playerPath, Guarded([this](const httplib::Request& request, httplib::Response& response) {
                       // The checks run in a fixed order. An empty token turns the route off and
                       // must be caught before SameSecret, which divides by its length. The id is
                       // looked at only after the token matches, so callers without it cannot find
                       // out which players exist.
                       if (settings.adminToken.empty())
                           return Refuse(response, 403, "the administrator API is off");
                       const std::string authorization = request.get_header_value("Authorization");
                       const std::string prefix = "Bearer ";
                       // rfind from position 0 tests only the start of the text. For "Bearer abc"
                       // the seven characters of the prefix are then cut off and "abc" is
                       // compared.
                       if (authorization.rfind(prefix, 0) != 0)
                           return Refuse(response, 401, "an administrator token is needed");
                       if (!SameSecret(authorization.substr(prefix.size()), settings.adminToken))
                           return Refuse(response, 403, "wrong administrator token");
                       const std::string player = request.matches[1];
                       if (!IsValidId(player))
                           return Refuse(response, 400, "the player id is not 32 lowercase hexadecimal digits");
                       // Removing the same player a second time gives a 404, as the row is gone.
                       if (!store.Remove(player))
                           return Refuse(response, 404, "no such player");
                       Answer(response, 200, json{{"removed", player}});
                   }));

    // Known paths with a method they do not take.
    const auto notAllowed = [](const char* allow) {
        // Keeps only the pointer, so `allow` must be a string literal or otherwise live as long as
        // the server.
        return [allow](const httplib::Request&, httplib::Response& response) {
            response.set_header("Allow", allow);
            Refuse(response, 405, "method not allowed");
        };
    };
    // HEAD is listed beside GET because the HTTP layer sends HEAD requests to the GET handlers.
    for (const char* path : {"/", "/v1/health", "/v1/top"}) {
        server->Post(path, notAllowed("GET, HEAD"));
        server->Put(path, notAllowed("GET, HEAD"));
        server->Patch(path, notAllowed("GET, HEAD"));
        server->Delete(path, notAllowed("GET, HEAD"));
    }
    // For the same reason this line refuses HEAD as well as GET.
    server->Get("/v1/scores", notAllowed("POST"));
    server->Put("/v1/scores", notAllowed("POST"));
    server->Patch("/v1/scores", notAllowed("POST"));
    server->Delete("/v1/scores", notAllowed("POST"));
    server->Post(playerPath, notAllowed("GET, HEAD, DELETE"));
    server->Put(playerPath, notAllowed("GET, HEAD, DELETE"));
    server->Patch(playerPath, notAllowed("GET, HEAD, DELETE"));
}

}  // namespace leaderboard
