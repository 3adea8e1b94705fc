# lexigrid print without a terminal: through a stand-in lp first on PATH, one
# job per output, raw for the blanks of the printer languages and text (code
# page 437 turned into UTF-8) for the rest, each holding what the print file
# of the same output holds; "-o -" writes those bytes to standard output; the
# printer type stored in the settings is used and the settings are never
# written; a failing or missing lp and an unreadable puzzle are one line on
# standard error and exit status 1; a usage error is two lines and status 2.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"

jobs=$E2E_ROOT/jobs
bin=$E2E_ROOT/bin
mkdir -p "$jobs" "$bin"
# Job N leaves job.N and args.N (one argument a line).  While the file "fail"
# is there it exits 1 without reading.
cat >"$bin/lp" <<SH
#!/usr/bin/env bash
log=$jobs
[ -e "\$log/fail" ] && exit 1
n=1
while [ -e "\$log/args.\$n" ]; do n=\$((n + 1)); done
cat >"\$log/job.\$n"
printf '%s\n' "\$@" >"\$log/args.\$n"
SH
chmod +x "$bin/lp"

# A 13 x 13 puzzle whose down clue holds e acute (0x82) and sharp s (0xE1).
python3 - "$E2E_WORK/P.XWD" <<'PY'
import sys

from xwd_records import record

with open(sys.argv[1], "wb") as f:
    f.write(record("A", 0, 0, 13, b" ", b"CLI TEST"))
    f.write(record("A", 1, 1, 4, b"CAFE", b"Coffee house"))
    f.write(record("A", 1, 3, 3, b"ORB", b"Sphere"))
    f.write(record("D", 1, 1, 3, b"CLO", b"Caf\x82 stra\xe1e"))
PY

# lexigrid print with these arguments, without a terminal, the stand-in lp first.
run() { PATH="$bin:$PATH" "$LEXIGRID_BIN" print "$@" </dev/null >out 2>err; }
as_utf8() { python3 -c 'import sys; sys.stdout.buffer.write(open(sys.argv[1], "rb").read().decode("cp437").encode())' "$1"; }

# The arguments of a text job for PRINT_FILE: "-s" alone, or, where its widest
# line is over 80 columns, with the pitch that fits it in 7.5 inches (A4 and
# Letter paper alike) and the line spacing in proportion.
text_args() {
  python3 - "$1" <<'PY'
import math, re, sys

data = open(sys.argv[1], "rb").read()
widest = max(len(line) for line in re.split(rb"[\r\n\f]", data))
if widest <= 80:
    print("-s")
else:
    tenths = math.ceil(widest * 10 / 7.5)
    print("-s\n-o\ncpi=%d.%d\n-o\nlpi=%.2f" % (tenths // 10, tenths % 10, tenths * 0.06))
PY
}
JOBS=0
# expect_job raw|text PRINT_FILE: the next job has the arguments of its kind
# and holds what PRINT_FILE holds, as it is (raw) or in UTF-8 (text).
expect_job() {
  JOBS=$((JOBS + 1))
  local args=$jobs/args.$JOBS job=$jobs/job.$JOBS want=$E2E_ROOT/want
  [ -f "$args" ] || fail "no print job $JOBS"
  if [ "$1" = raw ]; then
    [ "$(cat "$args")" = $'-s\n-o\nraw' ] || fail "job $JOBS came with \"$(tr '\n' ' ' <"$args")\", not \"-s -o raw\""
    cp "$2" "$want"
  else
    [ "$(cat "$args")" = "$(text_args "$2")" ] ||
      fail "job $JOBS came with \"$(tr '\n' ' ' <"$args")\", not \"$(text_args "$2" | tr '\n' ' ')\""
    as_utf8 "$2" >"$want"
  fi
  cmp -s "$want" "$job" || fail "job $JOBS does not hold the $1 bytes of $(basename "$2")"
}
no_more_jobs() { [ ! -e "$jobs/args.$((JOBS + 1))" ] || fail "a job too many: $((JOBS + 1))"; }

# Print files of every output for the IBM small printer and for draft.
for printer in ibm-small draft; do
  for output in blank solution clues words; do
    run P.XWD --printer "$printer" --output "$output" -o "$printer-$output.prn" || fail "-o $printer-$output.prn: $(cat err)"
    [ -s "$printer-$output.prn" ] || fail "$printer-$output.prn is empty"
    [ ! -s err ] && [ ! -s out ] || fail "-o wrote to standard output or error: $(cat out err)"
  done
done
[ "$(od -An -tx1 -N6 ibm-small-blank.prn | tr -d ' ')" = 0f1b41061b32 ] || fail "the IBM blank lacks its setup codes"

# The same outputs on the printer: four jobs, one per output, in order.
run P.XWD --printer ibm-small --output blank --output solution --output clues --output words || fail "print: $(cat err)"
[ ! -s out ] && [ ! -s err ] || fail "printing wrote to standard output or error: $(cat out err)"
expect_job raw ibm-small-blank.prn
expect_job raw ibm-small-solution.prn
expect_job text ibm-small-clues.prn
expect_job text ibm-small-words.prn
no_more_jobs
grep -qF "Café straße"$'\r' "$jobs/job.$JOBS" || fail "the word lists job lacks the clue in UTF-8"

# Without a setting or --printer: draft, the puzzle blank and the clues.
run P.XWD || fail "print: $(cat err)"
expect_job text draft-blank.prn
expect_job text draft-clues.prn
no_more_jobs
[ ! -e "$XDG_CONFIG_HOME/lexigrid" ] || fail "the settings folder was made"

# The stored printer type (HPL large, at byte 178 of the 227-byte block).
mkdir -p "$XDG_CONFIG_HOME/lexigrid"
python3 - "$XDG_CONFIG_HOME/lexigrid/lexigrid.dat" <<'PY'
import sys
block = bytearray(227)
block[172:174] = (21).to_bytes(2, "little")
block[177] = 1
block[178] = 4
open(sys.argv[1], "wb").write(bytes(block))
PY
cp "$XDG_CONFIG_HOME/lexigrid/lexigrid.dat" stored.dat
run P.XWD --output blank -o stored-blank.prn || fail "print: $(cat err)"
[ "$(od -An -tx1 -N14 stored-blank.prn | tr -d ' \n')" = 1b451b28733132481b266c733844 ] ||
  fail "the blank is not laid out for the stored HPL large printer"
run P.XWD --output blank --printer ibm-small -o named-blank.prn
cmp -s named-blank.prn ibm-small-blank.prn || fail "--printer does not win over the stored printer"
cmp -s stored.dat "$XDG_CONFIG_HOME/lexigrid/lexigrid.dat" || fail "the settings were written"

# "-o -": the bytes of the print file on standard output.
run P.XWD --printer ibm-small --output solution --output words -o - || fail "-o -: $(cat err)"
cat ibm-small-solution.prn ibm-small-words.prn | cmp -s - out || fail "-o - does not write the print file's bytes"

# Failures: one line on standard error, status 1, nothing printed.
# failed WHAT STATUS: the run just made failed that way.
failed() {
  [ "$2" = 1 ] || fail "$1: exit status $2, not 1"
  [ "$(wc -l <err)" = 1 ] || fail "$1: standard error is not one line: $(cat err)"
  grep -q '^error: ' err || fail "$1: $(cat err)"
}
expect_failure() {
  local what=$1 status=0
  shift
  run "$@" || status=$?
  failed "$what" "$status"
}
touch "$jobs/fail"
expect_failure "a failing lp" P.XWD --output clues
grep -qF "error: cannot print the clue lists: Device write fault" err || fail "a failing lp: $(cat err)"
rm "$jobs/fail"
# No lp anywhere on PATH (the machine may have a real one).
status=0
PATH=/nonexistent "$LEXIGRID_BIN" print P.XWD </dev/null >out 2>err || status=$?
failed "no lp at all" "$status"
expect_failure "a missing puzzle" NOPE.XWD
grep -qF "NOPE.XWD" err || fail "the error does not name the file: $(cat err)"
: >EMPTY.XWD
status=0
run EMPTY.XWD || status=$?
[ "$status" = 2 ] || fail "an empty puzzle file: exit status $status, not 2"
grep -qF "error: not a Lexigrid puzzle: EMPTY.XWD" err || fail "an empty puzzle file: $(cat err)"
no_more_jobs

# A usage error: the problem, then the usage line, status 2.
status=0
run P.XWD --output grid || status=$?
[ "$status" = 2 ] || fail "a usage error: exit status $status, not 2"
[ "$(wc -l <err)" = 2 ] && grep -q '^Usage: lexigrid print' err || fail "a usage error: $(cat err)"
exit 0
