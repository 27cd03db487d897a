#!/usr/bin/env bash
# Plays each level against the level below it, with the game's search on THREADS threads
# and PARALLEL games at a time, and prints a table row per level: its result against the
# level below, the Elo-style difference with its 95 % interval, and its median and
# longest seconds a move. The whole output of each match goes to LOGDIR.
# Usage: tools/level-matches.sh ENGINE OPENINGS GAMES PARALLEL THREADS LOGDIR [LOW HIGH]
set -euo pipefail
engine=$1 openings=$2 games=$3 parallel=$4 threads=$5 logdir=$6 low=${7:-2} high=${8:-9}
mkdir -p "$logdir"
echo "| Level | Against level below: won, drawn, lost | Score | Elo difference (95 %) | Median s a move | Worst s a move |"
echo "|---|---|---|---|---|---|"
for ((level = low; level <= high; ++level)); do
  log="$logdir/level-$level.txt"
  "$engine" match "$level" --threads "$threads" $((level - 1)) --threads "$threads" \
    --openings "$openings" --games "$games" --parallel "$parallel" --list >"$log" 2>/dev/null
  awk -v level="$level" '
    $1 == "result" { won = $5; drawn = $7; lost = $9; score = $11; elo = $13; lo = $15; hi = $17 }
    $1 == "time" && $2 == "A" { median = $6; worst = $8 }
    END {
      printf "| %d | %d, %d, %d | %.1f %% | %+.0f (%+.0f to %+.0f) | %.3f | %.3f |\n",
             level, won, drawn, lost, 100 * score, elo, lo, hi, median, worst
    }' "$log"
done
