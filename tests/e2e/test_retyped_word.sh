# A word retyped in place keeps a way back: inserting PIANA where PIANO starts
# sends PIANO to the move list with its clue, and "*" fetches it back, clue and
# all, which the saved file then holds.
source "$(dirname "$0")/lib.sh"

python3 - "$E2E_WORK/PIANO.XWD" <<'PY'
import sys

from xwd_records import record

out = record("A", 0, 0, 13, b" ", b"RETYPED")
out += record("A", 7, 7, 5, b"PIANO", b"Grand instrument")
with open(sys.argv[1], "wb") as f:
    f.write(out)
PY

# The grid's cell (C, R) of a 13 x 13 puzzle is at screen column 2C + 6, row R + 1.
_cell_shows() { [ "$(screen_cell $((2 * $1 + 6)) $(($2 + 1)))" = "$3" ]; }
wait_for_cell() { wait_until "\"$3\" in cell ($1,$2)" _cell_shows "$1" "$2" "$3"; }

start_lexigrid 80 25 -- PIANO.XWD
wait_for_text "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  RETYPED"
send_key e
wait_for_text "Lexigrid EDITOR V3.0b"
wait_for_cell 11 7 O
send_key +
wait_for_text "Entry →, ↓ or <Esc>:"
send_key Right
wait_for_text "Word:"
send_text "piana"
send_key Enter
wait_for_cell 11 7 A

send_key '*'
wait_for_text "Entry →, ↓ or <Esc>:"
send_key Right
wait_for_text "Choose a word number, <Enter> to scroll or <q> to quit:"
expect_row 3 " 1 PIANO:"
_screen_has "Grand instrument" || fail "the move list does not show PIANO's clue"
send_text "1"
send_key Enter
wait_for_text "Lexigrid EDITOR V3.0b"
wait_for_cell 11 7 O
send_key Enter
wait_for_text "Save current puzzle to disk."
send_key s
wait_for_text "File exists, overwrite (y|n)?"
send_key y
wait_for_text_gone "Save current puzzle to disk."
send_key x
[ "$(wait_for_exit)" = 0 ] || fail "the run failed"

# PIANO on the grid with its clue, PIANA on the move list.
python3 - "$E2E_WORK/PIANO.XWD" <<'PY' || fail "the saved file holds other words"
import sys

data = open(sys.argv[1], "rb").read()
words = []
for i in range(0, len(data), 96):
    rec = data[i:i + 96]
    words.append((chr(rec[0]), rec[5:5 + rec[4]].decode(), rec[29:29 + rec[28]].decode()))
assert ("A", "PIANO", "Grand instrument") in words, words
assert ("M", "PIANA", "") in words, words
PY
