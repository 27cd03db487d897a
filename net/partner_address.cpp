/*
 * Splits a typed address into host and port and checks each part, returning a fixed message for
 * the first thing wrong. Both public readers go through readAddress and differ only in whether a
 * port alone will do. The result is built in a local value, so the caller's address changes only
 * on success.
 */
#include "net/partner_address.h"

#include <algorithm>

namespace tulka {

namespace {

// Returns 0 when the text is a port number 1 to 65535, else what is wrong with it.
const char* readPort(std::string_view text, PartnerAddress& address) {
    if (text.empty()) return "the port is missing";
    // At most five digits keep the number well inside int and leave room for the closing 0 in the
    // six-character array.
    if (text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "the port must be a number from 1 to 65535";
    int port = 0;
    for (char c : text) port = port * 10 + (c - '0');
    // Five digits can still be too many: 70000 gets here and is refused.
    if (port < 1 || port > 65535) return "the port must be a number from 1 to 65535";
    std::copy(text.begin(), text.end(), address.port.begin());
    return nullptr;
}

// Returns 0 when the text can name a host, else what is wrong with it.
const char* readHostName(std::string_view text, PartnerAddress& address) {
    if (text.size() >= address.host.size()) return "the host name is too long";
    // An empty host passes, since all_of holds for no characters; the port-alone form relies on
    // that.
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
        return c > ' ' && c < 127 && c != '[' && c != ']' && c != '/' && c != '\\';
    });
    if (!printable) return "the host name has characters no address has";
    std::copy(text.begin(), text.end(), address.host.begin());
    return nullptr;
}

// Reads "[v6]:PORT", "NAME:PORT" or, when the port alone may be given, "PORT".
const char* readAddress(std::string_view typed, bool portAlone, PartnerAddress& address) {
    PartnerAddress read;
    std::string_view host, port;
    if (!typed.empty() && typed.front() == '[') {
        const std::size_t close = typed.find(']');
        if (close == std::string_view::npos) return "an IPv6 address in brackets lacks its ']'";
        if (close + 1 >= typed.size() || typed[close + 1] != ':') return "the port is missing after ']'";
        // In "[::1]:PORT" close is 4, so the host is the three characters from index 1 and the
        // port starts at index 6.
        host = typed.substr(1, close - 1);
        port = typed.substr(close + 2);
        if (host.empty() || host.find(':') == std::string_view::npos)
            return "only an IPv6 address goes in brackets";
    } else {
        const std::size_t colon = typed.rfind(':');
        if (colon == std::string_view::npos) {
            if (!portAlone) return "give the host and the port as HOST:PORT";
            port = typed;
        } else {
            // The first and last colon differ, as in ::1:PORT, where host and port cannot be told
            // apart.
            if (typed.find(':') != colon) return "an IPv6 address goes in brackets: [::1]:PORT";
            host = typed.substr(0, colon);
            port = typed.substr(colon + 1);
            if (host.empty()) return "the host is missing before ':'";
        }
    }
    if (const char* wrong = readHostName(host, read)) return wrong;
    if (const char* wrong = readPort(port, read)) return wrong;
    address = read;
    return nullptr;
}

}  // namespace

const char* readHostAddress(std::string_view typed, PartnerAddress& address) {
    return readAddress(typed, true, address);
}

const char* readJoinAddress(std::string_view typed, PartnerAddress& address) {
    return readAddress(typed, false, address);
}

}  // namespace tulka
