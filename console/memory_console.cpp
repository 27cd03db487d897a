// The console operations on an in-memory screen, with scripted keys and a virtual clock.
#include "console/memory_console.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <stdexcept>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"

namespace tulka {

namespace {

// Stands in for a terminal with one shared state, so that a script of keys, clicks, descriptor
// wakes and end requests drives the program and its output can be read back. Keys go straight to a
// queue of codes or to a pending list, which is released by counting the calls of keyWaiting;
// readKey and waitForInput take the next pending key early when nothing else can end the wait.
// Apart from reset, only delayMillis, advanceClock and waitForInput move the clock. The state
// outlives a script, so reset must come before the next one.
struct PendingKey {
    std::uint64_t visibleAtPoll;
    std::uint16_t keyValue;
};

// What the in-memory console keeps beside the screen: the scripted keys, the clock and the tones.
struct MemoryConsole {
    std::deque<std::uint8_t> keys;
    std::deque<PendingKey> pendingKeys;
    std::deque<ScreenPosition> clicks;  // where each queued kKeyClick is made
    ScreenPosition lastClick{0, 0};
    bool scanCodeNext = false;  // the last code read was the 0 of an extended key
    std::uint64_t polls = 0;
    std::uint64_t clock = 0;
    int watched = -1;                           // the descriptor waitForInput watches
    std::deque<std::uint64_t> descriptorReady;  // the clock times it becomes readable, in order
    std::uint64_t endChecks = 0;                // times endRequested was asked
    std::uint64_t endAfterChecks = UINT64_MAX;  // it answers true from this many on
    int windowRows = kScreenRows;
    int windowColumns = kScreenColumns;
    bool terminalColours = false;
    std::uint16_t toneHertz = 0;
    std::uint64_t toneStart = 0;
    std::vector<memory_console::Tone> tones;
};

MemoryConsole memory;

void queueKeyCodes(std::uint16_t keyValue) {
    if (keyValue < 256) {
        memory.keys.push_back(static_cast<std::uint8_t>(keyValue));
    } else {
        // An extended key takes two codes, 0 and then its high byte: kKeyF1, 0x3B00, is queued as
        // 0 and 0x3B, which readKeyValue joins again.
        memory.keys.push_back(0);
        memory.keys.push_back(static_cast<std::uint8_t>(keyValue >> 8));
    }
}

// Moves the keys whose time has come from the pending list to the queue.
void releasePendingKeys() {
    // Only the front is looked at, so keys arrive in the order they were pushed: one due earlier
    // still waits behind one due later.
    while (!memory.pendingKeys.empty() && memory.pendingKeys.front().visibleAtPoll <= memory.polls) {
        queueKeyCodes(memory.pendingKeys.front().keyValue);
        memory.pendingKeys.pop_front();
    }
}

}  // namespace

bool keyWaiting() {
    // Counted before the release, so a key pushed for 1 poll more shows on the very next call.
    ++memory.polls;
    releasePendingKeys();
    return !memory.keys.empty();
}

WaitResult waitForInput(std::uint64_t deadlineMillis) {
    releasePendingKeys();
    if (!memory.keys.empty()) return WaitResult::key;
    // A tie with the deadline goes to the descriptor. With the clock at 100, readiness at 300 and
    // a deadline of 500, the first call moves the clock to 300 and the next to 500, as timer.
    if (memory.watched >= 0 && !memory.descriptorReady.empty() &&
        memory.descriptorReady.front() <= deadlineMillis) {
        // The larger of the two is kept, so a time already past wakes the wait without turning the
        // clock back.
        memory.clock = std::max(memory.clock, memory.descriptorReady.front());
        memory.descriptorReady.pop_front();
        return WaitResult::descriptor;
    }
    // Virtual time costs nothing, so a deadline comes before a key pressed "later".
    if (deadlineMillis != kNoDeadline) {
        memory.clock = std::max(memory.clock, deadlineMillis);
        return WaitResult::timer;
    }
    if (memory.pendingKeys.empty()) throw std::logic_error("waitForInput: the scripted keys have run out");
    queueKeyCodes(memory.pendingKeys.front().keyValue);
    memory.pendingKeys.pop_front();
    return WaitResult::key;
}

void watchDescriptor(int descriptor) { memory.watched = descriptor; }

std::uint8_t readKey() {
    if (memory.keys.empty()) {
        // A key pressed "later": the next pending one arrives now.
        if (!memory.pendingKeys.empty()) {
            queueKeyCodes(memory.pendingKeys.front().keyValue);
            memory.pendingKeys.pop_front();
        } else {
            // A read past the script is a fault of the test, not a player's Esc.
            throw std::logic_error("readKey: the scripted keys have run out");
        }
    }
    const std::uint8_t code = memory.keys.front();
    memory.keys.pop_front();
    // A click's position leaves its queue only with the second code of kKeyClick; an ordinary key
    // of code 0xFE has no 0 before it and takes none.
    if (memory.scanCodeNext && code == (kKeyClick >> 8) && !memory.clicks.empty()) {
        memory.lastClick = memory.clicks.front();
        memory.clicks.pop_front();
    }
    // A 0 read as a scan code does not start another extended key.
    memory.scanCodeNext = !memory.scanCodeNext && code == 0;
    return code;
}

ScreenPosition lastClick() { return memory.lastClick; }

void toneOn(std::uint16_t hertz) {
    memory.toneHertz = hertz;
    memory.toneStart = memory.clock;
}

void toneOff() {
    // A tone is logged only here, with its length in virtual time; a toneOff with no tone on logs
    // nothing.
    if (memory.toneHertz == 0) return;
    memory.tones.push_back({memory.toneHertz, memory.toneStart, memory.clock - memory.toneStart});
    memory.toneHertz = 0;
}

void delayMillis(std::uint16_t millis) { memory.clock += millis; }

std::uint64_t clockMillis() { return memory.clock; }

// Counts the calls since reset: after requestEndAfter(2) on a fresh state, the first two answer
// false and the third and later ones true.
bool endRequested() { return memory.endChecks++ >= memory.endAfterChecks; }

int windowRows() { return memory.windowRows; }

int windowColumns() { return memory.windowColumns; }

void useTerminalColours(bool on) { memory.terminalColours = on; }

namespace memory_console {

void reset() {
    memory = MemoryConsole{};
    screen = Screen{};
}

void pushKeys(std::initializer_list<std::uint16_t> keyValues) {
    for (std::uint16_t keyValue : keyValues) queueKeyCodes(keyValue);
}

void pushKey(std::uint16_t keyValue) { queueKeyCodes(keyValue); }

void pushClick(int column, int row, std::uint64_t afterPolls) {
    memory.clicks.push_back({column, row});
    if (afterPolls == 0)
        queueKeyCodes(kKeyClick);
    else
        pushKeyAfterPolls(afterPolls, kKeyClick);
}

void pushKeyAfterPolls(std::uint64_t polls, std::uint16_t keyValue) {
    // The count is relative to now: after 10 polls, a key pushed for 3 more shows on the 13th.
    memory.pendingKeys.push_back({memory.polls + polls, keyValue});
}

// The poll count does not reach this value in practice, so the key, and those pushed to the list
// after it, wait for readKey or waitForInput to take it.
void pushKeyWhenWaitedFor(std::uint16_t keyValue) { memory.pendingKeys.push_back({UINT64_MAX, keyValue}); }

void makeDescriptorReadyAt(std::uint64_t millis) {
    auto& ready = memory.descriptorReady;
    // Keeps the times sorted whatever the order of the calls, as waitForInput looks at the first
    // alone; equal times each give a wake of their own.
    ready.insert(std::upper_bound(ready.begin(), ready.end(), millis), millis);
}

void advanceClock(std::uint64_t millis) { memory.clock += millis; }

int watchedDescriptor() { return memory.watched; }

// An extended key not yet read counts as two, and a pending key not at all.
std::size_t keysQueued() { return memory.keys.size(); }

std::uint64_t keyPolls() { return memory.polls; }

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

void requestEndAfter(std::uint64_t checks) { memory.endAfterChecks = checks; }

void setWindowRows(int rows) { memory.windowRows = rows; }

void setWindowSize(int columns, int rows) {
    memory.windowColumns = columns;
    memory.windowRows = rows;
}

bool terminalColoursUsed() { return memory.terminalColours; }

const std::vector<Tone>& tones() { return memory.tones; }

int errorBeepCount() {
    // A tone still on is not counted until toneOff logs it.
    return static_cast<int>(std::count_if(memory.tones.begin(), memory.tones.end(),
                                          [](const Tone& tone) { return tone.hertz == 440; }));
}

}  // namespace memory_console

}  // namespace tulka
