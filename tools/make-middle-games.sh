#!/usr/bin/env bash
# Writes the middle-game set that tools/time-middle-games.sh times: COUNT games of the
# engine's self-play, their targets spread from 20 to 50 pieces with at least five on
# either side, saved as NN.sav in the directory. Further arguments go to the engine
# (--seed N, --level LEVEL, --level-spread N, --random-plies N).
# Usage: tools/make-middle-games.sh ENGINE DIR [COUNT] [OPTION...]
set -euo pipefail
engine=$1 dir=$2 count=${3:-32}
shift $(($# < 3 ? $# : 3))
mkdir -p "$dir"
exec "$engine" selfplay "$dir" --count "$count" "$@"
