# tulka-engine refuses what the game refuses to load, at once and with the
# reason: "tulka-engine: NAME: reason" on stderr and exit status 1.
engine=$(realpath "$2")
fixtures=$(dirname "$0")/../fixtures
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkfifo "$work/fifo"
exec 3<>"$work/fifo"  # a writer that stays open
truncate -s 1048577 "$work/huge.sav"

while read -r name reason; do
  name=${name//WORK/$work}
  out=$(timeout 10 "$engine" perft 1 "$name" 2>&1)
  status=$?
  [ "$status" = 1 ] || fail "$name: exit status $status"
  [ "$out" = "tulka-engine: $name: $reason" ] || fail "$name: printed '$out'"
done <<'CASES'
WORK not a regular file
WORK/fifo not a regular file
/dev/zero not a regular file
/dev/urandom not a regular file
WORK/missing.sav No such file or directory
WORK/huge.sav larger than any saved game (1 MiB)
CASES

[ "$("$engine" perft 1 "$fixtures/start.sav")" = "depth 1 nodes 24" ] || fail "the start fixture no longer loads"
echo "PASS"
