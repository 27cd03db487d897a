// The addresses of a partner game as typed: the host's "[ADDRESS:]PORT", the
// joiner's "HOST:PORT", an IPv6 address in brackets in both ("[::1]:7341").
#pragma once

#include <array>
#include <string_view>

namespace tulka {

struct PartnerAddress {
    std::array<char, 256> host{};  // empty on the host side for every interface
    std::array<char, 6> port{};
};

// Reads the host's address; returns 0 when it is good, else what is wrong with it.
const char* readHostAddress(std::string_view typed, PartnerAddress& address);

// Reads the joiner's address, which must name the host; returns 0 or what is wrong.
const char* readJoinAddress(std::string_view typed, PartnerAddress& address);

}  // namespace tulka
