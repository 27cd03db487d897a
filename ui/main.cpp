#include <cstdio>

int main() {
    std::fputs("tulka: the terminal game is not built yet\n", stderr);
    return 0;
}
