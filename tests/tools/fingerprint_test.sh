# The node totals of tulka-engine bench and bench --fast are the ones kept in
# tools/search-fingerprint: each kept line begins a line of the program's output.
# Arguments: the path of tulka-engine and of the fingerprint file.
set -uo pipefail
engine=$1
kept=$2

output=$({ "$engine" bench && "$engine" bench --fast; } 2>&1) || {
  echo "FAIL: tulka-engine bench failed:"
  echo "$output"
  exit 1
}
status=0
while IFS= read -r line; do
  case $line in '' | '#'*) continue ;; esac
  if ! grep -qxF -e "$line" <(sed 's/ ms .*//' <<<"$output"); then
    echo "FAIL: tulka-engine printed no line '$line'; its totals are:"
    grep -E '^bench( --fast)?: ' <<<"$output" | grep nodes
    status=1
  fi
done <"$kept"
[ "$status" = 0 ] && echo "PASS"
exit "$status"
