// The proxies in front of the service (load balancers, given with --trusted-proxy) whose
// X-Forwarded-For header is believed, so that the rate limit counts each player behind them
// rather than the balancer as one client. Without any, the header is ignored: a client could
// write any address in it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leaderboard {

class TrustedProxies {
public:
    // An IPv4 or IPv6 address ("10.0.0.7", "fd00::7") or a range of them ("10.0.0.0/8",
    // "fd00::/8"). Empty when taken, else why not.
    std::string Add(std::string_view text);
    bool Empty() const { return ranges.empty(); }

    // The client a request comes from, for the rate limit. The connecting address `peer` (as the
    // socket layer writes it), unless it is a trusted proxy; then the rightmost address of the
    // X-Forwarded-For `headers` (every such header line in order, as one list) that is not itself
    // a trusted proxy: each proxy appends the address it was reached from, so entries left of that
    // one are what the client wrote. An entry that is no bare address where the walk reaches it,
    // or no header at all, leaves the proxy's own address. Client addresses come back in one
    // written form, so that one address is one bucket however it was spelt.
    std::string ClientOf(const std::string& peer, const std::vector<std::string>& headers) const;

private:
    // IPv4 addresses are held as IPv4-mapped IPv6 ones (::ffff:a.b.c.d), so that one test
    // covers both and a dual-stack socket's mapped form matches its IPv4 range.
    using Address = std::array<std::uint8_t, 16>;
    struct Range {
        Address first;
        int prefixBits;
    };

    static std::optional<Address> ParseAddress(std::string_view text);
    static std::string Written(const Address& address);
    bool Contains(const Address& address) const;

    std::vector<Range> ranges;
};

}  // namespace leaderboard
