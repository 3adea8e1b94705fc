# A puzzle built in the grid editor, clued, saved and brought back: define a
# 13 x 13 puzzle, place four crossing words with the arrows and "+", rub one out
# and fetch it back down at another cell from the move list, give every word a
# clue, save, quit, and start again.  The file holds the header and the four
# words with their clues; the editor, opened after the quiet reload, draws the
# letters in their cells.
source "$(dirname "$0")/lib.sh"

# The grid's cell in column C and row R (both from 1) sits at screen column
# 2C + 6 and screen row R + 1 in a 13 x 13 puzzle, whose grid area starts in
# column 7 and row 2.  tmux counts the cursor from 0.
cursor_position() { e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}'; }
_cursor_on_cell() { [ "$(cursor_position)" = "$((2 * $1 + 5)),$2" ]; }
_cell_shows() { [ "$(screen_cell $((2 * $1 + 6)) $(($2 + 1)))" = "$3" ]; }
wait_for_cell() { wait_until "\"$3\" in cell ($1,$2)" _cell_shows "$1" "$2" "$3"; }

# The editor's cursor, wherever it stands now, at cell (COL, ROW).  Of two keys
# typed before the editor reads the first only the second counts, so every arrow
# waits for the move before the next.
CURSOR_COL=7 CURSOR_ROW=7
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

# entry KEY DIRECTION: the entry prompt of "+", "-" or "*", answered with the
# Right or the Down arrow.
entry() {
  send_key "$1"
  wait_for_text "Entry →, ↓ or <Esc>:"
  send_key "$2"
}

# insert_word COL ROW DIRECTION TYPED WORD
insert_word() {
  move_to "$1" "$2"
  entry + "$3"
  wait_for_text "Word:"
  send_text "$4"
  send_key Enter
  local i last
  for ((i = 0; i < ${#5}; i++)); do
    if [ "$3" = Right ]; then
      wait_for_cell $(($1 + i)) "$2" "${5:i:1}"
    else
      wait_for_cell "$1" $(($2 + i)) "${5:i:1}"
    fi
  done
  wait_for_text_gone "Entry →"
}

# expect_grid KIND:COL:ROW:WORD ...: the 13 rows of cells show these words and
# "-" everywhere else.
expect_grid() {
  local rows=() r i word kind col row line want
  for ((r = 1; r <= 13; r++)); do rows[r]=-------------; done
  for word in "$@"; do
    IFS=: read -r kind col row word <<<"$word"
    for ((i = 0; i < ${#word}; i++)); do
      if [ "$kind" = A ]; then
        line=${rows[row]}
        rows[row]=${line:0:col+i-1}${word:i:1}${line:col+i}
      else
        line=${rows[row + i]}
        rows[row + i]=${line:0:col-1}${word:i:1}${line:col}
      fi
    done
  done
  for ((r = 1; r <= 13; r++)); do
    want=
    for ((i = 0; i < 13; i++)); do want+=" ${rows[r]:i:1}"; done
    line=$(screen_row $((r + 1)))
    [ "${line:6:26}" = "$want" ] || fail "grid row $r shows \"${line:6:26}\", not \"$want\""
  done
}

start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 18 "SELECT >"

send_key d
wait_for_text ">> "
send_text "GARDEN PARTY"
send_key Enter
wait_for_text "Zap the current puzzle (y|n)?"
send_key y
wait_for_text "new size (13..23):"
send_text "13"
send_key Enter
wait_for_row 4 "Puzzle:  GARDEN PARTY"

send_key e
wait_for_text "Lexigrid EDITOR V3.0b"
expect_row 4 "GARDEN PARTY"
expect_row 5 "13x13"
wait_until "the cursor on the centre cell" _cursor_on_cell 7 7
expect_grid

# Four words that cross: PUZZLE across row 7, OZONE down through its first Z,
# EAGLE across from OZONE's E, and EVIL down from PUZZLE's E to EAGLE's L.  The
# first is typed in small letters and stored in capitals.
insert_word 3 7 Right puzzle PUZZLE
insert_word 5 6 Down OZONE OZONE
insert_word 5 10 Right EAGLE EAGLE
insert_word 8 7 Down EVIL EVIL
expect_grid A:3:7:PUZZLE D:5:6:OZONE A:5:10:EAGLE D:8:7:EVIL

# EVIL rubbed out: the letters it shared with PUZZLE and EAGLE stay.
entry - Down
wait_for_cell 8 8 -
expect_grid A:3:7:PUZZLE D:5:6:OZONE A:5:10:EAGLE

# ... and fetched back down in column 11 from row 2, as move-list entry 1.
move_to 11 2
entry '*' Down
wait_for_text "Choose a word number, <Enter> to scroll or <q> to quit:"
expect_row 1 "MOVE list: GARDEN PARTY"
expect_row 3 " 1 EVIL:"
send_text "1"
send_key Enter
wait_for_text "Lexigrid EDITOR V3.0b"
wait_for_cell 11 5 L
expect_grid A:3:7:PUZZLE D:5:6:OZONE A:5:10:EAGLE D:11:2:EVIL
# The screen is built anew, and the cursor is back on the cell it left.
wait_until "the cursor on cell (11,2)" _cursor_on_cell 11 2

send_key Enter
wait_for_text "SELECT >"
wait_for_text "Clue lists - view/edit."

# Clues for the across words in row order, then the down words.
send_key c
wait_for_row 1 "Clues for: GARDEN PARTY"
wait_for_text "ACROSS:"
for answer in "PUZZLE:Brain teaser" "EAGLE:Bird of prey" "EVIL:Wicked" "OZONE:Gas in the upper air"; do
  wait_for_text "${answer%%:*}:"
  send_text "${answer#*:}"
  send_key Enter
  wait_for_text "? ${answer#*:}"
done
wait_for_text "Press any key to proceed..."
expect_row 6 "ACROSS:"
send_key Space
wait_for_text "SELECT >"

send_key s
wait_for_text "Save (write) to file:"
send_text "garden"
send_key Enter
wait_for_row 5 "File:    GARDEN.XWD"

# Saved, so the quit asks nothing.
quit_lexigrid

# The file: the header (size in the length, title in the clue), the across words
# in row order, then the down words, each with its clue.
file=$E2E_WORK/garden.Xwd
[ -f "$file" ] || fail "garden.Xwd was not saved: $(ls "$E2E_WORK")"
[ "$(stat -c %s "$file")" = $((5 * 96)) ] || fail "garden.Xwd holds $(stat -c %s "$file") bytes, not five records"
mapfile -t xwd < <(od -An -v -tu1 -w1 "$file")
# A string field: its length byte at OFFSET, then its characters.
field_text() {
  local length=$((xwd[$1])) i text=
  [ "$length" -le "$2" ] || fail "a string field at byte $1 has length $length"
  for ((i = 1; i <= length; i++)); do text+=$(printf "\\$(printf %03o $((xwd[$1 + i])))"); done
  printf '%s' "$text"
}
# Kind, column, row, length, word and clue of record N (from 0).
record() {
  local at=$(($1 * 96))
  printf '%s %d %d %d %s|%s' "$(printf "\\$(printf %03o $((xwd[at])))")" $((xwd[at + 1])) \
    $((xwd[at + 2])) $((xwd[at + 3])) "$(field_text $((at + 4)) 23)" "$(field_text $((at + 28)) 63)"
}
expected=(
  "A 0 0 13  |GARDEN PARTY"
  "A 3 7 6 PUZZLE|Brain teaser"
  "A 5 10 5 EAGLE|Bird of prey"
  "D 11 2 4 EVIL|Wicked"
  "D 5 6 5 OZONE|Gas in the upper air"
)
for n in 0 1 2 3 4; do
  [ "$(record $n)" = "${expected[n]}" ] || fail "record $n is \"$(record $n)\", not \"${expected[n]}\""
done

# The next start reloads the puzzle quietly, and the editor draws it again.
start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  GARDEN PARTY"
expect_row 5 "File:    GARDEN.XWD"
send_key e
wait_for_text "Lexigrid EDITOR V3.0b"
expect_row 4 "GARDEN PARTY"
expect_row 5 "13x13"
wait_until "the cursor on the centre cell" _cursor_on_cell 7 7
expect_grid A:3:7:PUZZLE D:5:6:OZONE A:5:10:EAGLE D:11:2:EVIL

send_key Enter
wait_for_text "SELECT >"
quit_lexigrid
