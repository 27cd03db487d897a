#!/usr/bin/env bash
# Times level 9 of the game's search on each position of the middle-game set: RUNS passes
# over the whole set (so that a change in the machine's load spreads over all positions),
# then a table of the minimum and median `ms` per position and, over the set, the median,
# 90th percentile and maximum, and how many positions took over 1 s and over 2 s.
# Usage: tools/time-middle-games.sh ENGINE THREADS [RUNS] [CORES] [LEVEL]
#   CORES: a taskset core list such as 10-11; LEVEL: 9 unless given.
#   SET_DIR=tools/bench_games times the four positions of the search's speed figures instead.
set -euo pipefail
engine=$1 threads=$2 runs=${3:-3} cores=${4:-} level=${5:-9}
set_dir=${SET_DIR:-$(dirname "$0")/middle_games}
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")
out=$(mktemp)
trap 'rm -f "$out"' EXIT

for ((run = 1; run <= runs; ++run)); do
  for file in "$set_dir"/*.sav; do
    line=$("${pin[@]}" "$engine" think "$level" --fast --threads "$threads" "$file")
    pieces=$(head -1 "$file" | grep -o '[0-9]* pieces' | cut -d' ' -f1 || true)
    echo "$(basename "$file" .sav) ${pieces:-0} $line" >>"$out"
  done
done

# Fields: name pieces "move" M "score" S "nodes" N "ms" T "nps" R.
sort -k1,1 "$out" | awk -v runs="$runs" -v threads="$threads" -v level="$level" '
  function sort(values, n,   i, j, v) {
    for (i = 2; i <= n; ++i) { v = values[i]; for (j = i - 1; j >= 1 && values[j] > v; --j) values[j + 1] = values[j]; values[j + 1] = v }
  }
  function percentile(values, n, p,   k) { k = int(p * n + 0.999999); return values[k < 1 ? 1 : k] }
  function median(values, n) { return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2 }
  function summary(title, values, n,   i, sorted, over1, over2) {
    for (i = 1; i <= n; ++i) { sorted[i] = values[i]; over1 += (values[i] > 1000); over2 += (values[i] > 2000) }
    sort(sorted, n)
    printf "%-12s median %6.0f  p90 %6d  max %6d  over 1 s %2d  over 2 s %2d  (of %d)\n",
           title, median(sorted, n), percentile(sorted, n, 0.9), sorted[n], over1, over2, n
  }
  {
    if ($1 != name) flush()
    name = $1; pieces = $2; move = $4; score = $6; nodes = $8; ms[++count] = $10
    if (count > 1 && (move != firstMove || score != firstScore)) differ = differ " " name
    if (count == 1) { firstMove = move; firstScore = score }
  }
  function flush() {
    if (count == 0) return
    ++positions
    sort(ms, count)
    minimum[positions] = ms[1]; middle[positions] = median(ms, count)
    printf "%-4s %6s %5d %-6s %4s %11d %7d %7.0f\n", name, pieces, (pieces > 30 ? 1 : 0), firstMove, firstScore,
           nodes, minimum[positions], middle[positions]
    count = 0
  }
  BEGIN {
    printf "level %d, %d thread(s), %d run(s)\n", level, threads, runs
    printf "%-4s %6s %5s %-6s %4s %11s %7s %7s\n", "pos", "pieces", "phase", "move", "score", "nodes",
           "min ms", "med ms"
  }
  END {
    flush()
    summary("min ms:", minimum, positions)
    summary("median ms:", middle, positions)
    if (differ != "") { print "runs differ in move or score:" differ; exit 1 }
  }'
