#!/usr/bin/env bash
# The real terminal's one wait wakes for a deadline, a watched pipe and a key, each in turn.
# Usage: wait_test.sh WAIT_SAMPLE
source "$(dirname "$0")/../e2e/lib.sh" "$1" || exit 1

start_shell xterm-256color
run "$tulka; echo sample=\$?"
wait_for 'waiting for a key'
keys k
wait_for 'sample=0'
screen | grep -q "^wait=timer descriptor key k$" || fail "the waits woke for other things: $(screen | grep wait=)"
