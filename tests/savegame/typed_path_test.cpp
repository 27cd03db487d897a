// The names typed at the save and load prompts: ~/ for the home folder, and no empty name.
#include "savegame/typed_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace tulka::testing {
namespace {

TEST(TypedPath, TildeSlashIsTheHomeFolderAndAnEmptyNameIsRefused) {
    // Only a leading "~/" is expanded: with HOME "/home/u", "~/games/a.sav" gives
    // "/home/u/games/a.sav", while "~u/a.sav" and "a/~/b.sav" come back unchanged. An unset or
    // relative HOME refuses just the names that need it.
    const struct {
        const char* home;  // nullptr: HOME unset
        const char* typed;
        const char* path;  // nullptr: refused
    } cases[] = {
        {"/home/u", "~/games/a.sav", "/home/u/games/a.sav"},
        {"/home/u", "~/", "/home/u/"},
        {"/home/u", "~u/a.sav", "~u/a.sav"},
        {"/home/u", "a/~/b.sav", "a/~/b.sav"},
        {"/home/u", "/tmp/a.sav", "/tmp/a.sav"},
        {"/home/u", "", nullptr},
        {nullptr, "~/a.sav", nullptr},
        {"relative", "~/a.sav", nullptr},
        {nullptr, "plain.sav", "plain.sav"},
    };
    const char* saved = getenv("HOME");
    // Copied before the loop because setenv and unsetenv may invalidate the text getenv points to;
    // afterwards saved serves only as a null test, which keeps an unset HOME distinct from an
    // empty one.
    const std::string savedHome = saved ? saved : "";
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.home ? test.home : "(unset)") + " '" + test.typed + "'");
        if (test.home)
            setenv("HOME", test.home, 1);
        else
            unsetenv("HOME");
        // Starts null for each case, so a reason left by an earlier refusal cannot satisfy the
        // check below.
        const char* reason = nullptr;
        const char* path = typedPath(test.typed, reason);
        if (test.path == nullptr) {
            EXPECT_EQ(path, nullptr);
            EXPECT_NE(reason, nullptr);
        } else {
            EXPECT_STREQ(path, test.path);
        }
    }
    const char* reason = nullptr;
    typedPath("", reason);
    EXPECT_STREQ(reason, "no file name");
    if (saved)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
}  // namespace tulka::testing
