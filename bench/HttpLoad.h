// A wrk-like HTTP load generator for loopback benchmarks: kept-alive connections spread over a
// few epoll loops, each connection sending its next request as soon as the answer to its last
// one is complete (no pipelining, like redis-benchmark's clients), for a fixed time. It costs a
// few microseconds of CPU a request, so that it takes from the service under test about what
// redis-benchmark takes from Redis; it reports its own CPU time to show it.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bench {

struct HttpLoadSettings {
    // Connection c goes to ports[c % ports.size()]: with several service processes the load
    // spreads over them as a round-robin balancer would.
    std::vector<int> ports;
    int connections = 32;
    int threads = 1;
    std::chrono::milliseconds runTime{3000};
};

struct HttpLoadResult {
    double perSecond = 0;
    double p50Ms = 0, p99Ms = 0;
    long requests = 0;
    long errors = 0;         // answers other than 200, and connections lost mid-request
    std::string firstError;  // what the first of them was
    double cpuSeconds = 0;   // the generator's own threads
};

// The bytes of the `n`th request of connection `connection`: a whole HTTP/1.1 request.
using HttpRequestMaker = std::function<std::string(int connection, long n)>;

namespace detail {

using Clock = std::chrono::steady_clock;

inline int PortOf(const HttpLoadSettings& settings, int connection) {
    return settings.ports[static_cast<size_t>(connection) % settings.ports.size()];
}

inline int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// Sends all of `bytes`; requests are small, so this almost never waits.
inline bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{fd, POLLOUT, 0};
            poll(&writable, 1, 1000);
        } else {
            return false;
        }
    }
    return true;
}

// The value of header `name` (lowercase) in a response head, or empty.
inline std::string_view Header(std::string_view head, std::string_view name) {
    for (size_t line = head.find("\r\n"); line != std::string_view::npos; line = head.find("\r\n", line + 2)) {
        const size_t start = line + 2;
        const size_t colon = head.find(':', start);
        const size_t end = head.find("\r\n", start);
        if (colon == std::string_view::npos || (end != std::string_view::npos && colon > end))
            continue;
        if (colon - start != name.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(head[start + i])) == name[i];
        if (!same)
            continue;
        std::string_view value =
            head.substr(colon + 1, (end == std::string_view::npos ? head.size() : end) - colon - 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        return value;
    }
    return {};
}

struct Connection {
    int index = 0;
    int fd = -1;
    long sent = 0;
    std::string received;
    Clock::time_point sentAt;
};

struct Shared {
    HttpLoadSettings settings;
    HttpRequestMaker makeRequest;
    Clock::time_point end;
    std::mutex mutex;
    std::vector<double> latencies;
    long errors = 0;
    std::string firstError;
    double cpuSeconds = 0;
};

inline void RunLoop(Shared& shared, std::vector<Connection> connections) {
    std::vector<double> latencies;
    latencies.reserve(1 << 18);
    long errors = 0;
    std::string firstError;
    const auto fail = [&](std::string what) {
        if (errors++ == 0)
            firstError = std::move(what);
    };
    const int poller = epoll_create1(0);
    const auto sendNext = [&](Connection& connection) {
        if (Clock::now() >= shared.end)
            return false;
        const std::string request = shared.makeRequest(connection.index, connection.sent++);
        connection.sentAt = Clock::now();
        return SendAll(connection.fd, request);
    };
    const auto open = [&](Connection& connection) {
        connection.fd = Connect(PortOf(shared.settings, connection.index));
        connection.received.clear();
        if (connection.fd < 0)
            return false;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.ptr = &connection;
        epoll_ctl(poller, EPOLL_CTL_ADD, connection.fd, &event);
        return true;
    };
    const auto drop = [&](Connection& connection) {
        if (connection.fd >= 0)
            close(connection.fd);  // closing also takes it out of the epoll set
        connection.fd = -1;
    };
    int active = 0;
    for (Connection& connection : connections) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.ptr = &connection;
        if (connection.fd >= 0 && epoll_ctl(poller, EPOLL_CTL_ADD, connection.fd, &event) == 0 && sendNext(connection))
            ++active;
        else
            fail("could not connect and send");
    }
    std::vector<epoll_event> events(64);
    char buffer[16384];
    while (active > 0) {
        const int ready = epoll_wait(poller, events.data(), static_cast<int>(events.size()), 100);
        for (int e = 0; e < ready; ++e) {
            Connection& connection = *static_cast<Connection*>(events[static_cast<size_t>(e)].data.ptr);
            bool closed = false;
            for (;;) {
                const ssize_t count = recv(connection.fd, buffer, sizeof buffer, 0);
                if (count > 0) {
                    connection.received.append(buffer, static_cast<size_t>(count));
                    continue;
                }
                closed = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                break;
            }
            // One answer at a time: the next request goes out only when this one is complete.
            const size_t headEnd = connection.received.find("\r\n\r\n");
            bool answered = false;
            bool serverCloses = false;
            if (headEnd != std::string::npos) {
                const std::string_view head(connection.received.data(), headEnd);
                const long length = std::atol(std::string(Header(head, "content-length")).c_str());
                const size_t total = headEnd + 4 + static_cast<size_t>(length);
                if (connection.received.size() >= total) {
                    answered = true;
                    latencies.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - connection.sentAt).count());
                    const int status = head.size() > 12 ? std::atoi(std::string(head.substr(9, 3)).c_str()) : 0;
                    if (status != 200)
                        fail(std::string(head.substr(0, head.find("\r\n"))) + " " +
                             connection.received.substr(headEnd + 4, static_cast<size_t>(length)));
                    serverCloses = Header(head, "connection") == "close";
                    connection.received.erase(0, total);
                }
            }
            if (!answered && !closed)
                continue;  // the rest of the answer is still coming
            if (!answered)
                fail("the connection was closed before the answer was complete");
            if (closed || serverCloses) {
                drop(connection);
                if (!open(connection)) {
                    fail("could not connect again");
                    --active;
                    continue;
                }
            }
            if (!sendNext(connection)) {
                drop(connection);
                --active;
            }
        }
    }
    close(poller);
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    std::lock_guard lock(shared.mutex);
    shared.latencies.insert(shared.latencies.end(), latencies.begin(), latencies.end());
    shared.errors += errors;
    if (shared.firstError.empty())
        shared.firstError = firstError;
    shared.cpuSeconds += static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
}

}  // namespace detail

inline HttpLoadResult RunHttpLoad(const HttpLoadSettings& settings, HttpRequestMaker makeRequest) {
    detail::Shared shared;
    shared.settings = settings;
    shared.makeRequest = std::move(makeRequest);
    // Every connection is open before the clock starts, as with redis-benchmark.
    std::vector<std::vector<detail::Connection>> perThread(static_cast<size_t>(settings.threads));
    for (int c = 0; c < settings.connections; ++c) {
        std::vector<detail::Connection>& mine = perThread[static_cast<size_t>(c % settings.threads)];
        mine.emplace_back();
        mine.back().index = c;
        mine.back().fd = detail::Connect(detail::PortOf(settings, c));
    }
    const auto start = detail::Clock::now();
    shared.end = start + settings.runTime;
    std::vector<std::thread> loops;
    for (std::vector<detail::Connection>& mine : perThread)
        loops.emplace_back(detail::RunLoop, std::ref(shared), std::move(mine));
    for (std::thread& loop : loops)
        loop.join();
    const double seconds = std::chrono::duration<double>(detail::Clock::now() - start).count();
    std::vector<double>& all = shared.latencies;
    std::sort(all.begin(), all.end());
    HttpLoadResult result;
    result.requests = static_cast<long>(all.size());
    result.perSecond = static_cast<double>(all.size()) / seconds;
    if (!all.empty()) {
        result.p50Ms = all[all.size() / 2];
        result.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    result.errors = shared.errors;
    result.firstError = shared.firstError;
    result.cpuSeconds = shared.cpuSeconds;
    return result;
}

}  // namespace bench
