# Keys from a real terminal arrive as the BIOS gives them: a function key as 0
# and its scan code, Esc with a letter as Alt, a lone Esc after the escape delay,
# Backspace as 8, and typed Unicode as its code page 437 byte.
source "$(dirname "$0")/lib.sh"

start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
# The banner takes the 0 of F10; its scan code 68 is the letter D, which the menu
# then takes as "Define new puzzle".
send_key F10
wait_for_text "At the prompt enter new title"
send_key Enter
wait_for_row 18 "SELECT >"

# Alt-X is 0 and 45 ("-"), which the menu ignores; an Esc and an x would quit.
send_key M-x
send_key F10
wait_for_text "At the prompt enter new title"

# A lone Esc erases the line typed so far.
send_text "junk"
wait_for_text ">> junk"
send_key Escape
wait_for_text_gone "junk"

# The euro sign has no code page 437 byte and is dropped; Backspace then takes
# back the blank before it.
send_text "Crème brûlée €"
wait_for_text ">> Crème brûlée"
send_key BSpace
send_text "s"
wait_for_text ">> Crème brûlées"
send_key Enter
wait_for_text "Zap the current puzzle (y|n)?"
send_key n
wait_for_row 4 "Puzzle:  Crème brûlées"

send_key x
wait_for_text "Quit without saving current puzzle (y|n)?"
send_key y
wait_for_text "Are you sure (y|n)?"
send_key y
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"
