// The console operations on a real terminal, through ncurses.
//
// The program writes to the 80x25 screen of console/screen.h and ncurses only
// ever gets a copy of the rows the window shows: output past column 80 is
// clipped, nothing wraps or scrolls, and after a suspend or a resize the screen
// is repainted exactly as it was. Left clicks arrive as kKeyClick where the
// terminal reports the mouse; the reports are read here, not by ncurses, so
// that one cut short or of another button never holds up the input.
// Signal handlers only raise flags, which the waiting operations (waitForInput,
// readKey, keyWaiting, delayMillis) act on: every signal that ends a program,
// but a crash, ends the game as Esc does, and the game is kept before the signal
// takes its course; the crash handler alone restores the tty itself, with
// nothing but async-signal-safe calls.
#include "console/terminal.h"

#include <curses.h>
#include <poll.h>
#include <sys/select.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"

namespace tulka {

namespace {

// === The terminal's state
// What every section below shares.

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The game writes the rows above its exit row and leaves the cursor there at exit.
constexpr int kNeededRows = kExitRow;

constexpr milliseconds kPaintInterval{40};  // how often keyWaiting repaints
constexpr milliseconds kPollInterval{1};    // how often keyWaiting asks the terminal
constexpr int kWaitMillis = 100;            // longest sleep before signals are looked at

struct Terminal {
    bool open = false;
    bool tooSmall = false;            // the window is under 80x13: the size message shows
    bool mouseOn = false;             // clicks are reported: closeTerminal turns them off
    const char* mouseMode = nullptr;  // the terminal's own mouse switch, or null for the usual one
    ScreenPosition click{0, 0};       // where the last kKeyClick was made
    bool quitting = false;            // Ctrl-C, SIGTERM, SIGHUP or end of input: every key is Esc now
    bool inBackground = false;        // ended while the shell has the terminal: paint nothing more
    bool givenBack = false;           // ended while suspended: the terminal is the shell's already
    bool readNothing = true;          // the last read found no key
    int emptyReads = 0;               // waits that saw input but no key came of it
    KeyValue aheadKey = 0;            // a key value keyWaiting read, not taken yet
    std::uint8_t pendingScan = 0;     // scan code due after readKey gave 0
    int watched = -1;                 // the descriptor waitForInput watches beside the keys, -1 none
    bool canSuspend = false;          // someone can continue the program after Ctrl-Z
    bool linuxConsole = false;
    bool bellChanged = false;     // the Linux console's bell needs its settings back
    std::uint16_t toneHertz = 0;  // a tone to ring on the Linux console, 0 none
    bool toneDropped = false;     // the tone on now was not rung: too soon after the last
    bool bellOwed = false;        // a bell was dropped: one rings once the gap has passed
    Clock::time_point lastBell{};
    short pairs[16][8] = {};  // colour pair of each foreground and background, 0 none yet
    short pairsUsed = 0;
    bool ownColours = false;  // light grey on black shows in the terminal's default colours
    termios saved{};          // the tty modes as the program found them
    Clock::time_point lastPaint{};
    Clock::time_point lastPoll{};
};

Terminal terminal;

// === Painting
// The screen copied to the terminal in its colours, or the size notice.

// ncurses colour numbers of the eight PC base colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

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
        const bool plain = terminal.ownColours && foreground == kLightGrey;
        init_pair(pair, plain ? short{-1} : static_cast<short>(bright && sixteen ? colour + 8 : colour),
                  terminal.ownColours && background == 0 ? short{-1} : kCursesColour[background]);
    }
    return COLOR_PAIR(pair) | (bright && !sixteen ? A_BOLD : A_NORMAL);
}

// Returns how a shadow cell shows: a control character as its letter in reverse video.
chtype glyphOf(ScreenCell cell) {
    const auto c = static_cast<unsigned char>(cell.character);
    if (c < 32) return static_cast<chtype>('@' + c) | A_REVERSE;
    if (c >= 127) return static_cast<chtype>('?') | A_REVERSE;
    return c;
}

// Copies the shadow screen to the terminal, or shows the size message while the
// window is too small; whole repaints every cell of the terminal.
void paint(bool whole) {
    if (terminal.givenBack) return;
    if (whole) {
        clearok(curscr, TRUE);
        erase();
    }
    if (terminal.tooSmall) {
        char need[40];
        char have[40];
        std::snprintf(need, sizeof need, "Tulka needs %dx%d,", kScreenColumns, kNeededRows);
        std::snprintf(have, sizeof have, "this window is %dx%d", COLS, LINES);
        const char* notice[] = {need, have, "Esc ends the game"};
        erase();
        for (int i = 0; i < 3; ++i) {
            const int column = std::max(0, (COLS - static_cast<int>(std::strlen(notice[i]))) / 2);
            mvaddnstr(std::max(0, (LINES - 3) / 2) + i, column, notice[i], COLS);
        }
    } else {
        chtype line[kMaxWindowColumns];
        const int width = windowColumns();
        for (int row = 0; row < windowRows(); ++row) {
            for (int column = 0; column < width; ++column) {
                const ScreenCell cell = screen.cells[row][column];
                line[column] = glyphOf(cell) | renditionOf(cell.attribute);
            }
            mvaddchnstr(row, 0, line, width);  // copies without wrapping or scrolling
        }
        move(std::min(screen.row, windowRows()) - 1, std::min(screen.column, kScreenColumns) - 1);
    }
    refresh();
    screen.changed = false;
    terminal.lastPaint = Clock::now();
}

// Follows a change of the window's size.
void resized() {
    terminal.tooSmall = LINES < kNeededRows || COLS < kScreenColumns;
    paint(true);
}

// === Modes
// The mouse reports and the capabilities ncurses no longer sends; openTerminal
// and closeTerminal, at the end, take the terminal and give it back.

// Writes one character of a terminal capability that ncurses no longer sends itself.
int writeCharacter(int c) { return std::putchar(c); }

// Sends the Linux console's bell settings, which no terminal description holds.
void writeRaw(const char* text) {
    if (write(STDOUT_FILENO, text, std::strlen(text)) < 0) return;
}

// The mouse switch of terminals whose description names none.
constexpr char kMouseOn[] = "\033[?1000h";
constexpr char kMouseOff[] = "\033[?1000l";

// Returns the sequence that turns the terminal's mouse reports on or off.
const char* mouseSwitch(bool on) {
    if (terminal.mouseMode == nullptr) return on ? kMouseOn : kMouseOff;
    return tiparm(terminal.mouseMode, on ? 1 : 0);
}

// Turns the terminal's mouse reports on or off, where it has them.
void switchMouse(bool on) {
    if (!terminal.mouseOn) return;
    tputs(mouseSwitch(on), 1, writeCharacter);
    std::fflush(stdout);
}

// === Signals
// Handlers that only note a signal, the crash handler's reset, and the waiting
// operations' response to what was noted.

volatile std::sig_atomic_t interruptSignal = 0;
volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t suspendSignal = 0;
volatile std::sig_atomic_t continueSignal = 0;

// What the crash handler writes: attributes and colours off, keypad back to
// normal, mouse reports off, the Linux console's bell back, cursor visible and
// on the exit row; prepared at start-up, as the handler may not build it.
struct CrashReset {
    char text[256];
    std::size_t length;
};

CrashReset crashReset;

// The signals whose default action ends the program, besides SIGINT and those
// that crash it: each ends the game as Esc does and the program then ends by it.
constexpr int kEndSignals[] = {SIGTERM,   SIGHUP,  SIGUSR1, SIGUSR2, SIGPIPE,   SIGALRM,
                               SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR,  SIGSTKFLT, SIGIO};

// The signals whose default action ends the program with a core: the terminal is
// restored in the handler itself.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGSYS, SIGTRAP};

// Adds the end signals, the real-time ones too, to a set.
void addEndSignals(sigset_t& set) {
    for (int signal : kEndSignals) sigaddset(&set, signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
}

// Notes a signal for the waiting operations to act on.
void onSignal(int signal) {
    switch (signal) {
    case SIGINT: interruptSignal = 1; break;
    case SIGTSTP: suspendSignal = 1; break;
    case SIGCONT: continueSignal = 1; break;
    default: endSignal = signal;
    }
}

// Restores the tty on a crash and lets the signal do its work; only
// async-signal-safe calls, since the crash may have hit inside ncurses or stdio.
void onCrash(int signal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal.saved);
    if (crashReset.length > 0 && write(STDOUT_FILENO, crashReset.text, crashReset.length) < 0) {
        // nothing more can be done for the screen
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

// Appends one character of a capability to the crash handler's reset string.
int appendCrashReset(int c) {
    if (crashReset.length < sizeof crashReset.text)
        crashReset.text[crashReset.length++] = static_cast<char>(c);
    return c;
}

// Prepares the crash handler's reset string from the terminal description.
void prepareCrashReset() {
    crashReset.length = 0;
    for (const char* capability : {exit_attribute_mode, orig_pair, keypad_local, cursor_normal})
        if (capability != nullptr) tputs(capability, 1, appendCrashReset);
    if (terminal.mouseOn) tputs(mouseSwitch(false), 1, appendCrashReset);
    if (terminal.linuxConsole)
        for (const char* c = "\033[10]\033[11]"; *c != '\0'; ++c) appendCrashReset(*c);
    if (cursor_address != nullptr) tputs(tiparm(cursor_address, kExitRow - 1, 0), 1, appendCrashReset);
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

// Gives the signals caught here their default action back, once nothing is
// left to do for them.
void releaseSignals() {
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 &&
            (action.sa_handler == onSignal || action.sa_handler == onCrash))
            std::signal(signal, SIG_DFL);
    }
}

// Ends the game as an end signal that came while it was suspended asks: the
// terminal is given back already, and touching it now could stop a job in the
// background; the game goes on only to be kept, as at any end.
void endWhileSuspended() {
    std::signal(SIGTTOU, SIG_IGN);
    terminal.givenBack = true;
    terminal.quitting = true;
}

// How often a game continued in the background looks whether fg gave it the
// terminal, which fg does without a signal when the job is running.
constexpr long kForegroundCheckNanos = 100'000'000;

// Returns once the game is in the foreground again or asked to end, touching
// nothing meanwhile: continued in the background (bg, or a kill of the stopped
// job, whose end signal may come only after it), it does not stop at a write
// to the terminal, where an end signal would wait for good.
void waitForForeground() {
    sigset_t wakers;
    sigset_t before;
    sigemptyset(&wakers);
    addEndSignals(wakers);
    sigaddset(&wakers, SIGCONT);
    sigprocmask(SIG_BLOCK, &wakers, &before);
    for (pid_t front = tcgetpgrp(STDIN_FILENO); endSignal == 0 && front != -1 && front != getpgrp();
         front = tcgetpgrp(STDIN_FILENO)) {
        const timespec check{0, kForegroundCheckNanos};
        pselect(0, nullptr, nullptr, nullptr, &check, &before);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Gives the terminal back and stops as Ctrl-Z asks; once continued, takes the
// terminal again and repaints it, unless an end was asked for while stopped.
void suspend() {
    // The shell goes on below the board, as after the end: the legend and the
    // size notice go from the terminal (not from the game's screen, which fg
    // paints back), so nothing of them is left should the game end stopped.
    if (terminal.tooSmall)
        erase();
    else {
        move(kExitRow - 1, 0);
        clrtobot();
    }
    refresh();
    switchMouse(false);  // the shell gets the mouse back
    endwin();
    tputs(tiparm(cursor_address, terminal.tooSmall ? 0 : kExitRow - 1, 0), 1, writeCharacter);
    std::fflush(stdout);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal.saved);
    std::signal(SIGTSTP, SIG_DFL);
    kill(0, SIGTSTP);  // the whole process group, as the terminal itself would stop it
    catchSignal(SIGTSTP, onSignal);
    waitForForeground();
    continueSignal = 0;
    if (endSignal != 0) {
        endWhileSuspended();
        return;
    }
    paint(true);  // the refresh after endwin puts the terminal back in the program's mode
    switchMouse(true);
}

// Does what the signals that arrived ask for: end, quit, suspend or repaint.
void serviceSignals() {
    if (continueSignal != 0) {  // continued after a stop we did not ask for
        continueSignal = 0;
        waitForForeground();
        // An end asked for while stopped leaves the shell's screen and modes
        // alone: the game goes on in the background only to end.
        if (endSignal == 0) {
            reset_prog_mode();
            paint(true);
        }
    }
    if (endSignal != 0) {
        // Stopped and sent to the background by the shell, the game still owes
        // the terminal its modes back; the stop on tty access must not keep it.
        if (tcgetpgrp(STDIN_FILENO) != getpgrp()) {
            std::signal(SIGTTOU, SIG_IGN);
            terminal.inBackground = true;
        }
        terminal.quitting = true;  // the game ends as by Esc; main raises the signal again
    }
    if (interruptSignal != 0) {
        interruptSignal = 0;
        terminal.quitting = true;
    }
    if (suspendSignal != 0) {
        suspendSignal = 0;
        suspend();
    }
}

// === Bells
// Bells closer together than the gap ring as one: a paste of refused keys
// neither floods the terminal with bells nor waits for them.

constexpr milliseconds kBellGap{100};
constexpr int kOwedBellCheckMillis = 10;  // how often a wait looks whether an owed bell is due

// Rings the bell that tones dropped within the gap owe, once the gap has passed.
void ringOwedBell() {
    const Clock::time_point now = Clock::now();
    if (!terminal.bellOwed || now - terminal.lastBell < kBellGap) return;
    terminal.bellOwed = false;
    terminal.lastBell = now;
    beep();
}

// === Key decoding
// The bytes and ncurses codes of a key, and the mouse's reports, as key values.

// Key values of function keys that no command uses; the game answers them with a beep.
constexpr KeyValue kKeyF4 = 0x3E00, kKeyF9 = 0x4300, kKeyF10 = 0x4400;

// Key codes of our own for the sequences taught to ncurses below: the scan code
// plus a base far above the codes ncurses gives the keys it knows.
constexpr int kOwnKeyBase = 0x4000;

struct SequenceKey {
    const char* sequence;
    KeyValue key;
};

// clang-format off
// Sequences common terminals send, taught to ncurses where the terminal
// description lacks them. F5 to F8 stand in for the four history keys on
// terminals that send no Ctrl-PgUp, Ctrl-Left, Ctrl-Right and Ctrl-PgDn.
constexpr SequenceKey kSequences[] = {
    // xterm and its descendants, in both cursor-key modes.
    {"\033[A", kKeyUp}, {"\033OA", kKeyUp}, {"\033[B", kKeyDown}, {"\033OB", kKeyDown},
    {"\033[C", kKeyRight}, {"\033OC", kKeyRight}, {"\033[D", kKeyLeft}, {"\033OD", kKeyLeft},
    {"\033[H", kKeyHome}, {"\033OH", kKeyHome}, {"\033[F", kKeyEnd}, {"\033OF", kKeyEnd},
    {"\033[2~", kKeyIns}, {"\033[3~", kKeyDel}, {"\033[5~", kKeyPgUp}, {"\033[6~", kKeyPgDn},
    {"\033OQ", kKeyF2}, {"\033OR", kKeyF3},
    {"\033[1;5D", kKeyCtrlLeft}, {"\033[1;5C", kKeyCtrlRight},
    {"\033[5;5~", kKeyCtrlPgUp}, {"\033[6;5~", kKeyCtrlPgDn},
    // tmux, screen and the Linux console.
    {"\033[1~", kKeyHome}, {"\033[4~", kKeyEnd}, {"\033[[B", kKeyF2}, {"\033[[C", kKeyF3},
    // rxvt.
    {"\033[7~", kKeyHome}, {"\033[8~", kKeyEnd}, {"\033[12~", kKeyF2}, {"\033[13~", kKeyF3},
    {"\033Od", kKeyCtrlLeft}, {"\033Oc", kKeyCtrlRight},
    {"\033[5^", kKeyCtrlPgUp}, {"\033[6^", kKeyCtrlPgDn},
    // The numeric keypad's 7 9 4 6 1 3 in application mode.
    {"\033Ow", kKeyHome}, {"\033Oy", kKeyPgUp}, {"\033Ot", kKeyLeft},
    {"\033Ov", kKeyRight}, {"\033Oq", kKeyEnd}, {"\033Os", kKeyPgDn},
    // F5 to F8 (the Linux console's F5 is its own).
    {"\033[15~", kKeyCtrlPgUp}, {"\033[[E", kKeyCtrlPgUp}, {"\033[17~", kKeyCtrlLeft},
    {"\033[18~", kKeyCtrlRight}, {"\033[19~", kKeyCtrlPgDn},
};
// clang-format on

struct NamedKey {
    const char* name;
    KeyValue key;
};

// clang-format off
// The keys ncurses decodes from the terminal description, by their key names.
constexpr NamedKey kNamedKeys[] = {
    {"KEY_F(1)", kKeyF1}, {"KEY_F(2)", kKeyF2}, {"KEY_F(3)", kKeyF3}, {"KEY_F(4)", kKeyF4},
    {"KEY_F(5)", kKeyCtrlPgUp}, {"KEY_F(6)", kKeyCtrlLeft}, {"KEY_F(7)", kKeyCtrlRight},
    {"KEY_F(8)", kKeyCtrlPgDn}, {"KEY_F(9)", kKeyF9}, {"KEY_F(10)", kKeyF10},
    {"KEY_HOME", kKeyHome}, {"KEY_UP", kKeyUp}, {"KEY_PPAGE", kKeyPgUp}, {"KEY_LEFT", kKeyLeft},
    {"KEY_RIGHT", kKeyRight}, {"KEY_END", kKeyEnd}, {"KEY_DOWN", kKeyDown}, {"KEY_NPAGE", kKeyPgDn},
    {"KEY_IC", kKeyIns}, {"KEY_DC", kKeyDel}, {"KEY_FIND", kKeyHome}, {"KEY_SELECT", kKeyEnd},
    {"KEY_A1", kKeyHome}, {"KEY_A3", kKeyPgUp}, {"KEY_C1", kKeyEnd}, {"KEY_C3", kKeyPgDn},
    {"kb1", kKeyLeft}, {"kb3", kKeyRight},  // the keypad's 4 and 6 where the description names them
    {"kLFT5", kKeyCtrlLeft}, {"kRIT5", kKeyCtrlRight},
    {"kPRV5", kKeyCtrlPgUp}, {"kNXT5", kKeyCtrlPgDn},
};
// clang-format on

// How long the rest of a key's sequence may take to follow its Esc. Over ssh a
// sequence can arrive split across packets some tens of milliseconds apart; a
// lone Esc only ends the game, so waiting 200 ms for it costs little.
constexpr int kEscapeDelayMillis = 200;

// The byte the Linux console's description names as its suspend key (^Z).
constexpr int kSuspendByte = 26;

// Returns the key value of a key ncurses decoded: kKeyUnknown for a key the game
// has no use for, 0 after the terminal's own keys (Ctrl-C, Ctrl-Z, resize), which
// it acts on.
KeyValue keyValueOf(int key) {
    if (key == KEY_RESIZE) {
        resized();
        return 0;
    }
    if (key == KEY_SUSPEND) key = kSuspendByte;
    if (key == KEY_BACKSPACE || key == 127) return kKeyBackspace;
    if (key == KEY_ENTER) return kKeyEnter;
    if (key >= kOwnKeyBase && key < kOwnKeyBase + 256) return static_cast<KeyValue>((key - kOwnKeyBase) << 8);
    if (key > 0 && key < 256) {
        if (key == terminal.saved.c_cc[VINTR]) {
            terminal.quitting = true;
            return 0;
        }
        if (key == terminal.saved.c_cc[VSUSP] && terminal.canSuspend) {
            suspend();
            return 0;
        }
        return static_cast<KeyValue>(key);
    }
    const char* name = keyname(key);
    for (const NamedKey& named : kNamedKeys)
        if (name != nullptr && std::strcmp(name, named.name) == 0) return named.key;
    return kKeyUnknown;
}

// Returns the next byte or key code that comes within the given time, ERR if none.
int keyWithin(int millis) {
    timeout(millis);
    const int key = getch();
    nodelay(stdscr, TRUE);
    return key;
}

// Mouse button codes of a report: the low two bits are the button (3 a
// release in the older form), the rest modifiers, motion and the wheel.
constexpr int kLeftPress = 0;
constexpr int kPlainButtonBits = 3;

// Returns kKeyClick for a plain left press, noting where it was, and kKeyNone
// for any other report; the button code and the 1-based column and row.
KeyValue clickOf(int button, bool press, int column, int row) {
    if (!press || button != kLeftPress) return kKeyNone;
    terminal.click = ScreenPosition{column, row};
    return kKeyClick;
}

// Returns whether the byte read is an Esc, which always starts a new sequence:
// it goes back to the input, to be read as the start of the next key.
bool startsNewSequence(int byte) {
    if (byte != kKeyEsc) return false;
    ungetch(byte);
    return true;
}

// Returns the key of a report in the older form, Esc [ M then three bytes of
// 32 plus the button code, the column and the row; kKeyNone for one cut short.
KeyValue olderMouseReport() {
    int bytes[3];
    for (int& byte : bytes) {
        byte = keyWithin(kEscapeDelayMillis);
        if (startsNewSequence(byte) || byte < 32 || byte > 255) return kKeyNone;
        byte -= 32;
    }
    return clickOf(bytes[0], (bytes[0] & kPlainButtonBits) != kPlainButtonBits, bytes[1], bytes[2]);
}

// Returns the key of a report in the extended form, Esc [ < then the button
// code, the column and the row in decimal, split by ';' and ended by M for a
// press or m for a release; kKeyNone for one cut short or malformed (a field
// empty or signed, too many, another byte among them), which is read to its end.
KeyValue extendedMouseReport() {
    constexpr int kLargest = 100000;
    int fields[3] = {0, 0, 0};
    int field = 0;
    bool digits = false;  // the field being read has a digit
    bool wellFormed = true;
    for (int key = keyWithin(kEscapeDelayMillis);; key = keyWithin(kEscapeDelayMillis)) {
        if (startsNewSequence(key) || key == ERR) return kKeyNone;
        if (key >= '0' && key <= '9') {
            fields[field] = std::min(fields[field] * 10 + (key - '0'), kLargest);
            digits = true;
        } else if (key == ';') {
            wellFormed = wellFormed && digits && field < 2;
            field = std::min(field + 1, 2);
            digits = false;
        } else if (key == 'M' || key == 'm') {
            if (!wellFormed || !digits || field != 2) return kKeyNone;
            return clickOf(fields[0], key == 'M', fields[1], fields[2]);
        } else if (key >= 0x20 && key <= 0x3F) {
            wellFormed = false;  // a parameter byte no report has: read on to the final byte
        } else {
            return kKeyNone;  // the final byte of something that is no report
        }
    }
}

// Returns Esc for a lone Esc and the key of a mouse report; an Esc that
// something else followed within the escape delay (Alt with a key, a sequence
// the description lacks) is read to its end and is one unknown key. Each byte
// waits at most the escape delay, so a sequence cut short holds nothing up.
KeyValue escapeKey() {
    int key = keyWithin(0);  // ncurses has waited the escape delay already
    if (key == ERR) return kKeyEsc;
    if (key == '[' || key == 'O') {
        const int introducer = key;
        key = keyWithin(kEscapeDelayMillis);
        if (introducer == '[' && key == 'M' && terminal.mouseOn) return olderMouseReport();
        if (introducer == '[' && key == '<' && terminal.mouseOn) return extendedMouseReport();
        if (introducer == '[' && key == '[') key = keyWithin(kEscapeDelayMillis);  // Esc [ [ letter
        while (key >= 0x20 && key <= 0x3F) key = keyWithin(kEscapeDelayMillis);    // parameters
        startsNewSequence(key);
    }
    return kKeyUnknown;
}

// Returns the key value of the next key, 0 when no key is there; while the
// window is too small every key but Esc is dropped.
KeyValue nextKey() {
    const int key = getch();
    terminal.readNothing = key == ERR;
    if (key == ERR) return 0;
    terminal.emptyReads = 0;
    const KeyValue value = key == kKeyEsc ? escapeKey() : keyValueOf(key);
    return terminal.tooSmall && value != kKeyEsc ? kKeyNone : value;
}

// Waits until input arrives, a signal comes or the given time passes, and returns
// whether the descriptor given, if any, can be read; a hung-up terminal, or one that
// stays readable with nothing to read, is end of input.
bool pollInput(int millis, int descriptor) {
    pollfd inputs[2] = {{STDIN_FILENO, POLLIN, 0}, {descriptor, POLLIN, 0}};
    if (poll(inputs, descriptor >= 0 ? 2 : 1, millis) <= 0) return false;
    const pollfd& input = inputs[0];
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
        (input.revents != 0 && ++terminal.emptyReads > 100))
        terminal.quitting = true;
    return descriptor >= 0 && inputs[1].revents != 0;
}

// Returns what came first of the end, a key, a new window size, the descriptor given
// (-1 for none) being readable, and the deadline; paints the screen while it waits.
WaitResult waitFor(std::uint64_t deadlineMillis, int descriptor) {
    for (;;) {
        serviceSignals();
        if (terminal.quitting) return WaitResult::ended;
        if (terminal.pendingScan != 0 || terminal.aheadKey != 0) return WaitResult::key;
        const int rowsBefore = LINES, columnsBefore = COLS;
        terminal.aheadKey = nextKey();
        if (terminal.aheadKey != 0) return WaitResult::key;
        if (screen.changed) paint(false);
        ringOwedBell();
        if (LINES != rowsBefore || COLS != columnsBefore) return WaitResult::resized;
        const std::uint64_t now = clockMillis();
        if (now >= deadlineMillis) return WaitResult::timer;
        if (!terminal.readNothing) continue;  // a key the terminal acted on: read on at once
        const int longest = terminal.bellOwed ? kOwedBellCheckMillis : kWaitMillis;
        const int millis = static_cast<int>(std::min<std::uint64_t>(longest, deadlineMillis - now));
        if (pollInput(millis, descriptor)) return WaitResult::descriptor;
    }
}

// Teaches ncurses the sequences of kSequences that it does not know yet.
void defineKeys() {
    for (const SequenceKey& key : kSequences)
        if (key_defined(key.sequence) <= 0) define_key(key.sequence, kOwnKeyBase + (key.key >> 8));
}

}  // namespace

// === Taking the terminal and giving it back
// Each change to the terminal comes after the means to undo it.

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
    for (int signal : kCrashSignals) catchSignal(signal, onCrash);
    for (int signal : kEndSignals) catchSignal(signal, onSignal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) catchSignal(signal, onSignal);
    for (int signal : {SIGINT, SIGCONT}) catchSignal(signal, onSignal);
    terminal.canSuspend = catchSignal(SIGTSTP, onSignal);
    // Started in the background (tulka &), the game waits for fg before it writes
    // anything, as a continued one does; an end signal meanwhile ends it untouched.
    waitForForeground();
    if (endSignal != 0) {
        releaseSignals();
        std::raise(endSignal);
        std::_Exit(128 + endSignal);
    }
    std::atexit(closeTerminal);
    // Flow control off and output restarted before anything is written: a Ctrl-S
    // typed just before the start must not block the first write for good.
    termios modes = terminal.saved;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    tcflow(STDOUT_FILENO, TCOON);
    use_tioctl(TRUE);
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        tcsetattr(STDIN_FILENO, TCSANOW, &terminal.saved);
        releaseSignals();
        std::snprintf(problem, sizeof problem, "cannot start terminal type '%s'", type);
        return problem;
    }
    terminal.open = true;
    // Mouse reports where the description has a mouse key of the xterm kind.
    const char* mouseKey = tigetstr("kmous");
    const char* mouseMode = tigetstr("XM");
    terminal.mouseOn = mouseKey != nullptr && mouseKey != reinterpret_cast<char*>(-1) &&
                       std::strncmp(mouseKey, "\033[", 2) == 0;
    if (mouseMode != nullptr && mouseMode != reinterpret_cast<char*>(-1)) terminal.mouseMode = mouseMode;
    terminal.linuxConsole = std::strncmp(type, "linux", 5) == 0;
    prepareCrashReset();
    // No alternate screen: the final board stays visible after the game. newterm
    // has already asked for it, so leave it as soon as it is entered. Leaving it
    // puts the cursor back where the shell had it, so home it again, where ncurses
    // believes it is, or the first repaint starts at the wrong row.
    refresh();
    if (exit_ca_mode != nullptr) tputs(exit_ca_mode, 1, writeCharacter);
    if (cursor_address != nullptr) tputs(tiparm(cursor_address, 0, 0), 1, writeCharacter);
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
    set_escdelay(kEscapeDelayMillis);
    if (has_colors()) start_color();
    if (terminal.ownColours && has_colors()) terminal.ownColours = use_default_colors() == OK;
    defineKeys();
    keyok(KEY_MOUSE, FALSE);  // the mouse key's bytes come through, for escapeKey to read
    clearScreen();
    resized();
    switchMouse(true);
    return nullptr;
}

void closeTerminal() {
    if (!terminal.open) return;
    if (terminal.givenBack) {  // suspend gave the terminal back before the end came
        terminal.open = false;
        releaseSignals();
        return;
    }
    if (terminal.inBackground) {
        // the screen is the shell's now
    } else if (terminal.tooSmall) {  // the size notice goes, and the shell starts at the top
        erase();
        refresh();
    } else if (screen.changed) {
        paint(false);
    }
    switchMouse(false);
    endwin();
    terminal.open = false;
    // endwin leaves the cursor at the bottom; put it where the program left it.
    if (terminal.inBackground)
        ;
    else if (terminal.tooSmall)
        tputs(tiparm(cursor_address, 0, 0), 1, writeCharacter);
    else
        tputs(tiparm(cursor_address, screen.row - 1, std::min(screen.column, kScreenColumns) - 1), 1,
              writeCharacter);
    std::fflush(stdout);
    if (terminal.bellChanged) writeRaw("\033[10]\033[11]");  // the console's own bell again
    tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal.saved);
    releaseSignals();
}

// === The console operations
// Those that write to the screen are console/screen.cpp's; these wait, read and sound.

bool keyWaiting() {
    serviceSignals();
    ringOwedBell();
    const Clock::time_point now = Clock::now();
    if (screen.changed && now - terminal.lastPaint >= kPaintInterval) paint(false);
    if (terminal.aheadKey == 0 && !terminal.quitting && now - terminal.lastPoll >= kPollInterval) {
        terminal.lastPoll = now;
        terminal.aheadKey = nextKey();
        if (terminal.readNothing) pollInput(0, -1);  // a hung-up terminal ends a think too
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
        const WaitResult result = waitFor(kNoDeadline, -1);
        if (result == WaitResult::ended) return kKeyEsc;
        if (result == WaitResult::key) break;
    }
    const KeyValue key = terminal.aheadKey;
    terminal.aheadKey = 0;
    if (key >= 256) {
        terminal.pendingScan = static_cast<std::uint8_t>(key >> 8);
        return 0;
    }
    return static_cast<std::uint8_t>(key);
}

WaitResult waitForInput(std::uint64_t deadlineMillis) { return waitFor(deadlineMillis, terminal.watched); }

void watchDescriptor(int descriptor) { terminal.watched = descriptor; }

void toneOn(std::uint16_t hertz) {
    const Clock::time_point now = Clock::now();
    terminal.toneDropped = now - terminal.lastBell < kBellGap;
    terminal.bellOwed = terminal.bellOwed || terminal.toneDropped;
    if (terminal.toneDropped) return;
    terminal.lastBell = now;
    if (terminal.linuxConsole)
        terminal.toneHertz = hertz;  // rung by delayMillis, which knows the length
    else
        beep();
}

void toneOff() {
    terminal.toneHertz = 0;
    terminal.toneDropped = false;
}

void delayMillis(std::uint16_t millis) {
    serviceSignals();
    if (screen.changed) paint(false);
    if (terminal.toneHertz != 0) {
        char settings[40];
        std::snprintf(settings, sizeof settings, "\033[10;%u]\033[11;%u]",
                      static_cast<unsigned>(terminal.toneHertz), static_cast<unsigned>(millis));
        writeRaw(settings);
        terminal.bellChanged = true;
        terminal.toneHertz = 0;
        beep();
    }
    if (terminal.toneDropped) return;  // no tone sounds, so there is none to wait for
    const Clock::time_point end = Clock::now() + milliseconds(millis);
    for (Clock::time_point now = Clock::now(); now < end && !terminal.quitting; now = Clock::now()) {
        poll(nullptr, 0, static_cast<int>(std::chrono::ceil<milliseconds>(end - now).count()));
        serviceSignals();
    }
}

int windowRows() { return std::min(LINES, kMaxWindowRows); }

int windowColumns() { return std::clamp(COLS, kScreenColumns, kMaxWindowColumns); }

void useTerminalColours(bool on) {
    terminal.ownColours = on;
    if (!terminal.open || !has_colors()) return;
    if (on) terminal.ownColours = use_default_colors() == OK;
    // The pairs are made again, in the colours now wanted, as the repaint meets them.
    std::memset(terminal.pairs, 0, sizeof terminal.pairs);
    terminal.pairsUsed = 0;
    paint(true);
}

ScreenPosition lastClick() { return terminal.click; }

int endingSignal() { return endSignal; }

void holdEndSignals(bool hold) {
    sigset_t set;
    sigemptyset(&set);
    addEndSignals(set);
    for (int signal : {SIGINT, SIGQUIT}) sigaddset(&set, signal);
    sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

bool endRequested() {
    serviceSignals();
    return terminal.quitting;
}

std::uint64_t clockMillis() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<milliseconds>(Clock::now().time_since_epoch()).count());
}

}  // namespace tulka
