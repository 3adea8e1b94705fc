# Printing through lp: a stand-in lp, first on PATH, keeps each job's arguments
# and what it read.  The blanks of the IBM small printer go as raw jobs, byte for
# byte what the print file holds; the draft blanks, the clue lists and the word
# lists go as text jobs, their code page 437 bytes turned into UTF-8 and their
# line ends and form feeds kept.  An lp that fails, or none at all, is told on
# the screen and the program goes on.
source "$(dirname "$0")/lib.sh"

jobs=$E2E_ROOT/jobs
bin=$E2E_ROOT/bin
mkdir -p "$jobs" "$bin"
# Job N leaves job.N, then args.N, one argument a line.  While the file "fail"
# is there it only notes the call in "failed" and exits 1 without reading,
# complaining on its standard error as CUPS's lp does without a destination.
# The program is given a PATH without the host's own lp, so that with the
# stand-in away there is no lp at all; the stand-in finds its tools itself.
cat >"$bin/lp" <<SH
#!/bin/bash
PATH=/usr/local/bin:/usr/bin:/bin
log=$jobs
if [ -e "\$log/fail" ]; then
  printf '%s\n' "\$*" >>"\$log/failed"
  echo "lp: Error - no default destination available." >&2
  echo "a second line that is not passed on" >&2
  exit 1
fi
n=1
while [ -e "\$log/args.\$n" ]; do n=\$((n + 1)); done
cat >"\$log/job.\$n"
printf '%s\n' "\$@" >"\$log/args.\$n.part"
mv "\$log/args.\$n.part" "\$log/args.\$n"
SH
chmod +x "$bin/lp"

# A 13 x 13 puzzle of three words; the down word's clue holds e acute (0x82),
# sharp s (0xE1) and the full block (0xDB) of code page 437.
python3 - "$E2E_WORK/LP.XWD" <<'PY'
import sys

from xwd_records import record

with open(sys.argv[1], "wb") as f:
    f.write(record("A", 0, 0, 13, b" ", b"LP TEST"))
    f.write(record("A", 1, 1, 4, b"CAFE", b"Coffee house"))
    f.write(record("A", 1, 3, 3, b"ORB", b"Sphere"))
    f.write(record("D", 1, 1, 4, b"CLOD", b"Caf\x82 stra\xe1e \xdb"))
PY

# The text a text job must carry: the print file's bytes from code page 437 to
# UTF-8, the bytes below 0x80 unchanged.
as_utf8() { python3 -c 'import sys; sys.stdout.buffer.write(open(sys.argv[1], "rb").read().decode("cp437").encode())' "$1"; }
hex_start() { od -An -tx1 -v -N "$2" "$1" | tr -d ' \n'; }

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
# expect_job raw|text PRINT_FILE: the next job came with the arguments of its
# kind and holds what PRINT_FILE holds, as it is (raw) or in UTF-8 (text).
expect_job() {
  JOBS=$((JOBS + 1))
  local args=$jobs/args.$JOBS job=$jobs/job.$JOBS want=$E2E_ROOT/want
  wait_until "print job $JOBS" test -f "$args"
  if [ "$1" = raw ]; then
    [ "$(cat "$args")" = $'-s\n-o\nraw' ] || fail "job $JOBS came with \"$(tr '\n' ' ' <"$args")\", not \"-s -o raw\""
    cp "$2" "$want"
  else
    [ "$(cat "$args")" = "$(text_args "$2")" ] ||
      fail "job $JOBS came with \"$(tr '\n' ' ' <"$args")\", not \"$(text_args "$2" | tr '\n' ' ')\""
    as_utf8 "$2" >"$want"
  fi
  if ! cmp -s "$want" "$job"; then
    diff <(od -An -tx1 -v -w16 "$want") <(od -An -tx1 -v -w16 "$job") | head -20 | sed 's/^/  /' >&2 || true
    fail "job $JOBS does not hold the $1 bytes of $(basename "$2") (< expected, > sent)"
  fi
}

# destination f NAME | destination p: the answer to the destination dialog.
destination() {
  wait_for_text "SELECTIONS"
  send_key "$1"
  if [ "$1" = f ]; then
    wait_for_text "Save (write) to file:"
    send_text "$2"
    send_key Enter
  fi
}

# output KEY f NAME | output KEY p: output KEY to that destination, back at the
# output menu when it is done (the dialog hides the menu's lines).
output() {
  send_key "$1"
  destination "${@:2}"
  wait_for_text "4 Preview the puzzle blank."
}

# word_list f NAME | word_list p: the word lists copied to that destination,
# back at the main menu when it is done.
word_list() {
  send_key w
  wait_for_text "Copy to output device (y|n)?"
  send_key y
  destination "$@"
  wait_for_row 21 "SELECT >"
}

select_printer() {
  send_key m
  wait_for_text "1 IBM Proprinter - small."
  send_key "$1"
  wait_for_row 6 "Printer: $2"
}

# expect_print_error REASON: the reason (lp's first line of complaint, or that
# lp is not installed), the pause under it, and a key goes on.  The reason's
# line stays on the screen after the key.
_print_error_shown() {
  local text
  text=$(screen_text)
  grep -A1 -F "  Cannot print: $1." <<<"$text" | grep -qxF "  Press any key to proceed..."
}
expect_print_error() {
  wait_until "the print error \"$1\" and the pause under it" _print_error_shown "$1"
  send_key Space
  wait_for_text_gone "Press any key to proceed..."
}

# The few tools the terminal's shell needs besides the program, without the
# host's own lp.
tools=$E2E_ROOT/tools
mkdir -p "$tools"
for tool in bash stty mv; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
start_lexigrid 80 25 "PATH=$bin:$tools"
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 18 "SELECT >"
send_key l
wait_for_text "Load (read) from file:"
send_text "lp"
send_key Enter
wait_for_row 4 "Puzzle:  LP TEST"

# IBM small: both blanks raw, the clue lists as text.
select_printer 1 "IBM small"
send_key p
wait_for_text "4 Preview the puzzle blank."
output 1 f ibm-blank.prn
output 1 p
expect_job raw "$E2E_WORK/ibm-blank.prn"
# The setup codes and the line end after them, and the top border's double
# lines as the printer's own bytes (0xC9, 0xCD), not as UTF-8.
[ "$(hex_start "$jobs/job.$JOBS" 8)" = 0f1b41061b320d0a ] || fail "the raw job starts $(hex_start "$jobs/job.$JOBS" 8)"
od -An -tx1 -v -w4096 "$jobs/job.$JOBS" | tr -d '\n' | grep -q ' c9 cd cd cd d1' || fail "the raw job has no top border of box characters"

output 2 f ibm-done.prn
output 2 p
expect_job raw "$E2E_WORK/ibm-done.prn"

output 3 f clues.prn
output 3 p
expect_job text "$E2E_WORK/clues.prn"
grep -qF "Café straße █"$'\r' "$jobs/job.$JOBS" || fail "the clue job lacks the clue in UTF-8 with its CR LF"
# Every line end arrives as CR LF: as many carriage returns as line feeds.
[ "$(tr -cd '\r' <"$jobs/job.$JOBS" | wc -c)" = "$(tr -cd '\n' <"$jobs/job.$JOBS" | wc -c)" ] ||
  fail "the clue job's line ends are not all CR LF"
send_key 0
wait_for_row 21 "SELECT >"

# Draft: the blank is plain text.
select_printer 0 Draft
send_key p
wait_for_text "4 Preview the puzzle blank."
output 2 f draft-done.prn
output 2 p
expect_job text "$E2E_WORK/draft-done.prn"
[ "$(hex_start "$jobs/job.$JOBS" 2)" = 0d0a ] || fail "the draft job does not start with an empty line"
send_key 0
wait_for_row 21 "SELECT >"

word_list f words.prn
word_list p
expect_job text "$E2E_WORK/words.prn"
grep -qF " 1  1 CLOD: Café straße █"$'\r' "$jobs/job.$JOBS" || fail "the word list job lacks the down word's line in UTF-8"

# An lp that fails: a raw job (the IBM blank) and the text jobs of the clue
# lists and the word lists each say so and go back to their menu with the
# puzzle as it was.
select_printer 1 "IBM small"
touch "$jobs/fail"
send_key p
wait_for_text "4 Preview the puzzle blank."
for key in 1 3; do
  send_key $key
  destination p
  expect_print_error "lp: Error - no default destination available"
  wait_for_text "4 Preview the puzzle blank."
done
send_key 0
wait_for_row 21 "SELECT >"
send_key w
wait_for_text "Copy to output device (y|n)?"
send_key y
destination p
expect_print_error "lp: Error - no default destination available"
wait_for_row 21 "SELECT >"
expect_row 4 "Puzzle:  LP TEST"
[ "$(cat "$jobs/failed")" = $'-s -o raw\n-s\n-s' ] || fail "the failing lp was called as: $(cat "$jobs/failed")"

# No lp on PATH at all: the same.
rm "$jobs/fail"
mv "$bin/lp" "$bin/lp.away"
send_key p
wait_for_text "4 Preview the puzzle blank."
send_key 1
destination p
expect_print_error "lp is not installed"
wait_for_text "4 Preview the puzzle blank."

# lp back: the next job goes through whole.
mv "$bin/lp.away" "$bin/lp"
output 1 p
expect_job raw "$E2E_WORK/ibm-blank.prn"
send_key 0
wait_for_row 21 "SELECT >"

quit_lexigrid
