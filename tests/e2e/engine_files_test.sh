# tulka-engine refuses what the game refuses to load, at once and with the
# reason: "tulka-engine: NAME: reason" on stderr and exit status 1, with the
# name's control characters shown escaped; a table it cannot allocate is
# refused the same way.
engine=$(realpath "$2")
fixtures=$(dirname "$0")/../fixtures
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkfifo "$work/fifo"
exec 3<>"$work/fifo"  # a writer that stays open
truncate -s 1048577 "$work/huge.sav"

# Each name as the message shows it; the escapes in it stand for the bytes of the name.
while read -r shown reason; do
  shown=${shown//WORK/$work}
  name=$(printf '%b' "$shown")
  out=$(timeout 10 "$engine" perft 1 "$name" 2>&1)
  status=$?
  [ "$status" = 1 ] || fail "$shown: exit status $status"
  [ "$out" = "tulka-engine: $shown: $reason" ] || fail "$shown: printed '$out'"
done <<'CASES'
WORK not a regular file
WORK/fifo not a regular file
/dev/zero not a regular file
/dev/urandom not a regular file
WORK/missing.sav No such file or directory
WORK/huge.sav too large for a saved game (over 1 MiB)
/proc/self/mem Input/output error
WORK/no\e]2;X\x07\e[2J\nsuch\x7f No such file or directory
CASES

# The address space is capped so that the table cannot be had on any machine;
# a sanitizer build, which cannot run so capped, has its allocator capped instead.
cap='ulimit -v 4194304;'
ldd "$engine" | grep -q libasan && cap=
out=$(ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=4096 \
  bash -c "$cap exec \"\$0\" think 1 --fast --hash 65536" "$engine" 2>&1)
status=$?
out=$(grep -Ev '^==[0-9]+==' <<<"$out")  # the sanitizer's own warning
[ "$status" = 1 ] || fail "a huge table: exit status $status"
[ "$out" = "tulka-engine: cannot allocate 65536 MiB for the table" ] || fail "a huge table: printed '$out'"

[ "$("$engine" perft 1 "$fixtures/start.sav")" = "depth 1 nodes 24" ] || fail "the start fixture no longer loads"
echo "PASS"
