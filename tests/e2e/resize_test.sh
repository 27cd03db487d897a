# A window under 80x13 shows what size the game needs and that Esc quits, and
# takes no key but Esc; back at 80x25 the game is as it was; Esc in a small
# window takes the notice away and gives the shell the mouse back.
source "$(dirname "$0")/lib.sh" || exit 1

start_shell xterm-256color
start_game
fill_rows
before=$(screen)
before_cursor=$(cursor)
tm resize-window -t t -x 60 -y 12
wait_for '^ +Tulka needs 80x13,$'
wait_for '^ +this window is 60x12$'
wait_for '^ +Esc ends the game$'
keys Enter Down x Enter
tm resize-window -t t -x 70 -y 12  # drawn once the game has read the keys before it
wait_for '^ +this window is 70x12$'
tm resize-window -t t -x 80 -y 25
wait_for 'TULKA 1\.5'
wait_until "the screen before the resize" screen_is "$before"
pieces_coloured || fail "after the resize the pieces lost their colours"
[ "$(cursor)" = "$before_cursor" ] || fail "the cursor moved from $before_cursor"
tm resize-window -t t -x 70 -y 25
wait_for 'this window is 70x25'
tm resize-window -t t -x 80 -y 12
wait_for 'this window is 80x12'
keys Escape
expect_exit 0
screen | grep -Eq 'needs|this window|Esc ends' && fail "the size notice stayed after the game"
[ "$(mouse_flags)" = "000" ] || fail "the mouse mode was left on after the game ended in a small window"
echo "PASS"
