/*
 * Checks how a typed partner address is split into host and port, for the end that hosts and for
 * the end that joins. Both readers return null on success and a text saying what is wrong
 * otherwise, so each table entry is judged by that pointer first and by the parsed parts after.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/partner_address.h"

namespace tulka::testing {
namespace {

struct AddressCase {
    const char* typed;
    bool host;         // read as the host's address, else the joiner's
    const char* name;  // the host read, or 0 when the address is refused
    const char* port;
};

TEST(PartnerAddressTest, ReadsHostAndJoinAddresses) {
    // Ports run from 1 to 65535, so 0 and 65536 are refused. A numeric IPv6 host needs brackets,
    // since in ::1:7341 the port could not be told from the address.
    const AddressCase cases[] = {
        {"7341", true, "", "7341"},
        {"127.0.0.1:7341", true, "127.0.0.1", "7341"},
        {"[::1]:7341", true, "::1", "7341"},
        {"[::]:1", true, "::", "1"},
        {"example.org:65535", false, "example.org", "65535"},
        {"[fe80::1%lo]:7341", false, "fe80::1%lo", "7341"},
        {"127.0.0.1:7341", false, "127.0.0.1", "7341"},
        {"7341", false, nullptr, nullptr},  // the joiner must name the host
        {"::1:7341", true, nullptr, nullptr},
        {"[::1]7341", true, nullptr, nullptr},
        {"[::1:7341", true, nullptr, nullptr},
        {"[host]:7341", false, nullptr, nullptr},
        {":7341", false, nullptr, nullptr},
        {"host:", false, nullptr, nullptr},
        {"host:0", false, nullptr, nullptr},
        {"host:65536", false, nullptr, nullptr},
        {"host:12a", false, nullptr, nullptr},
        {"host:-1", false, nullptr, nullptr},
        {"ho st:7341", false, nullptr, nullptr},
        {"", true, nullptr, nullptr},
    };
    for (const AddressCase& c : cases) {
        PartnerAddress address;
        const char* wrong = c.host ? readHostAddress(c.typed, address) : readJoinAddress(c.typed, address);
        // A refused entry has no expected parts, and its null name must not reach the comparisons
        // below.
        if (c.name == nullptr) {
            EXPECT_NE(wrong, nullptr) << c.typed;
            continue;
        }
        ASSERT_EQ(wrong, nullptr) << c.typed << ": " << wrong;
        EXPECT_EQ(std::string(address.host.data()), c.name) << c.typed;
        EXPECT_EQ(std::string(address.port.data()), c.port) << c.typed;
    }
}

TEST(PartnerAddressTest, RefusesOverlongHost) {
    PartnerAddress address;
    // The port is valid, so the 300-character host is the reason for the refusal.
    EXPECT_NE(readJoinAddress(std::string(300, 'a') + ":7341", address), nullptr);
}

}  // namespace
}  // namespace tulka::testing
