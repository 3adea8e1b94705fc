# lexigrid check as a program, without a terminal: its findings on standard
# error, nothing on standard output, the exit status, and the stored settings
# neither read into nor written.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"

# xwd_record KIND COLUMN ROW LENGTH WORD CLUE: one 96-byte record.
xwd_record() {
  printf '%s' "$1"
  printf "\\$(printf %03o "$2")\\$(printf %03o "$3")\\$(printf %03o "$4")\\$(printf %03o ${#5})"
  printf '%s' "$5"
  head -c $((23 - ${#5})) /dev/zero
  printf "\\$(printf %03o ${#6})"
  printf '%s' "$6"
  head -c $((63 - ${#6} + 4)) /dev/zero
}

# Settings that must come through untouched.
mkdir -p "$E2E_CONFIG/lexigrid"
head -c 227 /dev/urandom >"$E2E_CONFIG/lexigrid/lexigrid.dat"
cp "$E2E_CONFIG/lexigrid/lexigrid.dat" settings.before

xwd_record A 0 0 13 " " "EMPTY" >empty.xwd
{
  xwd_record A 0 0 13 " " "UNCLUED"
  xwd_record A 1 1 3 CAT ""
} >unclued.xwd
{
  xwd_record A 0 0 13 " " "CLASH"
  xwd_record A 1 1 3 CAT "Pet"
  xwd_record D 1 1 3 DOG "Pet"
} >clash.xwd
head -c 95 clash.xwd >short.xwd

asymmetric="warning: row 1, column 1: the black squares are neither laterally nor diagonally symmetric: this cell is white but its mirror image, row 1, column 13, is black, and so is its half-turn image, row 13, column 13"
cases=(
  "empty.xwd|0|"
  "unclued.xwd|0|warning: row 1, column 1: 1 across CAT has no clue
$asymmetric"
  "clash.xwd|1|error: row 1, column 1: 1 across CAT and 1 down DOG disagree on this cell (C against D)
$asymmetric"
  "short.xwd|2|error: not a Lexigrid puzzle: short.xwd: it holds no whole record of 96 bytes"
  "missing.xwd|2|error: cannot read missing.xwd: No such file or directory"
)
for case in "${cases[@]}"; do
  name=${case%%|*}
  expected_status=${case#*|}
  expected_status=${expected_status%%|*}
  expected_err=${case#*|*|}
  status=0
  "$LEXIGRID_BIN" check "$name" </dev/null >out 2>err || status=$?
  [ "$status" = "$expected_status" ] || fail "check $name: exit status $status, not $expected_status"
  [ "$(cat err)" = "$expected_err" ] || fail "check $name: standard error is
$(cat err)
not
$expected_err"
  [ ! -s out ] || fail "check $name: standard output is \"$(cat out)\""
done

# A usage error: the problem, then the usage line.
status=0
"$LEXIGRID_BIN" check </dev/null >out 2>err || status=$?
[ "$status" = 2 ] || fail "check without a file: exit status $status"
[ "$(cat err)" = "error: no puzzle file named
Usage: lexigrid check PUZZLE.XWD" ] || fail "check without a file: standard error is \"$(cat err)\""

cmp -s settings.before "$E2E_CONFIG/lexigrid/lexigrid.dat" || fail "the settings changed"
[ "$(ls -A "$E2E_CONFIG/lexigrid")" = lexigrid.dat ] || fail "the settings folder holds $(ls -A "$E2E_CONFIG/lexigrid")"
