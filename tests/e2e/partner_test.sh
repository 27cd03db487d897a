# The command line of a partner game, then two games in two windows of one private
# server play one on loopback: a wrong code and a stranger's garbage are turned
# away while the host waits, the moves typed on each side reach the other, a take-back is refused and then
# accepted, a save on one side is told to the other, the joiner killed mid-game
# rejoins with the same code, the game is played to its end and Esc on one side
# ends it on both. Then a host on ::1 takes a joiner. Prints the time a move takes
# to reach the partner's screen.
e2e_limit=180
source "$(dirname "$0")/lib.sh" || exit 1
fixture=$(realpath "$(dirname "$0")/../fixtures/near_end.sav")

# The helpers of lib.sh read and drive window t, the host; these take the window.
pane=t
screen() { tm capture-pane -p -t "$pane:"; }
keys() { tm send-keys -t "$pane:" "$@"; }
run() { tm send-keys -t "$pane:" -l "$*"; tm send-keys -t "$pane:" Enter; }
on() { pane=$1; }

# Clicks a cell, given by its row letter's index (A is 0) and its number.
click_cell() {
  local column=$((4 + 2 * $2 - $1)) row=$((2 + $1))
  tm send-keys -t "$pane:" -H $(hex_of '\033[<0;%d;%dM\033[<0;%d;%dm' $column $row $column $row)
}

# Prints a cell's name from its row letter's index and its number.
cell_name() { printf "\\$(printf %03o $((65 + $1)))$2"; }

# Prints a cell given by its name as "row number".
cell_of() { echo "$(($(printf %d "'${1:0:1}") - 65)) ${1:1}"; }

# Prints the character the window's board shows at a cell.
cell_char() { screen | sed -n "$((2 + $1))p" | cut -c "$((4 + 2 * $2 - $1))"; }

# Prints a cell next to the given one that holds the piece (o or x).
neighbour_with() {
  local piece=$1 row=$2 number=$3 step
  for step in "-1 -1" "-1 0" "0 -1" "0 1" "1 0" "1 1"; do
    # shellcheck disable=SC2086  # two numbers
    set -- $step
    [ "$(cell_char $((row + $1)) $((number + $2)))" = "$piece" ] && echo "$((row + $1)) $((number + $2))" && return
  done
  return 1
}

# Makes a move by two clicks on the window's board, from the first cell to the
# second, each given as "row number"; the selection line shows the first click read.
play() {
  # shellcheck disable=SC2086  # each cell is two words
  click_cell $1
  # shellcheck disable=SC2086
  wait_for "^ {25}$(cell_name $1) "
  # shellcheck disable=SC2086
  click_cell $2
}

# Waits on both windows for the move line of the move number and text.
both_show() { on t; wait_for "$1"; on u; wait_for "$1"; }

port=$((20000 + RANDOM % 20000))
start_shell xterm-256color XDG_STATE_HOME="$work/host-state"

# What the command line refuses, and a host that is not there.
while IFS='|' read -r arguments expected status; do
  run "clear; $tulka $arguments; echo exit=\$?"
  wait_for "$expected"
  wait_for "^exit=$status\$"
done <<EOF
--join 127.0.0.1:$port K7QD-M3X|^tulka: a join code is eight letters and digits|1
--join $port K7QD-M3XA|^tulka: give the host and the port as HOST:PORT|1
--host 127.0.0.1:70000|^tulka: the port must be a number from 1 to 65535|1
--side x|^tulka: unexpected argument '--side'|2
--join 127.0.0.1:$port K7QD-M3XA|^The shared game ended: the host cannot be reached\.|1
EOF
tm new-session -d -x 80 -y 25 -s u \
  "env -i PATH='$PATH' HOME='$work' TERM=xterm-256color XDG_STATE_HOME='$work/joiner-state' PS1='$ ' bash --norc --noprofile -i"
on u
wait_for '^\$'
on t
run "clear; $tulka --host 127.0.0.1:$port $fixture; echo exit=\$?"
wait_for 'Code [0-9A-Z]{4}-[0-9A-Z]{4}, waiting'
wait_for "^The partner joins with: tulka --join 127\.0\.0\.1:$port [0-9A-Z]{4}-[0-9A-Z]{4}"
code=$(screen | grep -o 'tulka --join .*' | awk '{print $4}')
screen_has ' O: you$' && screen_has ' X: partner$' || fail "the host's block does not name the sides"

# A stranger's garbage and a wrong code leave the host waiting.
exec 5<>"/dev/tcp/127.0.0.1/$port" || fail "cannot reach the host"
(trap '' PIPE; printf 'GET / HTTP/1.0\r\n\r\n%0300d' 0 >&5) 2>/dev/null  # the host may close it first
exec 5>&-
on u
run "clear; $tulka --join 127.0.0.1:$port 2222-2222 $fixture; echo exit=\$?"
wait_for '^The shared game ended: the host refused the code\.'
wait_for '^exit=1$'
on t
wait_for 'a wrong code was tried'
screen_has "Code $code, waiting" || fail "the host stopped waiting after a wrong code"

# The code typed in lower case without its dash joins.
on u
lower=$(tr -d - <<<"$code" | tr 'A-Z' 'a-z')
run "clear; $tulka --join 127.0.0.1:$port $lower $fixture; echo exit=\$?"
wait_for ' X: you$'
wait_for ' O: partner$'
on t
wait_for 'partner joined'
succeeds_soon eval '! screen_has "^The partner joins with"' || fail "the join command stays after the join"

# O's move on the host, timed from its second click to the joiner's screen: the
# start of the blink (C7's brackets) and the move line after it.
on t
click_cell 2 6
wait_for "^ {25}C6 "
start=$(date +%s%N)
click_cell 2 7
on u
for _ in $(seq 1000); do
  screen | sed -n 4p | grep -q '(\.)' && break
  sleep 0.005
done
blink=$((($(date +%s%N) - start) / 1000000))
wait_for '73 +C7 '
echo "a move reached the partner's screen in $blink ms, its move line in $((($(date +%s%N) - start) / 1000000)) ms"
both_show '73 +C7 '

# The host may not move for X.
on t
click_cell 2 5
wait_for "the partner's turn"
on u
wait_for 'X: your turn'
play "1 3" "1 2"
both_show '74 +B2 '

# A take-back asked for on the host, refused, then accepted; the host makes no
# move while it waits for the answer.
on t
keys C-Left
wait_for 'asked the partner to take back'
click_cell 3 3
wait_for "waiting for the partner's answer"
on u
wait_for 'partner asks to take back: y/n'
keys n
on t
wait_for 'partner refused the take-back'
keys C-Left
on u
wait_for 'partner asks to take back: y/n'
keys y
both_show '73 +C7 '
play "1 3" "1 2"
both_show '74 +B2 '

# The joiner saves; the host hears of it.
on u
keys F2
wait_for 'Enter the pathname where to save the game'
run "$work/shared.sav"
wait_for 'Enter a comment line for the game'
run "mid-game"
on t
wait_for 'partner saved the game'
[ -s "$work/shared.sav" ] || fail "the joiner's save wrote nothing"

# The joiner's process dies; the host waits again and the joiner comes back with
# the same code from the saved game.
joiner=$(pgrep -x tulka -s "$(tm display -p -t u: '#{pane_pid}')")
kill -KILL "$joiner"
on t
wait_for 'partner lost: waiting'
wait_for "Code $code, waiting"
on u
wait_for '^exit='
run "stty sane; clear; $tulka --join 127.0.0.1:$port $code $work/shared.sav; echo exit=\$?"
wait_for ' X: you$'
on t
wait_for 'O: your turn'

# The last moves to the end of the game, each typed on its side and seen on the other.
number=75
for entry in t:D3-B1 u:D3 t:C1 u:E2 t:D1 u:F2 t:E1 u:B5 t:B6 u:A3-A1 t:C2-A2 u:C2 t:A3 u:C5-A4 t:C5 u:A5; do
  side=${entry%%:*} move=${entry#*:}
  on "$side"
  if [ "${move#*-}" != "$move" ]; then
    play "$(cell_of "${move%-*}")" "$(cell_of "${move#*-}")"
    both_show "$number ${move} "
  else
    piece=o
    [ "$side" = u ] && piece=x
    to=$(cell_of "$move")
    # shellcheck disable=SC2086  # the cell is two words
    from=$(neighbour_with $piece $to) || fail "no $piece next to $move"
    play "$from" "$to"
    both_show "$number +$move "
  fi
  number=$((number + 1))
done
both_show 'X 34 to O 27'

# Esc on the host ends the game on both sides; both keep it.
on t
keys Escape
wait_for '^exit=0'
on u
wait_for '^The shared game ended: partner left\.'
wait_for 'The game is kept'
wait_for '^exit=0'
ls "$work"/joiner-state/tulka/*.sav >/dev/null 2>&1 || fail "the joiner kept no game"

# IPv6 on loopback, where the machine has it.
if ip -6 addr show lo 2>/dev/null | grep -q '::1'; then
  on t
  run "clear; $tulka --host [::1]:$port; echo exit=\$?"
  wait_for 'Code [0-9A-Z]{4}-[0-9A-Z]{4}, waiting'
  wait_for "^The partner joins with: tulka --join \[::1\]:$port "
  code=$(screen | grep -o 'tulka --join .*' | awk '{print $4}')
  on u
  run "clear; $tulka --join [::1]:$port $code; echo exit=\$?"
  wait_for 'X: you'
  keys Escape
  on t
  wait_for '^The shared game ended: partner left\.'
fi
exit 0
