# Under a file-size limit (ulimit -f) the kernel sends SIGXFSZ to a process whose
# write goes past it, and that signal ends a process that has left it at its
# default.  The commands and the program must not die of it: a write past the
# limit is a failed write like any other (test_disk_full.sh), told as the
# reason, with no temporary file left, the old file kept and, in the program,
# the puzzle still in hand.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"
PROGRAM=$LEXIGRID_BIN

write_full_puzzle BIG.XWD "SIGNAL"
cp BIG.XWD "$E2E_ROOT/big.orig"
[ "$(stat -c %s BIG.XWD)" -gt 1024 ] || fail "the fixture fits the limit"

# Run with SIGXFSZ at its default whatever the shell running the tests does.
cat >"$E2E_ROOT/limited" <<SH
#!/usr/bin/env bash
trap - XFSZ
ulimit -f 1
exec "$PROGRAM" "\$@"
SH
chmod +x "$E2E_ROOT/limited"

expect_no_leftovers() {
  local left
  left=$(find . -maxdepth 1 -name '.*' ! -name .)
  [ -z "$left" ] || fail "$1: left behind: $left"
}

# The commands, each writing a new file.
for command in "print BIG.XWD --output words --output clues -o out.prn" "pdf BIG.XWD out.pdf" \
  "export BIG.XWD out.ipuz"; do
  read -ra run <<<"$command"
  status=0
  "$E2E_ROOT/limited" "${run[@]}" >"$E2E_ROOT/out" 2>"$E2E_ROOT/err" || status=$?
  target=$(grep -o 'out\.[a-z]*' <<<"$command")
  [ "$status" = 1 ] || fail "lexigrid $command: exit status $status$([ $status -gt 128 ] && echo ", SIG$(kill -l $((status - 128)))")"
  grep -qxF "error: cannot write $target: File too large" "$E2E_ROOT/err" ||
    fail "lexigrid $command said: $(cat "$E2E_ROOT/err")"
  [ ! -e "$target" ] || fail "lexigrid $command left $target"
  expect_no_leftovers "lexigrid $command"
done

# The program: a renamed puzzle saved over BIG.XWD.
LEXIGRID_BIN=$E2E_ROOT/limited
start_lexigrid 80 25 -- BIG.XWD
wait_for_text "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  SIGNAL"
send_key n
wait_for_text "At the prompt enter new title"
send_text "KEPT"
send_key Enter
wait_for_row 4 "Puzzle:  KEPT"
send_key s
wait_for_text "File exists, overwrite (y|n)?"
send_key y
wait_until "the save's outcome" eval '_screen_has "Cannot save puzzle: File too large." || test -f "$E2E_RUN/status"'
[ ! -f "$E2E_RUN/status" ] || fail "the program ended with status $(cat "$E2E_RUN/status") in the save; left behind: $(find . -maxdepth 1 -name '.*' ! -name .)"
cmp -s BIG.XWD "$E2E_ROOT/big.orig" || fail "the failed save changed BIG.XWD"
expect_no_leftovers "the failed save"
send_key Space
wait_for_row 4 "Puzzle:  KEPT"
quit_lexigrid unsaved
expect_terminal_restored
