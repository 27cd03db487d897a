#include "ai/think_limits.h"

namespace tulka {

namespace {

// The think under way, for the limit checks of the searches below it.
struct LimitCheck {
    const SearchLimits* limits = nullptr;
    ThinkObserver* observer = nullptr;
    int completed = 0;     // iterations
    bool reached = false;  // kept once found: every node above then gives up
};
constinit LimitCheck check;

}  // namespace

LimitScope::LimitScope(const SearchLimits& limits, ThinkObserver& observer) {
    check = {&limits, &observer, 0, false};
}

LimitScope::~LimitScope() { check = {}; }

bool thinkLimitReached(std::uint64_t nodes) {
    if (check.reached) return true;
    if (check.limits == nullptr) return false;
    const SearchLimits& limits = *check.limits;
    if (check.completed > 0) {
        if (limits.nodeBudget != 0 && nodes >= limits.nodeBudget) check.reached = true;
        if (limits.deadline != std::chrono::steady_clock::time_point::max() &&
            std::chrono::steady_clock::now() >= limits.deadline)
            check.reached = true;
    }
    if (!check.reached && check.observer->stopWanted()) check.reached = true;
    return check.reached;
}

bool limitWasReached() { return check.reached; }

void noteIterationCompleted() { ++check.completed; }

}  // namespace tulka
