#!/usr/bin/env bash
# Writes the middle-game set: games of self-play, each stopped once it holds its share of
# 20 to 50 pieces with at least five on either side, saved as NN.sav in the directory.
# Each game mixes levels around its own and plays one evaluation variant for each side.
# Usage: tools/make-middle-games.sh ENGINE DIR [COUNT]
set -euo pipefail
engine=$1 dir=$2 count=${3:-32}
mkdir -p "$dir"
RANDOM=17
neighbours=(-11 -10 -1 11 10 1)
work=$(mktemp)
trap 'rm -f "$work"' EXIT

# Returns in square the board index of the name in $1 (A1 is 22).
square_of() { square=$((21 + 10 * ($(printf '%d' "'${1:0:1}") - 65) + ${1:1:1})); }

# Writes the moves so far to $work in the saved game format, with the comment in $1.
write_game() {
  { printf '; %s\r\n\r\n' "$1"
    local i
    for ((i = 0; i < ${#entries[@]}; ++i)); do
      printf '%5d %s' $((i + 1)) "${entries[i]}"
      if ((i % 2)); then printf '\r\n'; fi
    done
    if ((${#entries[@]} % 2)); then printf '\r\n'; fi
  } >"$work"
}

made=0
while ((made < count)); do
  target=$((20 + made * 30 / (count - 1)))
  base=$((2 + made % 4))
  variant=($((RANDOM % 2)) $((RANDOM % 2)))
  # board[square]: 0 empty, 1 O, 2 X; the start pieces on alternate corners.
  board=()
  for sq in 22 70 106; do board[sq]=1; done
  for sq in 26 62 110; do board[sq]=2; done
  pieces=(3 3) side=0 entries=() done=0
  while ((done == 0)); do
    write_game "self-play"
    level=$((base + RANDOM % 3))
    move=$("$engine" think "$level" --fast --threads 1 --variant "${variant[side]}" "$work" | awk '{print $2}')
    if [ "$move" = "--" ]; then
      entries+=("     --")
    elif [ -z "$move" ]; then
      break
    else
      if [ "${move#*-}" = "$move" ]; then
        entries+=("   $move"); square_of "$move"; to=$square
        pieces[side]=$((pieces[side] + 1))
      else
        entries+=("$move"); square_of "${move%-*}"; board[square]=0
        square_of "${move#*-}"; to=$square
      fi
      board[to]=$((side + 1))
      for n in "${neighbours[@]}"; do
        if [ "${board[to + n]:-0}" = $((2 - side)) ]; then
          board[to + n]=$((side + 1))
          pieces[side]=$((pieces[side] + 1)) pieces[side ^ 1]=$((pieces[side ^ 1] - 1))
        fi
      done
    fi
    side=$((side ^ 1))
    total=$((pieces[0] + pieces[1]))
    # Past the target by more than two grows, or at two passes in a row, the game is dropped.
    if ((total > target + 2)) || [ "${entries[*]: -2}" = "     --      --" ]; then break; fi
    ((total >= target && pieces[0] >= 5 && pieces[1] >= 5)) && done=1
  done
  ((done)) || continue
  made=$((made + 1))
  name=$(printf '%s/%02d.sav' "$dir" "$made")
  sides=(O X)
  write_game "self-play: levels $base to $((base + 2)), variants ${variant[0]}/${variant[1]}, $total pieces, ${sides[side]} to move"
  cp "$work" "$name"
  echo "$name: ${#entries[@]} moves, pieces O ${pieces[0]} X ${pieces[1]}, ${sides[side]} to move"
done
