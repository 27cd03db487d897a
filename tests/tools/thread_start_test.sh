#!/usr/bin/env bash
# A think on four threads under a memory limit that leaves no room for the helpers'
# stacks ends normally with the move and score of one thread.
# Usage: thread_start_test.sh TULKA_ENGINE FIXTURES_DIR
set -uo pipefail
engine=$1 position=$2/middle.sav

# Prints the move and score of a think at the level on the threads under the limit (KB).
think_under() {
  (ulimit -v "$3" 2>/dev/null || exit 99; "$engine" think "$1" --fast --threads "$2" --hash 1 "$position") 2>/dev/null |
    awk '{ print $2, $4 }'
}

# The least limit, to within a megabyte, at which one thread thinks at all.
low=1024 high=262144
if [ -z "$(think_under 1 1 "$high")" ]; then
  echo "SKIP: the memory limit cannot be set here, or the engine needs more (a sanitizer build)"
  exit 77
fi
while ((high - low > 1024)); do
  middle=$(((low + high) / 2))
  if [ -n "$(think_under 1 1 "$middle")" ]; then high=$middle; else low=$middle; fi
done
# Two megabytes above it: far less than a helper's stack.
limit=$((high + 2048))
want=$(think_under 6 1 "$limit")
got=$(think_under 6 4 "$limit")
echo "limit $limit KB: one thread: $want; four threads: $got"
[ -n "$want" ] && [ "$got" = "$want" ]
