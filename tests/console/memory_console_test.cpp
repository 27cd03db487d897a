/*
 * Checks the scripted console, which supplies keys, a virtual clock and one watched descriptor. A
 * test first scripts what is to come (queued keys, keys held back until a wait, times of
 * readiness), then calls the ordinary console functions and compares their answers and the clock.
 * The script is shared state that outlives a test, so every test and every table case starts with
 * reset().
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "console/console.h"
#include "console/keys.h"
#include "console/memory_console.h"

namespace tulka::testing {
namespace {

TEST(MemoryConsole, ReadingPastTheScriptFailsInsteadOfAnsweringEsc) {
    memory_console::reset();
    memory_console::pushKeys({'a', kKeyF2});
    EXPECT_EQ(readKeyValue(), 'a');
    EXPECT_EQ(readKeyValue(), kKeyF2);
    EXPECT_THROW(readKey(), std::logic_error);
}

TEST(MemoryConsole, AKeyPushedForTheWaitStaysHiddenFromPolls) {
    memory_console::reset();
    memory_console::pushKeyWhenWaitedFor(kKeyEsc);
    // Polls do not count as waiting, however many there are; the blocking readKey() does.
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(keyWaiting());
    EXPECT_EQ(readKey(), kKeyEsc);
}

// The scripted wait: what wakes it first, and where it leaves the clock.
TEST(MemoryConsole, WaitWakesForWhatComesFirst) {
    constexpr int kWatched = 7;
    struct Case {
        const char* name;
        bool keyNow;            // a key is queued
        bool keyLater;          // a key pressed once the program waits
        bool watched;           // the descriptor is watched
        std::uint64_t readyAt;  // the descriptor becomes readable then, 0 never
        std::uint64_t deadline;
        WaitResult result;
        std::uint64_t clock;
    };
    // The clock starts at 10, and a time already past wakes the wait without turning it back:
    // readyAt 5 and deadline 4 both leave it at 10. A tie at 50 goes to the descriptor. A later
    // key loses to a scripted readiness, even one at 90, and wakes the wait when none is scripted.
    const Case cases[] = {
        {"a queued key first", true, false, true, 20, 50, WaitResult::key, 10},
        {"the descriptor before the deadline", false, true, true, 30, 50, WaitResult::descriptor, 30},
        {"the descriptor at the deadline", false, false, true, 50, 50, WaitResult::descriptor, 50},
        {"the descriptor after the deadline", false, false, true, 80, 50, WaitResult::timer, 50},
        {"the descriptor already ready", false, false, true, 5, 50, WaitResult::descriptor, 10},
        {"an unwatched descriptor", false, false, false, 30, 50, WaitResult::timer, 50},
        {"a deadline passed", false, false, false, 0, 4, WaitResult::timer, 10},
        {"a later key before no deadline", false, true, true, 0, kNoDeadline, WaitResult::key, 10},
        {"the descriptor before no deadline", false, true, true, 90, kNoDeadline, WaitResult::descriptor, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This must also drop the previous case's watch, or the unwatched case would wake at 30
        // instead of timing out at 50.
        memory_console::reset();
        memory_console::advanceClock(10);
        if (c.keyNow) memory_console::pushKey('a');
        if (c.keyLater) memory_console::pushKeyWhenWaitedFor('b');
        if (c.watched) watchDescriptor(kWatched);
        if (c.readyAt != 0) memory_console::makeDescriptorReadyAt(c.readyAt);
        EXPECT_EQ(waitForInput(c.deadline), c.result);
        EXPECT_EQ(memory_console::clockMillis(), c.clock);
        // A wait that reports a key leaves it queued for the next read.
        if (c.result == WaitResult::key) {
            EXPECT_EQ(readKey(), c.keyNow ? 'a' : 'b');
        }
    }
}

// Each scripted readiness wakes one wait; with nothing left to come a wait without
// a deadline is a fault of the test.
TEST(MemoryConsole, EachReadinessWakesOneWait) {
    memory_console::reset();
    watchDescriptor(3);
    memory_console::makeDescriptorReadyAt(40);
    // Scripted after 40 but due before it: the waits take readiness in order of time.
    memory_console::makeDescriptorReadyAt(20);
    EXPECT_EQ(waitForInput(), WaitResult::descriptor);
    EXPECT_EQ(memory_console::clockMillis(), 20u);
    EXPECT_EQ(waitForInput(), WaitResult::descriptor);
    EXPECT_EQ(memory_console::clockMillis(), 40u);
    EXPECT_THROW(waitForInput(), std::logic_error);
    watchDescriptor(-1);
    EXPECT_EQ(memory_console::watchedDescriptor(), -1);
}

}  // namespace
}  // namespace tulka::testing
