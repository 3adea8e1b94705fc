# Names as a Linux user types them: a dot in a folder ("./", "~/.local/") does
# not keep the puzzle's extension off its name; and the last puzzle is found
# again from any folder the program is started in, saved back where it lies.
source "$(dirname "$0")/lib.sh"

# A puzzle file of one header record: size 15, the title "STARTER".
{
  printf 'A\000\000\017\001 '
  head -c 22 /dev/zero
  printf '\007STARTER'
  head -c 56 /dev/zero
  head -c 4 /dev/zero
} >"$E2E_WORK/START.XWD"
mkdir -p "$E2E_HOME/.local" "$E2E_ROOT/elsewhere"

# rename TITLE: D with a new title, the words kept; S is offered from then on.
rename() {
  send_key d
  wait_for_text ">> "
  send_text "$1"
  send_key Enter
  wait_for_text "Zap the current puzzle (y|n)?"
  send_key n
  wait_for_row 4 "Puzzle:  $1"
}
# save_as NAME: S, "n" to the question about the puzzle's own file, then NAME.
save_as() {
  send_key s
  wait_for_text "File exists, overwrite (y|n)?"
  send_key n
  wait_for_text "Save (write) to file:"
  send_text "$1"
  send_key Enter
  wait_for_text_gone "Save (write) to file:"
}

start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_text "SELECT >"
send_key l
wait_for_text "Load (read) from file:"
send_text "start"
send_key Enter
wait_for_row 4 "Puzzle:  STARTER"
rename "LOCAL"
save_as "~/.local/wk"
[ -f "$E2E_HOME/.local/wk.Xwd" ] || fail "~/.local/wk was not saved as wk.Xwd: $(ls -A "$E2E_HOME/.local")"
rename "WEEKEND"
save_as "./weekend"
wait_for_row 5 "File:    WEEKEND.XWD"
[ -f "$E2E_WORK/weekend.Xwd" ] || fail "./weekend was not saved as weekend.Xwd: $(ls -A "$E2E_WORK")"
[ ! -e "$E2E_WORK/weekend" ] || fail "./weekend was saved without its extension"
send_key x
[ "$(wait_for_exit)" = 0 ] || fail "the first run failed"

# From another folder: the same puzzle, shown by the name it was typed as; a
# save goes back to its own file, and nothing is written where the run started.
E2E_WORK=$E2E_ROOT/elsewhere start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  WEEKEND"
expect_row 5 "File:    WEEKEND.XWD"
rename "MOVED ON"
send_key s
wait_for_text "File exists, overwrite (y|n)?"
send_key y
wait_for_text_gone "File exists, overwrite (y|n)?"
wait_for_text_gone "Save current puzzle to disk."
grep -q "MOVED ON" "$E2E_WORK/weekend.Xwd" || fail "the save did not reach weekend.Xwd"
[ -z "$(ls -A "$E2E_ROOT/elsewhere")" ] || fail "written where the run started: $(ls -A "$E2E_ROOT/elsewhere")"
send_key x
[ "$(wait_for_exit)" = 0 ] || fail "the run from another folder failed"

# Back in the first folder, the stored name still names the same file.
start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  MOVED ON"
expect_row 5 "File:    WEEKEND.XWD"
send_key x
[ "$(wait_for_exit)" = 0 ] || fail "the last run failed"
