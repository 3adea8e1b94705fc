# Ended by a signal while the main menu shows, the program gives the terminal
# back (modes and screen) and dies of that signal.
source "$(dirname "$0")/lib.sh"

for signal in TERM HUP INT; do
  start_lexigrid 80 25
  wait_for_row 23 "Press any key to proceed..."
  send_key Space
  wait_for_row 18 "SELECT >"
  kill -s "$signal" "$(program_pid)"
  status=$(wait_for_exit)
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit status $status"
  wait_for_text_gone "Lexigrid Main Menu"
  expect_terminal_restored
done
