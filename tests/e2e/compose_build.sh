# Sourced by the compose tests, one for each terminal size: a 15 x 15 built from
# "compose --size 15": blocks in three rows and three columns (each placed with
# its half-turn partner) leave sixteen 3 x 3 squares; two theme entries typed
# and locked; the rest filled; two clues; the fill undone and redone; saved as
# .ipuz, reopened, saved as .xwd, and that file opened in the designed program.
# The caller sets COLUMNS_ROWS ("80 25") before sourcing.
source "$(dirname "$0")/lib.sh"

LIST=/usr/share/dict/american-english-large
[ -r "$LIST" ] || { echo "no $LIST on this machine" >&2; exit 77; }
read -r COLS ROWS <<<"$COLUMNS_ROWS"
cd "$E2E_WORK"

# The cell in column C and row R (from 1) of a 15 x 15 grid stands at screen
# column 2C + 4 and row R + 1; tmux counts the cursor from 0.
cursor_position() { e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}'; }
_cursor_on_cell() { [ "$(cursor_position)" = "$((2 * $1 + 3)),$2" ]; }
_cell_shows() { [ "$(screen_cell $((2 * $1 + 4)) $(($2 + 1)))" = "$3" ]; }
wait_for_cell() { wait_until "\"$3\" in cell ($1,$2)" _cell_shows "$1" "$2" "$3"; }
_grid_has_empty() { screen_text | sed -n '2,16p' | cut -c5-34 | grep -qF -- '-'; }
_grid_full() { ! _grid_has_empty; }

CURSOR_COL=8 CURSOR_ROW=8
move_to() {
  local col=$1 row=$2
  while [ "$CURSOR_COL" -ne "$col" ] || [ "$CURSOR_ROW" -ne "$row" ]; do
    if [ "$CURSOR_COL" -lt "$col" ]; then
      send_key Right
      CURSOR_COL=$((CURSOR_COL + 1))
    elif [ "$CURSOR_COL" -gt "$col" ]; then
      send_key Left
      CURSOR_COL=$((CURSOR_COL - 1))
    elif [ "$CURSOR_ROW" -lt "$row" ]; then
      send_key Down
      CURSOR_ROW=$((CURSOR_ROW + 1))
    else
      send_key Up
      CURSOR_ROW=$((CURSOR_ROW - 1))
    fi
    wait_until "the cursor on cell ($CURSOR_COL,$CURSOR_ROW)" _cursor_on_cell "$CURSOR_COL" "$CURSOR_ROW"
  done
}
block_at() {
  move_to "$1" "$2"
  send_key .
  wait_for_cell "$1" "$2" "█"
}
# type_word COL ROW WORD: the letters from that cell on, across.
type_word() {
  move_to "$1" "$2"
  local i
  for ((i = 0; i < ${#3}; i++)); do
    send_key "${3:i:1}"
    wait_for_cell $(($1 + i)) "$2" "$(tr a-z A-Z <<<"${3:i:1}")"
  done
  CURSOR_COL=$(($1 + ${#3} - 1))
}

start_lexigrid "$COLS" "$ROWS" -- compose --size 15 --list "$LIST" grid.ipuz
wait_for_text "Lexigrid COMPOSE"
wait_for_row 1 "half-turn"
for col in $(seq 1 15); do block_at "$col" 4; done
for col in $(seq 1 8); do block_at "$col" 8; done
for row in 1 2 3 5 6 7 9 10 11 13 14 15; do block_at 4 "$row"; done
for row in 1 2 3 5 6 7; do block_at 8 "$row"; done
# The figures close up to leave the list's name room at the end of the line.
wait_for_row 1 "96 words 81 blocks avg 3.0"
expect_row 1 "15x15 96 words 81 blocks avg 3.0 144 empty 0 no fill half-turn modified america~"
wait_for_cell 12 1 "█"
wait_for_cell 15 8 "█"

type_word 1 1 cat
send_key C-l
wait_for_text "1 across (locked)"
type_word 13 15 dog
send_key C-l
wait_for_text "across (locked)"
# A key that would change a locked entry leaves it as it is.
send_key x
sleep 0.2
wait_for_cell 15 15 "G"

send_key F5
wait_until "the grid filled" _grid_full
wait_for_row 1 " 0 empty"
wait_for_cell 1 1 "C"
wait_for_cell 15 15 "G"

# Two clues: 1 across, and 1 down from the same cell.
move_to 1 1
send_key F3
wait_for_row 1 "1 across:"
send_text "Purring pet"
send_key Enter
wait_for_text "A 1 across (locked): Purring pet"
send_key Space
wait_for_text "Writing DOWN"
send_key F3
wait_for_row 1 "1 down:"
send_text "First down"
send_key Enter
wait_for_text "D 1 down: First down"

# The two clues and the fill undone, then done again.
for _ in 1 2 3; do send_key C-z; sleep 0.1; done
wait_until "the fill undone" _grid_has_empty
wait_for_text_gone "Purring pet"
for _ in 1 2 3; do send_key C-y; sleep 0.1; done
wait_until "the fill redone" _grid_full
wait_for_text "D 1 down: First down"
wait_for_row 1 "modified"

send_key C-s
wait_for_row 1 "Saved GRID.IPUZ."
send_key Escape
[ "$(wait_for_exit)" = 0 ] || fail "compose ended with status $(cat "$E2E_RUN/status")"
expect_terminal_restored
python3 - <<'PY' || fail "grid.ipuz is not the filled draft"
import json
d = json.load(open("grid.ipuz"))
sol = d["solution"]
assert "".join(sol[0][:3]) == "CAT", sol[0]
assert "".join(sol[14][12:]) == "DOG", sol[14]
assert all(c is not None for row in sol for c in row)
assert d["clues"]["Across"][0] == [1, "Purring pet"], d["clues"]["Across"][0]
assert d["clues"]["Down"][0] == [1, "First down"]
assert {"row": 1, "col": 1, "dir": "across"} in d["org.lexigrid:locks"]
PY

# Reopened, and saved as a puzzle file.
start_lexigrid "$COLS" "$ROWS" -- compose --list "$LIST" grid.ipuz
wait_for_text "Lexigrid COMPOSE"
wait_for_cell 1 1 "C"
send_key F7
wait_for_row 1 "Save as"
send_text "grid.xwd"
send_key Enter
wait_for_row 1 "Saved GRID.XWD."
send_key C-q
[ "$(wait_for_exit)" = 0 ] || fail "compose ended with status $(cat "$E2E_RUN/status")"
"$LEXIGRID_BIN" check grid.xwd 2>check.txt || fail "the check finds errors: $(cat check.txt)"

# The designed program opens it: its editor shows the letters.
start_lexigrid "$COLS" "$ROWS" -- grid.xwd
wait_for_text "Press any key to proceed..."
send_key Space
wait_for_text "Edit current puzzle."
send_key e
wait_for_text "Lexigrid EDITOR"
wait_for_cell 1 1 "C"
wait_for_cell 3 1 "T"
wait_for_cell 15 15 "G"
send_key Enter
wait_for_text "Edit current puzzle."
send_key x
[ "$(wait_for_exit)" = 0 ] || fail "lexigrid ended with status $(cat "$E2E_RUN/status")"
