# Shared set-up of the end-to-end tests, sourced with the test's arguments (the
# path of tulka, the path of tulka-engine): a private tmux server whose one
# 80x25 window runs an interactive shell, and helpers to drive and read it.
tulka=$(realpath "$1")
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed, so the terminal tests cannot run"
  exit 77
fi
work=$(mktemp -d)
tm() { tmux -S "$work/tmux" "$@"; }  # a private server whose socket goes with $work

# However its waits fare, a test ends within e2e_limit seconds (a test may set it
# before sourcing this file): the watchdog fails it, and kills it, its children
# and its private server when it has not ended five seconds later.
e2e_limit=${e2e_limit:-120}
test_pid=$$
(
  watchdog_pid=$BASHPID
  trap 'exit 0' TERM
  sleep "$e2e_limit" 3>&- & wait $!
  kill -USR1 "$test_pid" 2>/dev/null
  sleep 5 3>&- & wait $!
  tmux -S "$work/tmux" kill-server 2>/dev/null
  children=$(pgrep -P "$test_pid" | grep -vx "$watchdog_pid")
  kill -KILL "$test_pid" $children 2>/dev/null && echo "FAIL: killed $e2e_limit s after its start" >&3
  rm -rf "$work"
) 3>&1 >/dev/null 2>&1 &
watchdog=$!
trap 'fail "the test ran for more than $e2e_limit s"' USR1
trap 'kill "$watchdog" 2>/dev/null; tm kill-server 2>/dev/null; sleep 0.2; rm -rf "$work"' EXIT

screen() { tm capture-pane -p -t t; }
colours() { tm capture-pane -p -e -t t; }
cursor() { tm display -p -t t '#{cursor_x} #{cursor_y}'; }
keys() { tm send-keys -t t "$@"; }
mouse_flags() { tm display -p -t t '#{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}'; }
mouse_form() { [ "$(tm display -p -t t '#{mouse_sgr_flag}')" = 1 ] && echo extended || echo older; }

# Prints the bytes of a printf format and its arguments in hex, as send-keys -H takes them.
hex_of() { printf "$@" | od -An -tx1 | tr -s ' \n' ' '; }

# Sends the pane its input in parts, as a person's terminal does, in one tmux
# command whose pauses the server times, so that a loaded machine cannot stretch
# them: the arguments are hex bytes (from hex_of) and pauses (+120 for 120 ms), in order.
send_timed() {
  local part args=()
  for part in "$@"; do
    [ ${#args[@]} -eq 0 ] || args+=(';')
    if [ "${part#+}" != "$part" ]; then
      args+=(run-shell -d "$((${part#+} / 1000)).$(printf %03d $((${part#+} % 1000)))")
    else
      # shellcheck disable=SC2206  # the hex bytes are one word each
      args+=(send-keys -t t -H $part)
    fi
  done
  tm "${args[@]}"
}

# Prints the character of a byte value.
char() { printf "\\$(printf %03o "$1")"; }

# The form of the reports click sends: extended (Esc [ < button;column;row, M for
# the press and m for the release) or older (Esc [ M and a byte each of 32 plus
# the button, the column and the row; button 3 for the release).
form=extended

# Sends a left press in that form at a 1-based column and row, then after GAP ms
# (100 unless given) its release; SPLIT ms, when given, part the press's first
# five bytes from the rest.
click() {
  local press release split=${4:-0}
  if [ "$form" = older ]; then
    press=$'\e[M'"$(char 32)$(char $((32 + $1)))$(char $((32 + $2)))"
    release=$'\e[M'"$(char 35)$(char $((32 + $1)))$(char $((32 + $2)))"
  else
    press=$(printf '\033[<0;%d;%dM' "$1" "$2")
    release=$(printf '\033[<0;%d;%dm' "$1" "$2")
  fi
  if [ "$split" -gt 0 ]; then
    send_timed "$(hex_of '%s' "${press:0:5}")" "+$split" "$(hex_of '%s' "${press:5}")" "+${3:-100}" \
      "$(hex_of '%s' "$release")"
  else
    send_timed "$(hex_of '%s' "$press")" "+${3:-100}" "$(hex_of '%s' "$release")"
  fi
}

# Sends bytes given in hex one at a time, GAP milliseconds apart.
keys_spaced() {
  local gap=$1 byte parts=()
  shift
  for byte in "$@"; do
    [ ${#parts[@]} -eq 0 ] || parts+=("+$gap")
    parts+=("$byte")
  done
  send_timed "${parts[@]}"
}
run() { tm send-keys -t t -l "$*"; tm send-keys -t t Enter; }

fail() {
  echo "FAIL: $*"
  echo "--- the screen:"
  screen 2>/dev/null
  exit 1
}

# Returns whether a command succeeds within ten seconds by the clock, trying it
# every tenth of a second: a slow capture on a loaded machine does not stretch it.
succeeds_soon() {
  local deadline=$((SECONDS + 11))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Returns whether a line of the screen matches an extended regex.
screen_has() { screen | grep -Eq -- "$1"; }

# Waits up to ten seconds for a line of the screen to match an extended regex.
wait_for() { succeeds_soon screen_has "$1" || fail "timed out waiting for /$1/"; }

# Waits up to ten seconds for a command to succeed; fails saying what was awaited.
wait_until() {
  local what=$1
  shift
  succeeds_soon "$@" || fail "timed out waiting for $what"
}

# Rings are counted from here on: each bell the pane rings adds a line to a file.
count_bells() { tm set-hook -g alert-bell "run-shell 'echo >>$work/bells'"; }
bells() { cat "$work/bells" 2>/dev/null | wc -l; }

# Returns whether the screen is the one given.
screen_is() { [ "$(screen)" = "$1" ]; }

# Returns the processor time, in clock ticks, that the process has used.
cpu_ticks() {
  local fields
  read -r -a fields <"/proc/$1/stat" || return 1
  echo $((fields[13] + fields[14]))
}

# Waits up to ten seconds for the game to use a fifth of a second of processor
# time from now on, which only a think does: the idle game sleeps until a key.
wait_thinking() {
  local pid start
  pid=$(game_pid)
  start=$(cpu_ticks "$pid")
  wait_until "the game to think" eval '[ "$(cpu_ticks "$pid")" -ge $((start + 20)) ]'
}

cursor_at() { [ "$(cursor)" = "$1" ]; }
cursor_off_row_12() { [ "$(cursor | cut -d' ' -f2)" != 11 ]; }

# Waits up to ten seconds for the text cursor to stand at a 0-based "x y".
wait_cursor() { succeeds_soon cursor_at "$1" || fail "timed out waiting for the cursor at $1, it is at $(cursor)"; }

# Waits up to ten seconds for a prompt on row 12 to close: the text cursor
# leaves that row. A key sent sooner would join the Esc as one unknown key.
wait_prompt_closed() { succeeds_soon cursor_off_row_12 || fail "timed out waiting for the prompt to close"; }

# Returns whether A1's O piece shows light red and A5's X piece light blue, as
# a 16-colour terminal writes them.
pieces_coloured() {
  local a_row
  a_row=$(colours | sed -n 2p)
  grep -q '\[91mo' <<<"$a_row" && grep -q '\[94mx' <<<"$a_row"
}

# Fills every row the game writes: the board cursor to D4 (brackets and the
# selection line), and the save prompt left on row 12 by Esc.
fill_rows() {
  keys Home F2
  wait_for '^  Enter the pathname where to save the game$'
  keys Escape
  wait_cursor "8 4"
}

# Starts a fresh server with the shell in an 80x25 window: TERM as given, then
# any further VARIABLE=value for the shell's environment.
start_shell() {
  tm kill-server 2>/dev/null
  rm -f "$work"/*
  tm -f /dev/null new-session -d -x 80 -y 25 -s t \
    "env -i PATH='$PATH' HOME='$work' TERM='${1:-xterm-256color}' ${*:2} PS1='$ ' bash --norc --noprofile -i"
  wait_for '^\$'
  run "ulimit -c 0; clear"
  wait_for '^\$$'
}

# Runs the game as one job with the tty modes saved before and after and its
# exit status printed below it, and waits for the start screen.
start_game() {
  run "(stty -g >$work/before; $tulka; echo exit=\$?; stty -g >$work/after)"
  wait_for 'TULKA 1\.5'
}

# Prints the pid of the game running in the pane: a game that has ended but that
# the shell has not reaped yet (a zombie) does not count.
game_pid() { pgrep -x tulka -s "$(tm display -p -t t '#{pane_pid}')" -r R,S,D,T,t; }

# Waits for the game to end and checks its exit status and the tty modes.
expect_exit() {
  wait_for '^exit='
  screen | grep -q "^exit=$1\$" || fail "exit status is not $1"
  wait_for '^\$$'
  cmp -s "$work/before" "$work/after" || fail "the tty modes were not restored"
}
