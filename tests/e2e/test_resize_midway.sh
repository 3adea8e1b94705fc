# The terminal made 60 x 20 and then big again in the middle of the work: in the
# title dialog with half a title typed, in the grid editor away from its home
# cell, and on a page of the information text that an 80 x 24 terminal shows
# as the band of rows 2 to 25.  While small, the pane holds the size message
# alone; afterwards it shows exactly what it showed before, colours and cursor
# included, and the keys go on where they left off.
source "$(dirname "$0")/lib.sh"

python3 - "$E2E_WORK/RS.XWD" <<'PY'
import sys

from xwd_records import record

with open(sys.argv[1], "wb") as f:
    f.write(record("A", 0, 0, 13, b" ", b"RESIZE"))
    f.write(record("A", 1, 1, 4, b"CAFE", b"Coffee house"))
    f.write(record("D", 1, 1, 4, b"CLOD", b"Lump of earth"))
PY
for i in $(seq 1 40); do printf 'Information line %d\r\n' "$i"; done >"$E2E_WORK/info.txt"

cursor_position() { e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}'; }
# The pane whole: its cells with their attributes, and the cursor.
pane_state() {
  screen_colours
  cursor_position
}

# small_and_back COLUMNS ROWS: the terminal at 60 x 20, then back at COLUMNS x
# ROWS, and the pane as it was.
small_and_back() {
  local before
  before=$(pane_state)
  resize 60 20
  wait_for_row 1 "Lexigrid needs 80 x 20, not 60 x 20"
  [ "$(screen_text | grep -c .)" = 1 ] || fail "more than the size message shows at 60 x 20"
  resize "$1" "$2"
  wait_until "the screen back as it was" eval '[ "$(pane_state)" = "$before" ]'
}

start_lexigrid 80 25 -- RS.XWD
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  RESIZE"

# The title dialog, half a title typed.
send_key n
wait_for_text "At the prompt enter new title"
send_text "HALF"
wait_for_text ">> HALF"
small_and_back 80 25
send_text " DONE"
send_key Enter
wait_for_row 4 "Puzzle:  HALF DONE"

# The editor, the cursor two cells right and one down of the centre.
_cursor_on_cell() { [ "$(cursor_position)" = "$((2 * $1 + 5)),$2" ]; }
send_key e
wait_for_text "Lexigrid EDITOR V3.0b"
wait_until "the cursor on the centre cell" _cursor_on_cell 7 7
for step in "Right 8 7" "Right 9 7" "Down 9 8"; do
  read -r key col row <<<"$step"
  send_key "$key"
  wait_until "the cursor on cell ($col,$row)" _cursor_on_cell "$col" "$row"
done
small_and_back 80 25
# The arrows and a word still work from there.
send_key Up
wait_until "the cursor on cell (9,7)" _cursor_on_cell 9 7
send_key +
wait_for_text "Entry →, ↓ or <Esc>:"
send_key Down
wait_for_text "Word:"
send_text "OWL"
send_key Enter
wait_until "OWL in column 9" eval '[ "$(screen_cell 24 8)$(screen_cell 24 9)$(screen_cell 24 10)" = OWL ]'
send_key Enter
wait_for_text "SELECT >"

quit_lexigrid unsaved

# 80 x 24: a page stop of the information text is on row 25, so the pane shows
# rows 2 to 25, and a page is one line shorter so that its first line is in
# sight; so again after the terminal was small.
start_lexigrid 80 24 -- RS.XWD
wait_for_text "Press any key to proceed..."
send_key Space
wait_for_text "SELECT >"
send_key v
wait_for_text "When prompted, enter the full path to Lexi.Txt."
send_text "info"
send_key Enter
wait_for_row 24 "Press any key to proceed, or <Esc> to abort..."
expect_row 1 "Information line 1"
expect_row 22 "Information line 22"
small_and_back 80 24
expect_row 1 "Information line 1"
send_key Space
wait_for_text "Information line 40"
wait_for_row 24 "Press any key to proceed..."
send_key Space
wait_for_text "SELECT >"
send_key x
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status at 80 x 24"
