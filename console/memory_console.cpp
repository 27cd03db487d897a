// The console operations on an in-memory screen, with scripted keys and a virtual clock.
#include "console/memory_console.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <stdexcept>

#include "console/console.h"
#include "console/keys.h"

namespace tulka {

namespace {

struct Cell {
    char character = ' ';
    std::uint8_t attribute = 7;
};

struct PendingKey {
    std::uint64_t visibleAtPoll;
    std::uint16_t keyValue;
};

struct MemoryScreen {
    Cell cells[kScreenRows][kScreenColumns];
    int column = 1;
    int row = 1;
    std::uint8_t attribute = 7;
    std::deque<std::uint8_t> keys;
    std::deque<PendingKey> pendingKeys;
    std::deque<ScreenPosition> clicks;  // where each queued kKeyClick is made
    ScreenPosition lastClick{0, 0};
    bool scanCodeNext = false;  // the last code read was the 0 of an extended key
    std::uint64_t polls = 0;
    std::uint64_t clock = 0;
    std::uint64_t endChecks = 0;                 // times endRequested was asked
    std::uint64_t endAfterChecks = UINT64_MAX;  // it answers true from this many on
    int windowRows = kScreenRows;
    std::uint16_t toneHertz = 0;
    std::uint64_t toneStart = 0;
    std::vector<memory_console::Tone> tones;
};

MemoryScreen screen;

void queueKeyCodes(std::uint16_t keyValue) {
    if (keyValue < 256) {
        screen.keys.push_back(static_cast<std::uint8_t>(keyValue));
    } else {
        screen.keys.push_back(0);
        screen.keys.push_back(static_cast<std::uint8_t>(keyValue >> 8));
    }
}

// Moves the keys whose time has come from the pending list to the queue.
void releasePendingKeys() {
    while (!screen.pendingKeys.empty() && screen.pendingKeys.front().visibleAtPoll <= screen.polls) {
        queueKeyCodes(screen.pendingKeys.front().keyValue);
        screen.pendingKeys.pop_front();
    }
}

bool onScreen(int column, int row) {
    return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}

}  // namespace

void clearScreen() {
    for (auto& line : screen.cells)
        for (Cell& cell : line) cell = Cell{' ', screen.attribute};
    screen.column = 1;
    screen.row = 1;
}

void setTextAttribute(std::uint8_t attribute) { screen.attribute = attribute; }

void setTextColour(std::uint8_t colour) {
    screen.attribute = static_cast<std::uint8_t>((screen.attribute & 0xF0) | (colour & 0x0F));
}

void moveCursor(int column, int row) {
    if (!onScreen(column, row)) return;
    screen.column = column;
    screen.row = row;
}

void putChar(char c) {
    if (onScreen(screen.column, screen.row))
        screen.cells[screen.row - 1][screen.column - 1] = Cell{c, screen.attribute};
    ++screen.column;  // past column 80 output is clipped
}

void clearToLineEnd() {
    if (!onScreen(screen.column, screen.row)) return;
    for (int column = screen.column; column <= kScreenColumns; ++column)
        screen.cells[screen.row - 1][column - 1] = Cell{' ', screen.attribute};
}

bool keyWaiting() {
    ++screen.polls;
    releasePendingKeys();
    return !screen.keys.empty();
}

std::uint8_t readKey() {
    if (screen.keys.empty()) {
        // A key pressed "later": the next pending one arrives now.
        if (!screen.pendingKeys.empty()) {
            queueKeyCodes(screen.pendingKeys.front().keyValue);
            screen.pendingKeys.pop_front();
        } else {
            // A read past the script is a fault of the test, not a player's Esc.
            throw std::logic_error("readKey: the scripted keys have run out");
        }
    }
    const std::uint8_t code = screen.keys.front();
    screen.keys.pop_front();
    if (screen.scanCodeNext && code == (kKeyClick >> 8) && !screen.clicks.empty()) {
        screen.lastClick = screen.clicks.front();
        screen.clicks.pop_front();
    }
    screen.scanCodeNext = !screen.scanCodeNext && code == 0;
    return code;
}

ScreenPosition lastClick() { return screen.lastClick; }

void toneOn(std::uint16_t hertz) {
    screen.toneHertz = hertz;
    screen.toneStart = screen.clock;
}

void toneOff() {
    if (screen.toneHertz == 0) return;
    screen.tones.push_back({screen.toneHertz, screen.toneStart, screen.clock - screen.toneStart});
    screen.toneHertz = 0;
}

void delayMillis(std::uint16_t millis) { screen.clock += millis; }

std::uint64_t clockMillis() { return screen.clock; }

bool endRequested() { return screen.endChecks++ >= screen.endAfterChecks; }

int windowRows() { return screen.windowRows; }

namespace memory_console {

void reset() { screen = MemoryScreen{}; }

void pushKeys(std::initializer_list<std::uint16_t> keyValues) {
    for (std::uint16_t keyValue : keyValues) queueKeyCodes(keyValue);
}

void pushKey(std::uint16_t keyValue) { queueKeyCodes(keyValue); }

void pushClick(int column, int row, std::uint64_t afterPolls) {
    screen.clicks.push_back({column, row});
    if (afterPolls == 0)
        queueKeyCodes(kKeyClick);
    else
        pushKeyAfterPolls(afterPolls, kKeyClick);
}

void pushKeyAfterPolls(std::uint64_t polls, std::uint16_t keyValue) {
    screen.pendingKeys.push_back({screen.polls + polls, keyValue});
}

void pushKeyWhenWaitedFor(std::uint16_t keyValue) { screen.pendingKeys.push_back({UINT64_MAX, keyValue}); }

std::size_t keysQueued() { return screen.keys.size(); }

std::uint64_t keyPolls() { return screen.polls; }

char charAt(int column, int row) {
    return onScreen(column, row) ? screen.cells[row - 1][column - 1].character : '\0';
}

std::uint8_t attributeAt(int column, int row) {
    return onScreen(column, row) ? screen.cells[row - 1][column - 1].attribute : 0;
}

std::uint8_t colourAt(int column, int row) { return attributeAt(column, row) & 0x0F; }

std::string rowText(int row) { return textAt(1, row, kScreenColumns); }

std::string textAt(int column, int row, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += charAt(column + i, row);
    return text;
}

int cursorColumn() { return screen.column; }
int cursorRow() { return screen.row; }

std::uint64_t clockMillis() { return tulka::clockMillis(); }

void requestEndAfter(std::uint64_t checks) { screen.endAfterChecks = checks; }

void setWindowRows(int rows) { screen.windowRows = rows; }

const std::vector<Tone>& tones() { return screen.tones; }

int errorBeepCount() {
    return static_cast<int>(std::count_if(screen.tones.begin(), screen.tones.end(),
                                          [](const Tone& tone) { return tone.hertz == 440; }));
}

}  // namespace memory_console

}  // namespace tulka
