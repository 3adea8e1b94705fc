# A tour of the whole program in one terminal: started with a puzzle named on
# the command line, it goes through every main-menu command once (C, D, E, L,
# M, N, P with each of its outputs, S, T, V, W, X asked twice and declined, then
# quit without saving), and a second start without a name reloads the puzzle
# and remembers the printer and the information file.  Every screen is known by
# a line of its own, and the frames keep their cells.
#
# test_tour.sh COLUMNSxROWS LOCALE tours one terminal; without parameters it
# tours 80 x 25 and 80 x 24 in UTF-8 and 80 x 25 in the POSIX locale, where the
# frames are drawn with line-drawing characters or ASCII.
if [ $# -eq 0 ]; then
  for terminal in "80x25 C.UTF-8" "80x24 C.UTF-8" "80x25 POSIX"; do
    # shellcheck disable=SC2086
    bash "$0" $terminal || exit 1
  done
  exit 0
fi

source "$(dirname "$0")/lib.sh"
WIDTH=${1%x*} ROWS=${1#*x} LOCALE=$2
echo "touring $WIDTH x $ROWS in $LOCALE"

# The puzzle: 13 x 13, CAFE and ORB across, CLOD down through both.
xwd_record() {
  python3 -c '
import sys
kind, col, row, length, word, clue = sys.argv[1:]
rec = bytearray(96)
rec[0:4] = bytes([ord(kind), int(col), int(row), int(length)])
rec[4] = len(word); rec[5:5 + len(word)] = word.encode()
rec[28] = len(clue); rec[29:29 + len(clue)] = clue.encode()
sys.stdout.buffer.write(rec)' "$@"
}
{
  xwd_record A 0 0 13 " " "TOUR"
  xwd_record A 1 1 4 CAFE "Coffee house"
  xwd_record A 1 3 3 ORB "Sphere"
  xwd_record D 1 1 4 CLOD "Lump of earth"
} >"$E2E_WORK/TOUR.XWD"
cp "$E2E_WORK/TOUR.XWD" "$E2E_ROOT/tour.orig"
# The information text: 30 numbered lines, one page and a bit.
for i in $(seq 1 30); do printf 'Information line %d\r\n' "$i"; done >"$E2E_WORK/info.txt"

# A stand-in lp keeps each job and its arguments.
jobs=$E2E_ROOT/jobs
mkdir -p "$jobs" "$E2E_ROOT/bin"
cat >"$E2E_ROOT/bin/lp" <<SH
#!/bin/sh
n=\$(ls "$jobs" | grep -c '^args' || true)
n=\$((n + 1))
cat >"$jobs/job.\$n"
printf '%s\n' "\$*" >"$jobs/args.\$n"
SH
chmod +x "$E2E_ROOT/bin/lp"

# The frame's characters: Unicode box lines, or in the POSIX locale the
# terminal's line drawing (tmux shows its letter) or ASCII.
if [ "$LOCALE" = C.UTF-8 ]; then
  top_left=("╔") bottom_right=("╝") side=("║")
else
  top_left=("┌" "l" "+") bottom_right=("┘" "j" "+") side=("│" "x" "|")
fi
one_of() {
  local cell=$1 choice
  shift
  for choice in "$@"; do [ "$cell" = "$choice" ] && return 0; done
  return 1
}
# A terminal of fewer than 25 rows shows a band of the screen, which moves only
# as far as the cursor needs: BAND is the number of screen rows above the pane.
# Rows below are screen rows, counted from 1.
BAND=0
# find_band TEXT ROW: waits for TEXT, which stands on screen row ROW, and takes
# the band's place from where the pane shows it.
find_band() {
  wait_for_text "$1"
  local row
  row=$(screen_text | grep -nF -- "$1" | head -n 1 | cut -d: -f1)
  BAND=$(($2 - row))
  [ "$BAND" -ge 0 ] && [ "$BAND" -le $((25 - ROWS)) ] ||
    fail "\"$1\" shows on row $row of a $ROWS-row pane, not for screen row $2"
}
row_of() { screen_row $(($1 - BAND)); }
cell_at() { screen_cell "$1" $(($2 - BAND)); }
expect_at() { _row_has $(($1 - BAND)) "$2" || fail "screen row $1 does not hold \"$2\": \"$(row_of "$1")\""; }
# cols_at ROW FIRST LAST: those columns of the row, counted from 1.
cols_at() {
  local line
  line=$(row_of "$1")
  printf '%s' "${line:$(($2 - 1)):$(($3 - $2 + 1))}"
}
# expect_frame LEFT TOP RIGHT BOTTOM: a window's corners and sides in their cells.
expect_frame() {
  one_of "$(cell_at "$1" "$2")" "${top_left[@]}" || fail "no top-left corner at ($1,$2): \"$(cell_at "$1" "$2")\""
  one_of "$(cell_at "$3" "$4")" "${bottom_right[@]}" ||
    fail "no bottom-right corner at ($3,$4): \"$(cell_at "$3" "$4")\""
  one_of "$(cell_at "$1" $(($2 + 1)))" "${side[@]}" || fail "no left side at ($1,$(($2 + 1)))"
  one_of "$(cell_at "$3" $(($4 - 1)))" "${side[@]}" || fail "no right side at ($3,$(($4 - 1)))"
}

start() { start_lexigrid "$WIDTH" "$ROWS" "LANG=$LOCALE" "PATH=$E2E_ROOT/bin:$PATH" "$@"; }
menu() {
  wait_for_text "SELECT >"
  find_band " Lexigrid Main Menu " 2
}
expect_no_job() { [ ! -e "$jobs/args.$1" ] || fail "an unexpected print job: $(cat "$jobs/args.$1")"; }

# The command line names the puzzle.
start -- TOUR.XWD
wait_for_text "Press any key to proceed..."
expect_at 14 "V3.0b"
send_key Space
menu
expect_at 4 "Puzzle:  TOUR"
expect_at 5 "File:    TOUR.XWD"
expect_at 6 "Printer: Draft"
expect_at 9 "Clue lists - view/edit."
_screen_lacks "Save current puzzle to disk." || fail "a puzzle just loaded offers to be saved"
expect_frame 22 2 59 24
[ "$(cols_at 2 31 50)" = " Lexigrid Main Menu " ] || fail "the caption moved: $(row_of 2)"

# T: the colours go, and come back.
blue_interior() { screen_colours | sed -n 4p | grep -qE '\[([0-9;]*;)?44m'; }
blue_interior || fail "the menu's interior is not blue"
send_key t
wait_until "the menu without colours" eval '! blue_interior'
menu
send_key t
wait_until "the menu in colour again" blue_interior

# M: the printer selection; 1 is the IBM Proprinter's small print.
send_key m
find_band "Choose 1 or 2 if you have a dot-matrix printer compatible with" 7
expect_frame 6 5 75 21
expect_at 17 "Choose 0 to exit without a choice (draft default)."
send_key 1
menu
expect_at 6 "Printer: IBM small"

# E: the editor shows the words; TOUR goes in across from the centre cell.
send_key e
find_band "Lexigrid EDITOR V3.0b" 2
wait_for_text "Use <Enter> to leave editor."
expect_at 4 "TOUR"
expect_at 5 "13x13"
[ "$(cols_at 2 7 14)" = " C A F E" ] || fail "the editor's first grid row: $(row_of 2)"
send_key +
wait_for_text "or <Esc>:"
send_key Right
wait_for_text "Word:"
send_text "tour"
send_key Enter
wait_until "TOUR in row 7" eval '[ "$(cols_at 8 19 26)" = " T O U R" ]'
send_key Enter
menu
expect_at 16 "Save current puzzle to disk."

# C: the clue editor, one clue given to the new word.
send_key c
wait_for_text "Enter or replace a clue by retyping, ending with <Enter>."
for answer in "CAFE: Coffee house" "ORB: Sphere" "TOUR:" "CLOD: Lump of earth"; do
  wait_for_text "$answer"
  [ "$answer" = "TOUR:" ] && send_text "Round trip"
  send_key Enter
done
wait_for_text "Press any key to proceed..."
send_key Space
menu

# W: the word lists, copied to a print file.
send_key w
wait_for_text "WORD LIST (numbers = column|row): TOUR"
wait_for_text " 7  7 TOUR: Round trip"
wait_for_text "Copy to output device (y|n)?"
send_key y
find_band "File:  create file for pre-selected printer." 10
expect_frame 11 7 70 19
send_key f
wait_for_text "Save (write) to file:"
send_text "words.prn"
send_key Enter
menu
grep -qF " 7  7 TOUR: Round trip"$'\r' "$E2E_WORK/words.prn" || fail "the word list file lacks TOUR: $(cat -A "$E2E_WORK/words.prn")"

# P: the output menu.  1 to a print file, 2 to the printer, 3 abandoned, then
# the three previews.
output_menu() { wait_for_text "4 Preview the puzzle blank."; }
send_key p
output_menu
find_band "Choose 1, 2, or 3 to send the selected item to file or printer." 7
expect_frame 6 5 75 21
send_key 1
wait_for_text "SELECTIONS"
send_key f
wait_for_text "Save (write) to file:"
send_text "blank.prn"
send_key Enter
output_menu
[ "$(od -An -tx1 -N6 "$E2E_WORK/blank.prn" | tr -d ' ')" = 0f1b41061b32 ] ||
  fail "the print file does not start with the IBM setup codes"

send_key 2
wait_for_text "SELECTIONS"
send_key p
output_menu
wait_until "the print job" test -f "$jobs/args.1"
[ "$(cat "$jobs/args.1")" = "-s -o raw" ] || fail "the completed blank went as \"$(cat "$jobs/args.1")\""
# The cells of TOUR, each letter between blanks, with the printer's own line
# between them.
od -An -tx1 -v "$jobs/job.1" | tr -d ' \n' | grep -q 205420b3204f20b3205520b3205220 ||
  fail "the completed blank lacks TOUR"

send_key 3
wait_for_text "SELECTIONS"
send_key x
output_menu
expect_no_job 2

# The blank previews pause after the eleventh grid row, then the rest scrolls in
# above the last pause.  At 80 x 24 the pause's prompt on row 25 moves the
# title out of the band.
next_pause() {
  local before
  before=$(screen_text)
  send_key Space
  wait_until "the next pause" eval '[ "$(screen_text)" != "$before" ] && _screen_has "Press any key to proceed..."'
}
send_key 4
wait_for_text "Press any key to proceed..."
screen_text | grep -qE '3 .  .  .  .' || fail "the blank preview lacks TOUR's numbered cells"
[ "$ROWS" = 24 ] || [ "$(screen_row 1)" = "$(printf '%42s' TOUR)" ] || fail "the blank preview's title: $(screen_row 1)"
next_pause
send_key Space
output_menu

send_key 5
wait_for_text "Press any key to proceed..."
screen_text | grep -qE ' T. O. U. R.' || fail "the completed blank preview lacks TOUR"
next_pause
send_key Space
output_menu

send_key 6
wait_for_text "   3: Round trip"
wait_for_text "DOWN"
wait_for_text "   1: Lump of earth"
send_key Space
output_menu
send_key 0
menu

# N: a new title.
send_key n
find_band "At the prompt enter new title up to 40 characters long" 9
expect_frame 11 7 70 19
send_text "GRAND TOUR"
send_key Enter
menu
expect_at 4 "Puzzle:  GRAND TOUR"

# V: the information text, asked for once.
send_key v
wait_for_text "Program information file not presently accessible."
send_text "info"
send_key Enter
wait_for_text "Press any key to proceed, or <Esc> to abort..."
# A page has 23 lines, as many fewer as a short terminal has rows fewer, and
# every one of them is in sight at the stop.
PAGE=$((ROWS - 2))
_screen_has "Information line 1" || fail "the first page does not show line 1"
_screen_has "Information line $PAGE" || fail "the first page does not reach line $PAGE"
_screen_lacks "Information line $((PAGE + 1))" || fail "the first page goes past line $PAGE"
send_key Space
wait_for_text "Information line $((PAGE + 1))"
wait_for_text "Information line 30"
wait_for_text "Press any key to proceed..."
send_key Space
menu

# S: saved under a new name, the old file left as it was.
send_key s
wait_for_text "File exists, overwrite (y|n)?"
send_key n
wait_for_text "Save (write) to file:"
send_text "grand"
send_key Enter
menu
expect_at 5 "File:    GRAND.XWD"
cmp -s "$E2E_WORK/TOUR.XWD" "$E2E_ROOT/tour.orig" || fail "TOUR.XWD changed"
[ "$(stat -c %s "$E2E_WORK/grand.Xwd")" = $((5 * 96)) ] || fail "grand.Xwd is not five records"
grep -q "GRAND TOUR" "$E2E_WORK/grand.Xwd" || fail "grand.Xwd lacks the title"

# L: TOUR.XWD again.
send_key l
wait_for_text "Load (read) from file:"
send_text "tour"
send_key Enter
menu
expect_at 4 "Puzzle:  TOUR"
expect_at 5 "File:    TOUR.XWD"

# X on a changed puzzle: no to either question stays, yes to both quits
# without saving.
send_key n
wait_for_text "At the prompt enter new title"
send_text "LOST TITLE"
send_key Enter
menu
for answers in n yn; do
  send_key x
  find_band "Quit without saving current puzzle (y|n)?" 12
  expect_frame 9 10 72 16
  if [ "$answers" = yn ]; then
    send_key y
    wait_for_text "Are you sure (y|n)?"
    send_key n
  else
    send_key n
  fi
  menu
  expect_at 4 "Puzzle:  LOST TITLE"
done
quit_lexigrid unsaved
expect_terminal_restored
cmp -s "$E2E_WORK/TOUR.XWD" "$E2E_ROOT/tour.orig" || fail "quitting without saving changed TOUR.XWD"

# The next start reloads TOUR.XWD, keeps the printer, and V pages at once.
start
wait_for_text "Press any key to proceed..."
send_key Space
menu
expect_at 4 "Puzzle:  TOUR"
expect_at 6 "Printer: IBM small"
send_key v
wait_for_text "Press any key to proceed, or <Esc> to abort..."
_screen_has "Information line 1" || fail "the information text does not start at its first line"
send_key Escape
menu

# D: a new puzzle of 15 x 15 throws the words away; nothing is left to save.
send_key d
wait_for_text "At the prompt enter new title up to 40 characters long"
send_text "FRESH"
send_key Enter
wait_for_text "Zap the current puzzle (y|n)?"
send_key y
wait_for_text "Current puzzle size: 13 by 13 - new size (13..23):"
send_text "15"
send_key Enter
menu
expect_at 4 "Puzzle:  FRESH"
[ "$(cols_at 5 23 58)" = "  File:$(printf '%29s' '')" ] || fail "a file name is still shown: $(row_of 5)"
_screen_lacks "Clue lists - view/edit." || fail "the clue editor is offered for an empty puzzle"
send_key e
wait_for_text "15x15"
send_key Enter
menu
send_key x
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status after the new puzzle"
expect_terminal_restored

# Nothing was left behind by the saves and print files.
leftovers=$(find "$E2E_WORK" -name '.*' ! -path "$E2E_WORK")
[ -z "$leftovers" ] || fail "files left behind: $leftovers"
