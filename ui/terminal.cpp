// The console operations on a real terminal, through ncurses.
//
// The program's 80x25 screen lives in a shadow array here and ncurses only ever
// gets a copy of it: output past column 80 is clipped, nothing wraps or scrolls,
// and after a suspend or a resize the screen is repainted exactly as it was.
// Signal handlers only raise flags; the waiting operations (readKey, keyWaiting,
// delayMillis) act on them.
#include "ui/terminal.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/console.h"

namespace tulka {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// PC scan codes of the extended keys the game knows.
constexpr std::uint8_t kF2 = 0x3C, kF3 = 0x3D, kHome = 0x47, kUp = 0x48, kPgUp = 0x49,
                       kLeft = 0x4B, kRight = 0x4D, kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51,
                       kIns = 0x52, kDel = 0x53, kCtrlLeft = 0x73, kCtrlRight = 0x74,
                       kCtrlPgDn = 0x76, kCtrlPgUp = 0x84;

// Key codes of our own for the sequences taught to ncurses below: the scan code
// plus a base far above the codes ncurses gives the keys it knows.
constexpr int kOwnKeyBase = 0x4000;

struct SequenceKey {
    const char* sequence;
    std::uint8_t scanCode;
};

// Sequences common terminals send, taught to ncurses where the terminal
// description lacks them. F5 to F8 stand in for the four history keys on
// terminals that send no Ctrl-PgUp, Ctrl-Left, Ctrl-Right and Ctrl-PgDn.
constexpr SequenceKey kSequences[] = {
    // xterm and its descendants, in both cursor-key modes.
    {"\033[A", kUp}, {"\033OA", kUp}, {"\033[B", kDown}, {"\033OB", kDown},
    {"\033[C", kRight}, {"\033OC", kRight}, {"\033[D", kLeft}, {"\033OD", kLeft},
    {"\033[H", kHome}, {"\033OH", kHome}, {"\033[F", kEnd}, {"\033OF", kEnd},
    {"\033[2~", kIns}, {"\033[3~", kDel}, {"\033[5~", kPgUp}, {"\033[6~", kPgDn},
    {"\033OQ", kF2}, {"\033OR", kF3},
    {"\033[1;5D", kCtrlLeft}, {"\033[1;5C", kCtrlRight},
    {"\033[5;5~", kCtrlPgUp}, {"\033[6;5~", kCtrlPgDn},
    // tmux, screen and the Linux console.
    {"\033[1~", kHome}, {"\033[4~", kEnd}, {"\033[[B", kF2}, {"\033[[C", kF3},
    // rxvt.
    {"\033[7~", kHome}, {"\033[8~", kEnd}, {"\033[12~", kF2}, {"\033[13~", kF3},
    {"\033Od", kCtrlLeft}, {"\033Oc", kCtrlRight}, {"\033[5^", kCtrlPgUp}, {"\033[6^", kCtrlPgDn},
    // The numeric keypad's 7 9 4 6 1 3 in application mode.
    {"\033Ow", kHome}, {"\033Oy", kPgUp}, {"\033Ot", kLeft},
    {"\033Ov", kRight}, {"\033Oq", kEnd}, {"\033Os", kPgDn},
    // F5 to F8 (the Linux console's F5 is its own).
    {"\033[15~", kCtrlPgUp}, {"\033[[E", kCtrlPgUp}, {"\033[17~", kCtrlLeft},
    {"\033[18~", kCtrlRight}, {"\033[19~", kCtrlPgDn},
};

struct NamedKey {
    const char* name;
    std::uint8_t scanCode;
};

// The keys ncurses decodes from the terminal description, by their key names.
constexpr NamedKey kNamedKeys[] = {
    {"KEY_F(1)", 0x3B}, {"KEY_F(2)", kF2}, {"KEY_F(3)", kF3}, {"KEY_F(4)", 0x3E},
    {"KEY_F(5)", kCtrlPgUp}, {"KEY_F(6)", kCtrlLeft}, {"KEY_F(7)", kCtrlRight},
    {"KEY_F(8)", kCtrlPgDn}, {"KEY_F(9)", 0x43}, {"KEY_F(10)", 0x44},
    {"KEY_HOME", kHome}, {"KEY_UP", kUp}, {"KEY_PPAGE", kPgUp}, {"KEY_LEFT", kLeft},
    {"KEY_RIGHT", kRight}, {"KEY_END", kEnd}, {"KEY_DOWN", kDown}, {"KEY_NPAGE", kPgDn},
    {"KEY_IC", kIns}, {"KEY_DC", kDel}, {"KEY_FIND", kHome}, {"KEY_SELECT", kEnd},
    {"KEY_A1", kHome}, {"KEY_A3", kPgUp}, {"KEY_C1", kEnd}, {"KEY_C3", kPgDn},
    {"kLFT5", kCtrlLeft}, {"kRIT5", kCtrlRight}, {"kPRV5", kCtrlPgUp}, {"kNXT5", kCtrlPgDn},
};

// ncurses colour numbers of the eight PC base colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

constexpr milliseconds kPaintInterval{40};  // how often keyWaiting repaints
constexpr milliseconds kPollInterval{1};    // how often keyWaiting asks the terminal
constexpr int kWaitMillis = 100;            // longest sleep before signals are looked at

struct Cell {
    char character;
    std::uint8_t attribute;
};

struct Terminal {
    Cell cells[kScreenRows][kScreenColumns];  // the shadow screen
    int column = 1;
    int row = 1;
    std::uint8_t attribute = 7;
    bool open = false;
    bool dirty = false;           // the shadow holds output not painted yet
    bool tooSmall = false;        // the window is under 80x25: the size message shows
    bool quitting = false;        // Ctrl-C or end of input: every key is Esc from now on
    bool readNothing = true;      // the last read found no key
    int emptyReads = 0;           // waits that saw input but no key came of it
    std::uint16_t aheadKey = 0;   // a key value keyWaiting read, not taken yet
    std::uint8_t pendingScan = 0; // scan code due after readKey gave 0
    bool canSuspend = false;      // someone can continue the program after Ctrl-Z
    bool linuxConsole = false;
    bool bellChanged = false;     // the Linux console's bell needs its settings back
    std::uint16_t toneHertz = 0;  // a tone to ring on the Linux console, 0 none
    short pairs[16][8] = {};      // colour pair of each foreground and background, 0 none yet
    short pairsUsed = 0;
    termios saved{};              // the tty modes as the program found them
    Clock::time_point lastPaint{};
    Clock::time_point lastPoll{};
};

Terminal terminal;

volatile std::sig_atomic_t interruptSignal = 0;
volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t suspendSignal = 0;
volatile std::sig_atomic_t continueSignal = 0;

// Notes a signal for the waiting operations to act on.
void onSignal(int signal) {
    switch (signal) {
        case SIGINT: interruptSignal = 1; break;
        case SIGTSTP: suspendSignal = 1; break;
        case SIGCONT: continueSignal = 1; break;
        default: endSignal = signal;
    }
}

// Restores the terminal on a crash and lets the signal do its work.
void onCrash(int signal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal.saved);
    if (terminal.open) endwin();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Returns whether the handler is now installed: a signal the program was
// started with ignored (nohup, no job control) stays ignored.
bool catchSignal(int signal, void (*handler)(int)) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    if (action.sa_handler == SIG_IGN) return false;
    action.sa_handler = handler;  // no SA_RESTART: a signal ends the wait for input
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    return sigaction(signal, &action, nullptr) == 0;
}

// Returns the ncurses rendition of a PC text attribute: a colour pair, with bold
// for the bright colours where the terminal has only eight, or bold and reverse
// video where it has none.
chtype renditionOf(std::uint8_t attribute) {
    const int foreground = attribute & 15;
    const int background = (attribute >> 4) & 7;
    const bool bright = foreground >= 8;
    if (!has_colors()) return (bright ? A_BOLD : A_NORMAL) | (background != 0 ? A_REVERSE : A_NORMAL);
    const bool sixteen = COLORS >= 16;
    short& pair = terminal.pairs[sixteen ? foreground : foreground & 7][background];
    if (pair == 0 && terminal.pairsUsed + 1 < COLOR_PAIRS) {
        pair = ++terminal.pairsUsed;
        const short colour = kCursesColour[foreground & 7];
        init_pair(pair, static_cast<short>(bright && sixteen ? colour + 8 : colour),
                  kCursesColour[background]);
    }
    return COLOR_PAIR(pair) | (bright && !sixteen ? A_BOLD : A_NORMAL);
}

// Returns how a shadow cell shows: a control character as its letter in reverse video.
chtype glyphOf(Cell cell) {
    const auto c = static_cast<unsigned char>(cell.character);
    if (c < 32) return static_cast<chtype>('@' + c) | A_REVERSE;
    if (c >= 127) return static_cast<chtype>('?') | A_REVERSE;
    return c;
}

// Copies the shadow screen to the terminal, or shows the size message while the
// window is too small; whole repaints every cell of the terminal.
void paint(bool whole) {
    if (whole) {
        clearok(curscr, TRUE);
        erase();
    }
    if (terminal.tooSmall) {
        char text[80];
        const int length = std::snprintf(text, sizeof text, "Tulka needs %dx%d, this window is %dx%d",
                                         kScreenColumns, kScreenRows, COLS, LINES);
        erase();
        mvaddnstr(LINES / 2, std::max(0, (COLS - length) / 2), text, COLS);
    } else {
        chtype line[kScreenColumns];
        for (int row = 0; row < kScreenRows; ++row) {
            for (int column = 0; column < kScreenColumns; ++column) {
                const Cell cell = terminal.cells[row][column];
                line[column] = glyphOf(cell) | renditionOf(cell.attribute);
            }
            mvaddchnstr(row, 0, line, kScreenColumns);  // copies without wrapping or scrolling
        }
        move(terminal.row - 1, std::min(terminal.column, kScreenColumns) - 1);
    }
    refresh();
    terminal.dirty = false;
    terminal.lastPaint = Clock::now();
}

// Follows a change of the window's size.
void resized() {
    terminal.tooSmall = LINES < kScreenRows || COLS < kScreenColumns;
    paint(true);
}

// Gives the terminal back and stops as Ctrl-Z asks; once continued, takes the
// terminal again and repaints it.
void suspend() {
    endwin();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal.saved);
    std::signal(SIGTSTP, SIG_DFL);
    kill(0, SIGTSTP);  // the whole process group, as the terminal itself would stop it
    catchSignal(SIGTSTP, onSignal);
    continueSignal = 0;
    paint(true);  // the refresh after endwin puts the terminal back in the program's mode
}

// Does what the signals that arrived ask for: end, quit, suspend or repaint.
void serviceSignals() {
    if (endSignal != 0) {
        const int signal = endSignal;
        moveCursor(1, 13);  // the shell goes on below the board
        closeTerminal();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        std::_Exit(128 + signal);
    }
    if (interruptSignal != 0) {
        interruptSignal = 0;
        terminal.quitting = true;
    }
    if (suspendSignal != 0) {
        suspendSignal = 0;
        suspend();
    }
    if (continueSignal != 0) {  // continued after a stop we did not ask for
        continueSignal = 0;
        reset_prog_mode();
        paint(true);
    }
}

// Returns the key value of a key ncurses decoded, or 0 for one that means
// nothing to the game; acts on the terminal's own keys: Ctrl-C, Ctrl-Z, resize.
std::uint16_t keyValueOf(int key) {
    if (key == KEY_RESIZE) {
        resized();
        return 0;
    }
    if (key == KEY_BACKSPACE || key == 127) return 8;
    if (key == KEY_ENTER) return 13;
    if (key >= kOwnKeyBase && key < kOwnKeyBase + 256)
        return static_cast<std::uint16_t>((key - kOwnKeyBase) << 8);
    if (key > 0 && key < 256) {
        if (key == terminal.saved.c_cc[VINTR]) {
            terminal.quitting = true;
            return 0;
        }
        if (key == terminal.saved.c_cc[VSUSP] && terminal.canSuspend) {
            suspend();
            return 0;
        }
        return static_cast<std::uint16_t>(key);
    }
    const char* name = keyname(key);
    for (const NamedKey& named : kNamedKeys)
        if (name != nullptr && std::strcmp(name, named.name) == 0)
            return static_cast<std::uint16_t>(named.scanCode << 8);
    return 0;
}

// Returns the key value of the next key, 0 when no key is there; while the
// window is too small every key but Esc is dropped.
std::uint16_t nextKey() {
    const int key = getch();
    terminal.readNothing = key == ERR;
    if (key == ERR) return 0;
    terminal.emptyReads = 0;
    const std::uint16_t value = keyValueOf(key);
    return terminal.tooSmall && value != 27 ? 0 : value;
}

// Waits until input arrives, a signal comes or a little time passes; a hung-up
// terminal, or one that stays readable with nothing to read, is end of input.
void waitForInput() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, kWaitMillis) <= 0) return;
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || ++terminal.emptyReads > 100)
        terminal.quitting = true;
}

// Teaches ncurses the sequences of kSequences that it does not know yet.
void defineKeys() {
    for (const SequenceKey& key : kSequences)
        if (key_defined(key.sequence) <= 0) define_key(key.sequence, kOwnKeyBase + key.scanCode);
}

int writeCharacter(int c) { return std::putchar(c); }

void writeRaw(const char* text) {
    if (write(STDOUT_FILENO, text, std::strlen(text)) < 0) return;
}

}  // namespace

const char* openTerminal() {
    static char problem[160];
    if (isatty(STDIN_FILENO) == 0) return "standard input is not a terminal";
    if (isatty(STDOUT_FILENO) == 0) return "standard output is not a terminal";
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') return "TERM is not set, so the terminal type is unknown";
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        std::snprintf(problem, sizeof problem, "unknown terminal type '%s' (TERM)", type);
        return problem;
    }
    const char* cursorAddress = tigetstr("cup");
    const bool canMove = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!canMove) {
        std::snprintf(problem, sizeof problem, "terminal type '%s' cannot place the cursor", type);
        return problem;
    }

    // Each change to the terminal comes after the means to undo it.
    tcgetattr(STDIN_FILENO, &terminal.saved);
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) catchSignal(signal, onCrash);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGCONT}) catchSignal(signal, onSignal);
    terminal.canSuspend = catchSignal(SIGTSTP, onSignal);
    std::atexit(closeTerminal);
    use_tioctl(TRUE);
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        std::snprintf(problem, sizeof problem, "cannot start terminal type '%s'", type);
        return problem;
    }
    terminal.open = true;
    // No alternate screen: the final board stays visible after the game. newterm
    // has already asked for it, so leave it as soon as it is entered.
    refresh();
    if (exit_ca_mode != nullptr) tputs(exit_ca_mode, 1, writeCharacter);
    std::fflush(stdout);
    enter_ca_mode = nullptr;
    exit_ca_mode = nullptr;

    raw();  // Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-O arrive as keys, no flow control
    noecho();
    nonl();  // Enter arrives as 13
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    typeahead(-1);  // keys pending never cut a repaint short
    set_escdelay(25);
    if (has_colors()) start_color();
    defineKeys();
    terminal.linuxConsole = std::strncmp(type, "linux", 5) == 0;
    clearScreen();
    resized();
    return nullptr;
}

void closeTerminal() {
    if (!terminal.open) return;
    if (terminal.dirty) paint(false);
    endwin();
    terminal.open = false;
    // endwin leaves the cursor at the bottom; put it where the program left it.
    if (!terminal.tooSmall)
        tputs(tiparm(cursor_address, terminal.row - 1, std::min(terminal.column, kScreenColumns) - 1),
              1, writeCharacter);
    std::fflush(stdout);
    if (terminal.bellChanged) writeRaw("\033[10]\033[11]");  // the console's own bell again
    tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal.saved);
}

void clearScreen() {
    for (auto& line : terminal.cells)
        for (Cell& cell : line) cell = Cell{' ', terminal.attribute};
    terminal.column = 1;
    terminal.row = 1;
    terminal.dirty = true;
}

void setTextAttribute(std::uint8_t attribute) { terminal.attribute = attribute; }

void setTextColour(std::uint8_t colour) {
    terminal.attribute = static_cast<std::uint8_t>((terminal.attribute & 0xF0) | (colour & 0x0F));
}

void moveCursor(int column, int row) {
    if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
    terminal.column = column;
    terminal.row = row;
    terminal.dirty = true;
}

void putChar(char c) {
    if (terminal.column > kScreenColumns) return;  // clipped
    terminal.cells[terminal.row - 1][terminal.column - 1] = Cell{c, terminal.attribute};
    ++terminal.column;
    terminal.dirty = true;
}

void clearToLineEnd() {
    for (int column = terminal.column; column <= kScreenColumns; ++column)
        terminal.cells[terminal.row - 1][column - 1] = Cell{' ', terminal.attribute};
    terminal.dirty = true;
}

bool keyWaiting() {
    serviceSignals();
    const Clock::time_point now = Clock::now();
    if (terminal.dirty && now - terminal.lastPaint >= kPaintInterval) paint(false);
    if (terminal.aheadKey == 0 && !terminal.quitting && now - terminal.lastPoll >= kPollInterval) {
        terminal.lastPoll = now;
        terminal.aheadKey = nextKey();
    }
    return terminal.quitting || terminal.pendingScan != 0 || terminal.aheadKey != 0;
}

std::uint8_t readKey() {
    if (terminal.pendingScan != 0) {
        const std::uint8_t scanCode = terminal.pendingScan;
        terminal.pendingScan = 0;
        return scanCode;
    }
    for (;;) {
        serviceSignals();
        if (terminal.quitting) return 27;
        std::uint16_t key = terminal.aheadKey;
        terminal.aheadKey = 0;
        if (key == 0) key = nextKey();
        if (key >= 256) {
            terminal.pendingScan = static_cast<std::uint8_t>(key >> 8);
            return 0;
        }
        if (key != 0) return static_cast<std::uint8_t>(key);
        if (terminal.dirty) paint(false);
        if (terminal.readNothing) waitForInput();
    }
}

void toneOn(std::uint16_t hertz) {
    if (terminal.linuxConsole)
        terminal.toneHertz = hertz;  // rung by delayMillis, which knows the length
    else
        beep();
}

void toneOff() { terminal.toneHertz = 0; }

void delayMillis(std::uint16_t millis) {
    serviceSignals();
    if (terminal.dirty) paint(false);
    if (terminal.toneHertz != 0) {
        char settings[40];
        std::snprintf(settings, sizeof settings, "\033[10;%u]\033[11;%u]",
                      static_cast<unsigned>(terminal.toneHertz), static_cast<unsigned>(millis));
        writeRaw(settings);
        terminal.bellChanged = true;
        terminal.toneHertz = 0;
        beep();
    }
    const Clock::time_point end = Clock::now() + milliseconds(millis);
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        poll(nullptr, 0, static_cast<int>(std::chrono::ceil<milliseconds>(end - now).count()));
        serviceSignals();
    }
}

}  // namespace tulka
