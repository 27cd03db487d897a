#!/usr/bin/env bash
# Plays random games with tulka-engine and compares, at every iteration, the game's
# search with the reference search on positions along them.
# Usage: tools/differential.sh ENGINE GAMES MAXLEVEL [THREADS]
set -euo pipefail
engine=$1 games=$2 maxlevel=$3 threads=${4:-2}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
positions=0 differ=0
for ((game = 1; game <= games; ++game)); do
  # A random game: each move is the chosen move of a level-1 or level-2 think of a random variant.
  printf '; random game %d\n\n' "$game" >"$dir/g.sav"
  moves=$(( (game * 7919) % 60 ))
  number=1
  for ((m = 0; m < moves; ++m)); do
    move=$("$engine" think $(( 1 + RANDOM % 2 )) --variant $(( RANDOM % 2 )) "$dir/g.sav" | awk '{print $2}')
    [ "$move" = "" ] && break
    if [ "${move#*-}" = "$move" ]; then entry="   $move"; else entry=$move; fi
    if (( number % 2 )); then printf '%5d %s' "$number" "$entry"; else printf '%5d %s\n' "$number" "$entry"; fi >>"$dir/g.sav"
    number=$((number + 1))
  done
  level=$(( 1 + game % maxlevel ))
  variant=$(( game % 2 ))
  "$engine" think "$level" --variant "$variant" --iterations "$dir/g.sav" | grep '^iteration' | cut -d' ' -f1-6 >"$dir/want"
  "$engine" think "$level" --variant "$variant" --iterations --fast --threads "$threads" "$dir/g.sav" |
    grep '^iteration' | cut -d' ' -f1-6 >"$dir/got"
  positions=$((positions + 1))
  if ! cmp -s "$dir/want" "$dir/got"; then
    differ=$((differ + 1))
    echo "game $game level $level variant $variant differs:"; diff "$dir/want" "$dir/got" || true
    cp "$dir/g.sav" "differ-$game.sav"
  fi
done
echo "positions $positions differ $differ"
[ "$differ" -eq 0 ]
