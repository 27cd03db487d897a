// Paints the sample calls on the in-memory console and prints its 25 rows and,
// last, the 1-based cursor column and row.
#include <cstdio>

#include "console/memory_console.h"
#include "console/sample_calls.h"

int main() {
    tulka::testing::paintSample();
    for (int row = 1; row <= tulka::kScreenRows; ++row)
        std::printf("%s\n", tulka::memory_console::rowText(row).c_str());
    std::printf("%d %d\n", tulka::memory_console::cursorColumn(), tulka::memory_console::cursorRow());
    return 0;
}
