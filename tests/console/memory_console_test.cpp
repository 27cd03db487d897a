/*
 * Scripted keys come back from blocking reads in order, and a read past the last one throws, so
 * the test fails visibly.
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
    // Polling must neither reveal nor use up the key the read below gets.
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(keyWaiting());
    EXPECT_EQ(readKey(), kKeyEsc);
}

}  // namespace
}  // namespace tulka::testing
