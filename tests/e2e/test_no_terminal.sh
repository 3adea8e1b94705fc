# Without a terminal the program says so on one line and fails; --help and
# --version answer on standard output.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"

status=0
"$LEXIGRID_BIN" </dev/null >out 2>err || status=$?
[ "$status" = 1 ] || fail "exit status $status without a terminal"
[ "$(wc -l <err)" = 1 ] || fail "standard error is not one line: $(cat err)"
[ ! -s out ] || fail "standard output is not empty: $(cat out)"

# A parameter that is no command names a puzzle to open, which fails here.
status=0
"$LEXIGRID_BIN" puzzle.xwd </dev/null >out 2>err || status=$?
[ "$status" = 1 ] || fail "exit status $status with a parameter"

for option in --help --version; do
  status=0
  "$LEXIGRID_BIN" "$option" </dev/null >out 2>err || status=$?
  [ "$status" = 0 ] || fail "$option: exit status $status"
  [ -s out ] || fail "$option prints nothing"
  [ ! -s err ] || fail "$option writes to standard error: $(cat err)"
done
grep -q "V3.0b" out || fail "--version does not name the version: $(cat out)"
"$LEXIGRID_BIN" --help </dev/null | grep -q "Usage: lexigrid" || fail "--help shows no usage"
