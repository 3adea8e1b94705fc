# A puzzle named on the command line: the program starts with it loaded, its
# title and file name on the main menu and its words in the grid editor, and
# the next start without a name reloads it as the last puzzle.
source "$(dirname "$0")/lib.sh"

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

mkdir -p "$E2E_WORK/puzzles"
{
  xwd_record A 0 0 13 " " "OPEN SESAME"
  xwd_record A 1 1 3 CAT "Pet"
  xwd_record A 5 4 4 MOLE "Burrower"
  xwd_record D 1 1 3 COW "Cattle"
} >"$E2E_WORK/puzzles/Weekend.xwd"
[ "$(stat -c %s "$E2E_WORK/puzzles/Weekend.xwd")" = $((4 * 96)) ] || fail "the fixture is not four records"

start_lexigrid 80 25 -- puzzles/Weekend.xwd
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  OPEN SESAME"
expect_row 5 "File:    WEEKEND.XWD"
wait_for_text "SELECT >"
# Loaded, not changed: nothing to save.
_screen_lacks "Save current puzzle to disk." || fail "the menu offers to save a puzzle just loaded"

# The editor: 13 x 13 cells, cell (C, R) in screen column 2C + 6 and row R + 1,
# "-" where no word passes.
send_key e
wait_for_text "Lexigrid EDITOR V3.0b"
expect_row 4 "OPEN SESAME"
expect_row 5 "13x13"
expected=(
  ""
  " C A T - - - - - - - - - -"
  " O - - - - - - - - - - - -"
  " W - - - - - - - - - - - -"
  " - - - - M O L E - - - - -"
  " - - - - - - - - - - - - -"
)
for r in 1 2 3 4 5; do
  line=$(screen_row $((r + 1)))
  [ "${line:6:26}" = "${expected[r]}" ] || fail "grid row $r shows \"${line:6:26}\", not \"${expected[r]}\""
done

send_key Enter
wait_for_text "SELECT >"
quit_lexigrid

# The quit kept it as the last puzzle.
start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  OPEN SESAME"
expect_row 5 "File:    WEEKEND.XWD"
send_key x
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status at the second start"
