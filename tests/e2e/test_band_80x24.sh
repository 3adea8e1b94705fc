# On the 80 x 24 terminal most people start with, the banner and the main menu
# fit without moving: the band shows screen rows 1 to 24.
source "$(dirname "$0")/lib.sh"

start_lexigrid 80 24
wait_for_row 23 "Press any key to proceed..."
expect_row 14 "V3.0b"
send_key Space

wait_for_row 2 "Lexigrid Main Menu"
expect_row 4 "Puzzle:"
expect_row 18 "SELECT >"
[ -z "$(screen_row 1 | tr -d ' ')" ] || fail "row 1 is not the screen's blank first row"
[ "$(screen_cell 22 24)" = "╚" ] || fail "the menu's bottom frame is not on row 24"
[ "$(screen_cell 59 24)" = "╝" ] || fail "the menu's bottom frame is not on row 24"

quit_lexigrid
