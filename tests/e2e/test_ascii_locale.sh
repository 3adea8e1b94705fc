# In a locale that is not UTF-8 the frames are drawn with the terminal's line
# drawing characters (or ASCII), in the same cells.  tmux shows a line-drawing
# cell as the letter that stands for it there (q for a horizontal line), switched
# to that set with shift-out in the pane's escape sequences.
source "$(dirname "$0")/lib.sh"

start_lexigrid 80 25 LANG=C LC_ALL=C
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 2 "Lexigrid Main Menu"
expect_row 18 "SELECT >"

one_of() {
  local cell=$1
  shift
  for choice in "$@"; do [ "$cell" = "$choice" ] && return 0; done
  return 1
}
one_of "$(screen_cell 22 2)" "┌" "+" "l" || fail "top-left corner is \"$(screen_cell 22 2)\""
one_of "$(screen_cell 59 2)" "┐" "+" "k" || fail "top-right corner is \"$(screen_cell 59 2)\""
one_of "$(screen_cell 22 24)" "└" "+" "m" || fail "bottom-left corner is \"$(screen_cell 22 24)\""
one_of "$(screen_cell 59 24)" "┘" "+" "j" || fail "bottom-right corner is \"$(screen_cell 59 24)\""
one_of "$(screen_cell 30 24)" "─" "-" "q" || fail "bottom edge is \"$(screen_cell 30 24)\""
for row in 3 12 23; do
  one_of "$(screen_cell 22 $row)" "│" "|" "x" || fail "left edge on row $row is \"$(screen_cell 22 $row)\""
  one_of "$(screen_cell 59 $row)" "│" "|" "x" || fail "right edge on row $row is \"$(screen_cell 59 $row)\""
done
if [ "$(screen_cell 22 2)" = l ]; then
  screen_colours | sed -n 2p | grep -q $'\x0el' || fail "the frame's letters are not line drawing"
fi
# The caption keeps its place in the top edge.
[ "$(screen_row 2 | cut -c 31-50)" = " Lexigrid Main Menu " ] || fail "the caption moved: $(screen_row 2)"

quit_lexigrid
