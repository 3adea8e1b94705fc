# A puzzle named, saved and brought back: load a puzzle, give it a new title
# (keeping its words), save it under a new name, quit, and start again: the menu
# shows the new title and the short file name, reloaded without a question.
source "$(dirname "$0")/lib.sh"

# A puzzle file of one header record: 'A', column 0, row 0, size 15, the word " ",
# the title "STARTER".
{
  printf 'A\000\000\017\001 '
  head -c 22 /dev/zero
  printf '\007STARTER'
  head -c 56 /dev/zero
  head -c 4 /dev/zero
} >"$E2E_WORK/START.XWD"
[ "$(stat -c %s "$E2E_WORK/START.XWD")" = 96 ] || fail "the fixture is not one record"

start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 18 "SELECT >"

send_key l
wait_for_text "Load (read) from file:"
send_text "start"
send_key Enter
wait_for_row 4 "Puzzle:  STARTER"
expect_row 5 "File:    START.XWD"

send_key d
wait_for_text ">> "
send_text "WEEKEND EDITION"
send_key Enter
wait_for_text "Zap the current puzzle (y|n)?"
send_key n
wait_for_row 4 "Puzzle:  WEEKEND EDITION"
expect_row 16 "Save current puzzle to disk."

send_key s
wait_for_text "File exists, overwrite (y|n)?"
send_key n
wait_for_text "Save (write) to file:"
send_text "weekend"
send_key Enter
wait_for_row 5 "File:    WEEKEND.XWD"
[ "$(stat -c %s "$E2E_WORK/weekend.Xwd")" = 96 ] || fail "weekend.Xwd was not saved as one record"

quit_lexigrid

start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  WEEKEND EDITION"
expect_row 5 "File:    WEEKEND.XWD"
quit_lexigrid
