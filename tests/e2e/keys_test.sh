# Keys on many kinds of terminal: for each TERM the game runs under, the byte
# sequences that terminal sends must reach the game as the keys they are.
source "$(dirname "$0")/lib.sh" || exit 1

declare -A sent
# Fills sent[KEY] with the sequences (printf %b form) a terminal type sends.
load_sequences() {
  sent=([Ins]='\e[2~' [Del]='\e[3~' [PgUp]='\e[5~' [PgDn]='\e[6~' [KP7]='\eOw' [KP9]='\eOy'
    [KP1]='\eOq' [KP3]='\eOs' [F5]='\e[15~' [F6]='\e[17~' [F7]='\e[18~' [F8]='\e[19~' [Esc]='\e'
    [Enter]='\r' [HomeCSI]='\e[H' [EndCSI]='\e[F' [Space]=' ' [CtrlA]='\x01' [CtrlO]='\x0f'
    [CtrlQ]='\x11' [CtrlS]='\x13' [CtrlV]='\x16' [CtrlZ]='\x1a' [KP4]='\eOt' [KP6]='\eOv'
    [AltA]='\ea' [Alt1]='\e1' [AltEnter]='\e\r' [F12]='\e[24~' [ShiftTab]='\e[Z'
    [ShiftUp]='\e[1;2A' [ShiftLeft]='\e[1;2D' [CtrlUp]='\e[1;5A' [CtrlDown]='\e[1;5B'
    [CtrlHome]='\e[1;5H' [CtrlEnd]='\e[1;5F')
  case $1 in
    xterm*) sent+=([F2]='\eOQ' [F3]='\eOR' [Home]='\eOH' [End]='\eOF' [Up]='\eOA' [Down]='\eOB'
        [Left]='\eOD' [Right]='\eOC' [CtrlLeft]='\e[1;5D' [CtrlRight]='\e[1;5C'
        [CtrlPgUp]='\e[5;5~' [CtrlPgDn]='\e[6;5~') ;;
    tmux* | screen*) sent+=([F2]='\eOQ' [F3]='\eOR' [Home]='\e[1~' [End]='\e[4~' [Up]='\eOA'
        [Down]='\eOB' [Left]='\eOD' [Right]='\eOC' [CtrlLeft]='\e[1;5D' [CtrlRight]='\e[1;5C'
        [CtrlPgUp]='\e[5;5~' [CtrlPgDn]='\e[6;5~' [KP2]='\eOr' [KP5]='\eOu' [KP8]='\eOx'
        [KP0]='\eOp' [KPDot]='\eOn' [KPEnter]='\eOM' [KPDiv]='\eOo' [KPMul]='\eOj'
        [KPMinus]='\eOm' [KPPlus]='\eOk') ;;
    linux) sent+=([F2]='\e[[B' [F3]='\e[[C' [Home]='\e[1~' [End]='\e[4~' [Up]='\e[A' [Down]='\e[B'
        [Left]='\e[D' [Right]='\e[C' [F5]='\e[[E') ;;
    rxvt) sent+=([F2]='\e[12~' [F3]='\e[13~' [Home]='\e[7~' [End]='\e[8~' [Up]='\e[A' [Down]='\e[B'
        [Left]='\e[D' [Right]='\e[C' [CtrlLeft]='\eOd' [CtrlRight]='\eOc' [CtrlPgUp]='\e[5^'
        [CtrlPgDn]='\e[6^') ;;
  esac
}

# Sends a key's bytes; a Split key sends them 50 ms apart, as a slow link may,
# well inside the time the game waits for the rest of an Esc sequence.
press() {
  if [ "${1#Split}" = "$1" ]; then
    keys -H $(printf '%b' "${sent[$1]}" | od -An -tx1)
  else
    keys_spaced 50 $(printf '%b' "${sent[${1#Split}]}" | od -An -tx1)
  fi
}

# Waits for the bell that a rejected key rings.
expect_beep() {
  local i
  for ((i = 0; i < 50; i++)); do
    [ "$(bells)" -gt "$1" ] && return 0
    sleep 0.1
  done
  fail "$term: $key did not beep"
}

# Suspends the game with Ctrl-Z and brings it back with fg.
suspend_and_resume() {
  wait_for 'Stopped'
  run "fg"
  wait_for 'TULKA 1\.5'
}

# Prints what a check looks at: the cursor's square name on the selection line,
# the glyph of E5, the prompt on row 12, the move number, or whether the
# computer's analysis line shows on row 12.
look() {
  case $1 in
    square) screen | sed -n 11p | cut -c 29-30 ;;
    e5) screen | sed -n 6p | cut -c 10 ;;
    prompt) screen | sed -n 12p ;;
    move) screen | sed -n 10p | cut -c 22-24 | tr -d ' ' ;;
    analysis) screen | sed -n 12p | grep -Eq '^[0-9A-F]{4} +[A-I][1-9][0-9A-F]{4}' && echo shown ;;
  esac
}

expect() {
  local i
  for ((i = 0; i < 50; i++)); do
    [ "$(look "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$term: after $key the $1 is '$(look "$1")', not '$2'"
}

# The terminal types come after the two program paths; without them, every type.
terms=("${@:3}")
[ ${#terms[@]} -gt 0 ] || terms=(xterm xterm-256color tmux-256color screen screen-256color linux rxvt)
for term in "${terms[@]}"; do
  load_sequences "$term"
  start_shell "$term"
  count_bells
  start_game
  # A key, what it is checked by, and the value expected there afterwards. A key
  # checked by "-" must ring no bell, which is checked once a later key's check
  # proves that the game has read it.
  quiet_since= quiet_keys=
  while read -r key what value; do
    [ -n "${sent[${key#Split}]:-}" ] || continue  # a key this terminal does not have
    rung=$(bells)
    press "$key"
    case $what in
      -) quiet_since=${quiet_since:-$rung}; quiet_keys+=" $key"; continue ;;
      beep) expect_beep "$rung" ;;
      suspend) suspend_and_resume ;;
      closed) wait_prompt_closed ;;
      prompt) expect prompt "  Enter the pathname where to $value the game" ;;
      *) expect "$what" "$value" ;;
    esac
    if [ -n "$quiet_since" ]; then
      [ "$what" = beep ] || [ "$(bells)" = "$quiet_since" ] || fail "$term:$quiet_keys rang the bell"
      quiet_since= quiet_keys=
    fi
  done <<'STEPS'
Home square D4
PgDn square E5
Up square D5
Down square E5
PgUp square D5
End square E5
HomeCSI square D4
KP3 square E5
KP7 square D4
PgDn square E5
KP9 square D5
KP1 square E5
KP4 square E4
KP6 square E5
SplitRight square E6
SplitLeft square E5
AltA beep
Alt1 beep
AltEnter beep
F12 beep
ShiftTab beep
ShiftUp beep
ShiftLeft beep
CtrlUp beep
CtrlDown beep
CtrlHome beep
CtrlEnd beep
KP2 beep
KP5 beep
KP8 beep
KP0 beep
KPDot beep
KPEnter beep
KPDiv beep
KPMul beep
KPMinus beep
KPPlus beep
Home square D4
PgDn square E5
CtrlZ suspend
Home square D4
PgDn square E5
CtrlQ beep
CtrlV beep
CtrlS - -
CtrlO - -
EndCSI square F5
Up square E5
Left square E4
Right square E5
Ins e5 o
Del e5 .
F2 prompt save
Esc closed -
F3 prompt load
Esc closed -
Right square E6
Right square E7
Right square E8
Right square E9
Enter - -
Left square E8
Enter move 1
CtrlLeft move 0
CtrlRight move 1
CtrlPgUp move 0
CtrlPgDn move 1
F6 move 0
F7 move 1
F5 move 0
F8 move 1
CtrlA - -
Home square D7
Space analysis shown
STEPS
  press Esc
  expect_exit 0
done
echo "PASS"
