#include "tools/match.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>

#include "ai/fast_search.h"
#include "ai/think.h"
#include "ai/transposition_table.h"
#include "engine/moves.h"

namespace tulka {

namespace {

// Returns the thinks' microseconds as words: their count, then each.
std::string microsText(const std::vector<std::uint32_t>& micros) {
    std::ostringstream out;
    out << micros.size();
    for (std::uint32_t us : micros) out << ' ' << us;
    return out.str();
}

// Returns whether the stream's next words are a count and as many microseconds, read into micros.
bool parseMicros(std::istream& in, std::vector<std::uint32_t>& micros) {
    std::size_t count = 0;
    in >> count;
    micros.resize(in && count <= kMatchMoveLimit ? count : 0);
    for (std::uint32_t& us : micros) in >> us;
    return static_cast<bool>(in);
}

bool parseMicrosLine(const std::string& line, std::vector<std::uint32_t>& micros) {
    std::istringstream in(line);
    return parseMicros(in, micros);
}

// Returns the record as the line a game's process sends back.
std::string recordLine(const GameRecord& record) {
    std::ostringstream out;
    out << record.index << ' ' << record.pieces[kO] << ' ' << record.pieces[kX] << ' ' << record.moves << ' '
        << record.unfinished;
    for (const auto& micros : record.micros) out << ' ' << microsText(micros);
    out << '\n';
    return out.str();
}

// Returns whether the line is a whole record, stored in record.
bool parseRecordLine(const std::string& line, GameRecord& record) {
    std::istringstream in(line);
    in >> record.index >> record.pieces[kO] >> record.pieces[kX] >> record.moves >> record.unfinished;
    for (auto& micros : record.micros)
        if (!parseMicros(in, micros)) return false;
    return true;
}

// Returns whether all the bytes went out.
bool writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Returns what the descriptor delivers up to its end, then closes it.
std::string readToEnd(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

// A game's process and the read end of the pipe its record comes back through.
struct GameProcess {
    int index;
    int fd;
};

// Returns the process id of a new process that plays the game and sends its record
// back through a pipe, or -1.
pid_t startGame(const std::vector<Opening>& openings, int index, const PlayerSettings players[2],
                std::map<pid_t, GameProcess>& running) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        GameRecord record;
        const bool sent = playGame(openings, index, players, record) && writeAll(ends[1], recordLine(record));
        _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    if (pid < 0)
        close(ends[0]);
    else
        running[pid] = {index, ends[0]};
    return pid;
}

// Shows the games done and the first player's results so far, on one line of a terminal.
void showProgress(int done, int count, const MatchCounts& counts) {
    const bool terminal = isatty(STDERR_FILENO);
    std::fprintf(stderr, "%smatch: %d/%d games, A +%d =%d -%d, score %.1f %%%s", terminal ? "\r" : "", done,
                 count, counts.wins, counts.draws, counts.losses, 100 * scoreShare(counts),
                 terminal && done < count ? "" : "\n");
}

// Stops the games still running and waits for them.
void stopGames(std::map<pid_t, GameProcess>& running) {
    for (const auto& [pid, process] : running) kill(pid, SIGTERM);
    for (const auto& [pid, process] : running) {
        waitpid(pid, nullptr, 0);
        close(process.fd);
    }
    running.clear();
}

// Returns whether all size bytes arrived before the other end closed.
bool readExactly(int fd, void* bytes, std::size_t size) {
    auto* at = static_cast<unsigned char*>(bytes);
    for (std::size_t done = 0; done < size;) {
        const ssize_t got = read(fd, at + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Returns whether the game was played out from its opening by the player me (0 for A),
// which thinks on its own turns and sends its moves to out, and takes the other
// player's moves from in; record gets the end and me's thinks.
bool playTurns(const std::vector<Opening>& openings, int index, const PlayerSettings players[2], int me,
               int in, int out, GameRecord& record) {
    record.index = index;
    playOpening(openings[static_cast<std::size_t>(index / 2)]);
    clearTable();  // allocates and touches the table now, not in the first move's time
    const Side firstSide = firstPlaysO(index) ? kO : kX;
    while (!isGameOver() && game.moveNumber < kMatchMoveLimit) {
        Move move{kNoSquare, kPassSquare};
        if (!mustPass()) {
            const int player = game.sideToMove == firstSide ? 0 : 1;
            if (player == me) {
                const auto start = std::chrono::steady_clock::now();
                move = chooseMove(players[player]);
                const auto elapsed = std::chrono::steady_clock::now() - start;
                record.micros[player].push_back(static_cast<std::uint32_t>(
                    std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));
                const Square bytes[2] = {move.from, move.to};
                if (!writeAll(out, std::string(bytes, bytes + 2))) return false;
            } else {
                Square bytes[2];
                if (!readExactly(in, bytes, sizeof bytes)) return false;
                move = {bytes[0], bytes[1]};
                if (!isLegalMove(move.from, move.to)) return false;
            }
        }
        game.currentFrom = move.from;
        game.currentTo = move.to;
        playNewMove();
    }
    record.unfinished = !isGameOver();
    record.pieces[kO] = game.pieceCount[kO];
    record.pieces[kX] = game.pieceCount[kX];
    record.moves = game.moveNumber;
    return true;
}

}  // namespace

int firstPlayerResult(const GameRecord& record) {
    const int margin = record.pieces[kO] - record.pieces[kX];
    if (record.unfinished || margin == 0) return 0;
    return (margin > 0) == firstPlaysO(record.index) ? 1 : -1;
}

Move chooseMove(const PlayerSettings& player) {
    thinkState.search = player.search;
    setSearchThreads(player.threads);
    think({.maxDepth = static_cast<std::uint8_t>(player.level),
           .variant = static_cast<std::uint8_t>(player.variant),
           .moveTime = std::chrono::milliseconds(player.moveMillis)});
    return {game.currentFrom, game.currentTo};
}

bool playGame(const std::vector<Opening>& openings, int index, const PlayerSettings players[2],
              GameRecord& record) {
    // B plays in a process of its own, as a program of its own would, so that neither
    // player's think starts from the other's tables.
    int toA[2], toB[2];
    if (pipe(toA) != 0) return false;
    if (pipe(toB) != 0) {
        close(toA[0]);
        close(toA[1]);
        return false;
    }
    const pid_t b = fork();
    if (b < 0) {
        for (int fd : {toA[0], toA[1], toB[0], toB[1]}) close(fd);
        return false;
    }
    const int me = b == 0 ? 1 : 0;
    const int in = me == 0 ? toA[0] : toB[0];
    const int out = me == 0 ? toB[1] : toA[1];
    close(me == 0 ? toA[1] : toB[1]);
    close(me == 0 ? toB[0] : toA[0]);
    const bool played = playTurns(openings, index, players, me, in, out, record);
    if (me == 1) {
        const bool sent = played && writeAll(out, microsText(record.micros[1]) + '\n');
        _exit(sent ? 0 : 1);
    }
    close(out);
    const bool timed = played && parseMicrosLine(readToEnd(in), record.micros[1]);
    int status = 0;
    while (waitpid(b, &status, 0) < 0 && errno == EINTR) {
    }
    return timed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

MatchCounts countResults(const std::vector<GameRecord>& records) {
    MatchCounts counts;
    for (const GameRecord& record : records) {
        const int result = firstPlayerResult(record);
        (result > 0 ? counts.wins : result < 0 ? counts.losses : counts.draws) += 1;
    }
    return counts;
}

bool playGames(const std::vector<Opening>& openings, int count, int parallel, const PlayerSettings players[2],
               std::vector<GameRecord>& records) {
    records.assign(static_cast<std::size_t>(count), GameRecord{});
    std::map<pid_t, GameProcess> running;
    std::vector<GameRecord> done;
    int next = 0;
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < parallel) {
            if (startGame(openings, next, players, running) < 0) {
                std::perror("tulka-engine: match: cannot start a game");
                stopGames(running);
                return false;
            }
            ++next;
        }
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0 && errno == EINTR) continue;
        if (pid < 0) {
            std::perror("tulka-engine: match: lost its games");
            stopGames(running);
            return false;
        }
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        const GameProcess process = it->second;
        running.erase(it);
        GameRecord record;
        const bool read = parseRecordLine(readToEnd(process.fd), record) && record.index == process.index;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !read) {
            std::fprintf(stderr, "\ntulka-engine: match: game %d failed\n", process.index + 1);
            stopGames(running);
            return false;
        }
        records[static_cast<std::size_t>(record.index)] = record;
        done.push_back(record);
        showProgress(static_cast<int>(done.size()), count, countResults(done));
    }
    return true;
}

}  // namespace tulka
