# The command line as a user meets it, without a terminal: every command's
# mistakes are usage errors (status 2, the problem, then that command's usage
# line, nothing on standard output and no file made); every command's help,
# asked either way round; a puzzle exported to .puz and to ipuz and imported
# back is the same puzzle, accents included; import keeps an existing file
# unless told to replace it, writes "-" to standard output and refuses a
# damaged file; and none of it touches the stored settings.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"

mkdir -p "$E2E_CONFIG/lexigrid"
head -c 227 /dev/urandom >"$E2E_CONFIG/lexigrid/lexigrid.dat"
cp "$E2E_CONFIG/lexigrid/lexigrid.dat" "$E2E_ROOT/settings"

# A 13 x 13 puzzle whose every run of cells is a word: CAT and WYE across, COW
# and TOE down; e acute (0x82 in code page 437) in the title and a clue.
python3 - CAFE.XWD <<'PY'
import sys

from xwd_records import record

with open(sys.argv[1], "wb") as f:
    f.write(record("A", 0, 0, 13, b" ", b"Caf\x82 Corner"))
    f.write(record("A", 1, 1, 3, b"CAT", b"Caf\x82 mouser"))
    f.write(record("A", 1, 3, 3, b"WYE", b"Letter before Z"))
    f.write(record("D", 1, 1, 3, b"COW", b"Milk giver"))
    f.write(record("D", 3, 1, 3, b"TOE", b"Foot digit"))
PY

# records FILE: the records of a puzzle file, one a line, without the links
# (bytes 92 to 95 of each), which only say where a record stood in memory.
records() { python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
for at in range(0, len(data) - 95, 96):
    r = data[at:at + 96]
    print(chr(r[0]), r[1], r[2], r[3], r[5:5 + r[4]], r[29:29 + r[28]])' "$1"; }

# run ARGUMENTS...: the program with these, its status in STATUS, its streams in
# out and err.
run() {
  STATUS=0
  "$LEXIGRID_BIN" "$@" </dev/null >out 2>err || STATUS=$?
}

# Usage errors: ARGUMENTS|USAGE LINE'S START.
usage_errors=(
  "frobnicate|Usage: lexigrid ["
  "--frob|Usage: lexigrid ["
  "--version extra|Usage: lexigrid ["
  "--help frobnicate|Usage: lexigrid ["
  "CAFE.XWD extra.xwd|Usage: lexigrid ["
  "check|Usage: lexigrid check "
  "check CAFE.XWD extra.xwd|Usage: lexigrid check "
  "export CAFE.XWD|Usage: lexigrid export "
  "export CAFE.XWD new.txt|Usage: lexigrid export "
  "export --format doc CAFE.XWD new.doc|Usage: lexigrid export "
  "export --author|Usage: lexigrid export "
  "import|Usage: lexigrid import "
  "import --bogus new.puz new.xwd|Usage: lexigrid import "
  "print|Usage: lexigrid print "
  "print CAFE.XWD --output everything -o new.prn|Usage: lexigrid print "
  "print CAFE.XWD --printer daisywheel -o new.prn|Usage: lexigrid print "
  "pdf CAFE.XWD|Usage: lexigrid pdf "
  "pdf CAFE.XWD new.pdf --paper a5|Usage: lexigrid pdf "
)
for case in "${usage_errors[@]}"; do
  read -ra arguments <<<"${case%%|*}"
  run "${arguments[@]}"
  [ "$STATUS" = 2 ] || fail "lexigrid ${case%%|*}: exit status $STATUS: $(cat err)"
  [ "$(wc -l <err)" = 2 ] || fail "lexigrid ${case%%|*}: not two lines: $(cat err)"
  [[ "$(head -n 1 err)" == "error: "?* ]] || fail "lexigrid ${case%%|*}: $(head -n 1 err)"
  [[ "$(tail -n 1 err)" == "${case#*|}"* ]] || fail "lexigrid ${case%%|*}: the usage line is $(tail -n 1 err)"
  [ ! -s out ] || fail "lexigrid ${case%%|*} wrote to standard output"
  [ -z "$(ls -d new.* 2>/dev/null)" ] || fail "lexigrid ${case%%|*} made $(ls -d new.*)"
done

# Help: the general text names every command; each command's text, asked for
# before or after its name, starts with its usage line.
run --help
[ "$STATUS" = 0 ] || fail "--help: exit status $STATUS"
mv out "$E2E_ROOT/general-help"
for command in check export import print pdf; do
  grep -qE "^  $command +[a-z]" "$E2E_ROOT/general-help" || fail "--help does not list $command"
  run "$command" --help
  [ "$STATUS" = 0 ] && [ ! -s err ] || fail "$command --help: status $STATUS: $(cat err)"
  [[ "$(head -n 1 out)" == "Usage: lexigrid $command "* ]] || fail "$command --help begins: $(head -n 1 out)"
  mv out "$E2E_ROOT/help"
  run --help "$command"
  cmp -s out "$E2E_ROOT/help" || fail "--help $command differs from $command --help"
done
run --version
[ "$STATUS" = 0 ] && grep -q "V3.0b" out || fail "--version: status $STATUS: $(cat out)"

# Export and import back, through either format.
for format in puz ipuz; do
  run export CAFE.XWD "cafe.$format"
  [ "$STATUS" = 0 ] || fail "export to $format: status $STATUS: $(cat err)"
  run import "cafe.$format" "from-$format.xwd"
  [ "$STATUS" = 0 ] && [ ! -s err ] && [ ! -s out ] || fail "import of $format: status $STATUS: $(cat err)"
  [ "$(records "from-$format.xwd")" = "$(records CAFE.XWD)" ] ||
    fail "the puzzle through $format differs:
$(diff <(records CAFE.XWD) <(records "from-$format.xwd"))"
done

# An existing file is kept without --force and replaced with it; "-" is
# standard output.
printf 'older' >kept.xwd
run import cafe.puz kept.xwd
[ "$STATUS" = 1 ] || fail "import over a file: status $STATUS"
[ "$(cat err)" = "error: kept.xwd exists; give --force to replace it" ] || fail "import over a file: $(cat err)"
[ "$(cat kept.xwd)" = older ] || fail "import without --force replaced kept.xwd"
run import --force cafe.puz kept.xwd
[ "$STATUS" = 0 ] && cmp -s kept.xwd from-puz.xwd || fail "import --force: status $STATUS: $(cat err)"
run import cafe.ipuz -
[ "$STATUS" = 0 ] && cmp -s out from-ipuz.xwd || fail "import to standard output: status $STATUS: $(cat err)"

# Damaged files: cut short, and not JSON at all.  One line, status 1, no file.
head -c 100 cafe.puz >short.puz
printf '{"kind": ' >broken.ipuz
for damaged in short.puz broken.ipuz; do
  run import "$damaged" new.xwd
  [ "$STATUS" = 1 ] || fail "import of $damaged: status $STATUS"
  [ "$(wc -l <err)" = 1 ] && [[ "$(cat err)" == "error: "* ]] || fail "import of $damaged: $(cat err)"
  [ ! -e new.xwd ] || fail "import of $damaged made new.xwd"
done

cmp -s "$E2E_CONFIG/lexigrid/lexigrid.dat" "$E2E_ROOT/settings" || fail "the stored settings changed"
[ "$(ls -A "$E2E_CONFIG/lexigrid")" = lexigrid.dat ] || fail "the settings folder holds: $(ls -A "$E2E_CONFIG/lexigrid")"
[ -z "$(find . -name '.*' ! -name .)" ] || fail "left behind: $(find . -name '.*' ! -name .)"
