/*
 * Turns address text into 16-byte values, keeps the ranges that are trusted, and picks the address
 * a request is counted under. Add and ClientOf both parse through ParseAddress, which gives IPv4
 * the mapped form, so Contains can compare bits without asking which family it has. ClientOf then
 * walks the header entries from the right until one lies outside the ranges. Add appends to the
 * range list and ClientOf reads it without a lock, so adding must be over before other threads
 * ask.
 */
#include "app/leaderboard/TrustedProxies.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

namespace leaderboard {
namespace {

constexpr std::uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

bool IsMapped(const std::array<std::uint8_t, 16>& address) {
    return std::equal(std::begin(kMappedPrefix), std::end(kMappedPrefix), address.begin());
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<TrustedProxies::Address> TrustedProxies::ParseAddress(std::string_view text) {
    // The longest written IPv6 address is 45 characters; inet_pton wants a terminated string.
    if (text.empty() || text.size() > 45 || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string terminated(text);
    Address address{};
    if (inet_pton(AF_INET, terminated.c_str(), address.data() + 12) == 1) {
        std::copy(std::begin(kMappedPrefix), std::end(kMappedPrefix), address.begin());
        return address;
    }
    if (inet_pton(AF_INET6, terminated.c_str(), address.data()) == 1)
        return address;
    return std::nullopt;
}

std::string TrustedProxies::Written(const Address& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (IsMapped(address))
        inet_ntop(AF_INET, address.data() + 12, text, sizeof text);
    else
        inet_ntop(AF_INET6, address.data(), text, sizeof text);
    return text;
}

std::string TrustedProxies::Add(std::string_view text) {
    const std::string expected = "expected an IPv4 or IPv6 address, or a range such as 10.0.0.0/8";
    const size_t slash = text.find('/');
    const std::optional<Address> address = ParseAddress(text.substr(0, slash));
    if (!address)
        return expected;
    const bool fromIpv4 = IsMapped(*address) && text.substr(0, slash).find(':') == std::string_view::npos;
    int prefixBits = 128;
    if (slash != std::string_view::npos) {
        const std::string_view bits = text.substr(slash + 1);
        int parsed = -1;
        const auto [end, error] = std::from_chars(bits.data(), bits.data() + bits.size(), parsed);
        const int most = fromIpv4 ? 32 : 128;
        if (bits.empty() || error != std::errc{} || end != bits.data() + bits.size() || parsed < 0 || parsed > most)
            return expected;
        prefixBits = fromIpv4 ? 96 + parsed : parsed;
    }
    // Bits set past the prefix are a typing error more likely than a wish.
    for (int bit = prefixBits; bit < 128; ++bit)
        if ((*address)[bit / 8] & (0x80 >> (bit % 8)))
            return "bits are set past the prefix";
    ranges.push_back({*address, prefixBits});
    return {};
}

bool TrustedProxies::Contains(const Address& address) const {
    return std::any_of(ranges.begin(), ranges.end(), [&](const Range& range) {
        for (int bit = 0; bit < range.prefixBits; ++bit) {
            const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (bit % 8));
            if ((address[bit / 8] & mask) != (range.first[bit / 8] & mask))
                return false;
        }
        return true;
    });
}

std::string TrustedProxies::ClientOf(const std::string& peer, const std::vector<std::string>& headers) const {
    if (ranges.empty())
        return peer;
    const std::optional<Address> connecting = ParseAddress(peer);
    if (!connecting || !Contains(*connecting))
        return peer;
    std::vector<std::string_view> entries;
    for (const std::string& header : headers)
        for (size_t start = 0;;) {
            const size_t comma = header.find(',', start);
            // The views point into `headers`. An empty header or a trailing comma yields an empty
            // entry, which does not parse and so ends the walk below with `peer`.
            entries.push_back(Trimmed(std::string_view(header).substr(start, comma - start)));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    std::optional<Address> client;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        client = ParseAddress(*entry);
        if (!client)
            return peer;  // what a proxy of ours wrote is no address: no client to believe
        if (!Contains(*client))
            return Written(*client);
    }
    // Every entry is a proxy of ours: the one farthest from the service is nearest the client.
    return client ? Written(*client) : peer;
}

}  // namespace leaderboard
