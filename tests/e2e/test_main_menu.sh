# A first start at 80 x 25: the banner, the main menu at its rows, the colour
# toggle, and quitting, which leaves the terminal usable and the state block stored.
source "$(dirname "$0")/lib.sh"

start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space

wait_for_row 2 "Lexigrid Main Menu"
expect_row 4 "Puzzle:"
expect_row 5 "File:"
expect_row 6 "Printer: Draft"
expect_row 8 "SELECTIONS"
expect_row 9 "Define new puzzle."
expect_row 16 "X - quit."
expect_row 18 "SELECT >"
[ "$(screen_cell 22 2)" = "╔" ] || fail "the menu's frame is not drawn with double lines"
[ "$(screen_cell 59 24)" = "╝" ] || fail "the menu's frame does not end at column 59 of row 24"

# The terminal has colours, so the menu's interior starts out blue; T turns the
# colours off and the menu comes back in black and white.
blue_interior() { screen_colours | sed -n 4p | grep -qE '\[([0-9;]*;)?44m'; }
blue_interior || fail "the menu's interior is not blue: $(screen_colours | sed -n 4p | cat -v)"
send_key t
wait_until "the menu without colours" eval '! blue_interior'
expect_row 2 "Lexigrid Main Menu"
expect_row 18 "SELECT >"

quit_lexigrid
wait_for_text_gone "Lexigrid Main Menu"
expect_terminal_restored

state=$XDG_CONFIG_HOME/lexigrid/lexigrid.dat
[ -f "$state" ] || fail "no state block in $state"
[ "$(stat -c %s "$state")" = 227 ] || fail "the state block holds $(stat -c %s "$state") bytes"
