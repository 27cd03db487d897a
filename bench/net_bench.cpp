// The partner's link on loopback: the time from sending a move to the partner
// holding it, checked against the rules and its digest, ready to play. Run with
// --benchmark_repetitions=N for the median and the worst of N runs.
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/moves.h"
#include "net/partner_link.h"
#include "net/partner_moves.h"

namespace {

using namespace tulka;

std::uint64_t nowMillis() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

PartnerLink host, joiner;

// Steps both ends until the joiner has an event of the kind, or a second passes.
bool joinerGets(PartnerEventKind kind) {
    for (int i = 0; i < 1000; ++i) {
        pollfd wanted[2] = {{partnerDescriptor(joiner), POLLIN, 0}, {partnerDescriptor(host), POLLIN, 0}};
        poll(wanted, 2, 1);
        stepPartnerLink(host, nowMillis());
        stepPartnerLink(joiner, nowMillis());
        PartnerEvent event;
        while (takePartnerEvent(joiner, event))
            if (event.kind == kind) return true;
    }
    return false;
}

void moveToPartner(benchmark::State& state, const char* address) {
    game = GameState{};
    newGame();
    const GameState start = game;
    LinkSettings settings;
    settings.keyCost = kLeastKeyCost;
    settings.messagesPerSecond = 60000;
    PartnerAddress where;
    std::strcpy(where.host.data(), address);
    std::strcpy(where.port.data(), "0");
    if (hostPartnerGame(host, where, kX, settings) != nullptr) return state.SkipWithError("cannot host");
    std::strcpy(where.port.data(), std::to_string(partnerPort(host)).c_str());
    if (joinPartnerGame(joiner, where, host.code, nowMillis(), settings) != nullptr ||
        !joinerGets(PartnerEventKind::joined))
        return state.SkipWithError("cannot join");
    for (auto _ : state) {
        game.currentFrom = kNoSquare;
        game.currentTo = squareNamed("A2");
        playNewMove();
        sendPlayedMove(host, nowMillis());
        game = start;  // the joiner's game, where the move is judged
        // Only the joiner is stepped: the host has nothing to read.
        bool got = false;
        for (int i = 0; i < 1000 && !got; ++i) {
            pollfd wanted = {partnerDescriptor(joiner), POLLIN, 0};
            poll(&wanted, 1, 100);
            stepPartnerLink(joiner, nowMillis());
            PartnerEvent event;
            while (takePartnerEvent(joiner, event)) got = got || event.kind == PartnerEventKind::move;
        }
        if (!got) return state.SkipWithError("the move did not come");
    }
    leavePartnerGame(host);
    leavePartnerGame(joiner);
}

void moveToPartnerIPv4(benchmark::State& state) { moveToPartner(state, "127.0.0.1"); }
void moveToPartnerIPv6(benchmark::State& state) { moveToPartner(state, "::1"); }

double worst(const std::vector<double>& times) { return *std::max_element(times.begin(), times.end()); }

BENCHMARK(moveToPartnerIPv4)->UseRealTime()->Unit(benchmark::kMicrosecond)->ComputeStatistics("max", worst);
BENCHMARK(moveToPartnerIPv6)->UseRealTime()->Unit(benchmark::kMicrosecond)->ComputeStatistics("max", worst);

}  // namespace
