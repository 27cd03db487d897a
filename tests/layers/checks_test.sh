#!/usr/bin/env bash
# The seam checks fail on each way a layer can escape and pass on what a layer may do:
# scratch files in an empty tree for the include check, a scratch object beside the
# built engine library for the symbol check.
# Usage: checks_test.sh ENGINE_LIBRARY CXX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
engine=$1 compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Runs a check and compares its verdict with the expected one (pass or fail).
expect() {
  local verdict=$1 name=$2; shift 2
  local got=pass
  "$@" >"$work/output" 2>&1 || got=fail
  if [ "$got" != "$verdict" ]; then
    echo "FAILED: $name: expected $verdict, got $got"
    sed 's/^/    /' "$work/output"
    failures=$((failures + 1))
  fi
}

# file | its text ('\r' and '\n' as escapes) | layer and its arguments | verdict
include_cases=(
  "engine/scratch.cpp|#include \"engine/../display/display.h\"\n|engine --standard-only|fail"
  "engine/sub/scratch.hpp|#include \"display/display.h\"\n|engine --standard-only|fail"
  "engine/scratch.inl|#include <curses.h>\n|engine --standard-only|fail"
  "engine/scratch.cc|  #  include SCRATCH_HEADER\n|engine --standard-only|fail"
  "engine/scratch.h|#include \"board.h\"\n|engine --standard-only|fail"
  "engine/scratch.h|#include \"engine/board.h\"  // the geometry\r\n#include <vector> /* cells */\r\n|engine --standard-only|pass"
  "display/scratch.cpp|#include \"game/game.h\"\n|display engine console|fail"
  "display/scratch.cpp|#include <game/game.h>\n|display engine console|fail"
  "ai/scratch.cpp|#include \"../display/display.h\"\n|ai engine console display|fail"
  "ai/scratch.cpp|#include \"display/display.h\"\n#include <unistd.h>\n|ai engine console display|pass"
  "display/scratch.cpp|#include \"game/settings.h\"\n|display engine console|fail"
  "savegame/scratch.cpp|#include \"editor/editor.h\"\n|savegame engine console display|fail"
  "editor/scratch.cpp|#include <savegame/save_state.h>\n|editor engine console display|fail"
  "game/scratch.cpp|#include \"editor/editor.h\"\n#include \"savegame/save_state.h\"\n|game engine console display ai savegame editor|pass"
)
for entry in "${include_cases[@]}"; do
  IFS='|' read -r file text arguments verdict <<<"$entry"
  rm -rf "$work/tree"
  mkdir -p "$work/tree/$(dirname "$file")"
  printf "$text" >"$work/tree/$file"
  # shellcheck disable=SC2086
  expect "$verdict" "$file: $text" bash "$here/check-includes" "$work/tree" $arguments
done

# Two sources of one folder that include each other's header, and two headers.
rm -rf "$work/tree" && mkdir -p "$work/tree/display"
printf '#include "display/b.h"\n' >"$work/tree/display/a.cpp"
printf '#include "display/a.h"\n' >"$work/tree/display/b.cpp"
touch "$work/tree/display/a.h" "$work/tree/display/b.h"
expect fail "sources that include each other" bash "$here/check-includes" "$work/tree" display
printf '#include "display/a.h"\n' >"$work/tree/display/b.cpp"
rm "$work/tree/display/a.cpp"
printf '#include "display/b.h"\n' >"$work/tree/display/a.h"
printf '#include "display/a.h"\n' >"$work/tree/display/b.h"
expect fail "headers that include each other" bash "$here/check-includes" "$work/tree" display

# Two scratch consoles: both define the console operation, one a helper of its own.
printf 'namespace tulka { void putChar(char) {} }\n' >"$work/console_a.cpp"
printf 'namespace tulka { void putChar(char) {} namespace memory_console { void reset() {} } }\n' >"$work/console_b.cpp"
for console in console_a console_b; do "$compiler" -c -o "$work/$console.o" "$work/$console.cpp"; done
consoles=(--console "$work/console_a.o" --console "$work/console_b.o")

# The scratch sources: a call of a display function, of the terminal library, of the C
# library, of a console operation and of one console's own helper.
display_call='namespace tulka { void drawScreen(); } void scratch() { tulka::drawScreen(); }'
curses_call='extern "C" int initscr(); int scratch() { return initscr(); }'
c_call='#include <cstdio>\nvoid scratch() { std::puts(""); }'
console_call='namespace tulka { void putChar(char); } void scratch() { tulka::putChar(0); }'
helper_call='namespace tulka::memory_console { void reset(); } void scratch() { tulka::memory_console::reset(); }'

# what uses it | its source | how it is checked (runtime, engine, consoles) | verdict
symbol_cases=(
  "the engine|$display_call|runtime engine|fail"
  "the engine|$curses_call|runtime engine|fail"
  "the engine|$c_call|runtime engine|pass"
  "the terminal|$curses_call||pass"
  "the terminal|$display_call||fail"
  "the display|$console_call|runtime consoles|pass"
  "the display|$helper_call|runtime consoles|fail"
)
for entry in "${symbol_cases[@]}"; do
  IFS='|' read -r name source how verdict <<<"$entry"
  printf "$source\n" >"$work/scratch.cpp"
  "$compiler" -c -o "$work/scratch.o" "$work/scratch.cpp"
  arguments=(--compiler "$compiler" "$work/scratch.o")
  [[ $how == *runtime* ]] && arguments+=(--runtime-only)
  [[ $how == *engine* ]] && arguments+=("$engine" --seam 'tulka::redrawCell(')
  [[ $how == *consoles* ]] && arguments+=("${consoles[@]}")
  expect "$verdict" "$name with $source" bash "$here/check-symbols" "${arguments[@]}"
done
expect fail "the engine without its seam" bash "$here/check-symbols" --runtime-only --compiler "$compiler" "$engine"

[ $failures -eq 0 ] || { echo "$failures check cases failed"; exit 1; }
