# Keys from a real terminal arrive as the BIOS gives them: a function key as 0
# and its scan code, Esc with a key as Alt, an unknown escape sequence as nothing,
# a lone Esc after the escape delay, Backspace as 8, and typed Unicode as its code
# page 437 byte.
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

# Alt with a key that is no letter or digit is that key's own extended key, which
# the line input ignores: Alt-Backspace does not wipe the line as an Esc would,
# nor does Alt-Enter end it.
send_text "keep"
wait_for_text ">> keep"
send_key M-BSpace
send_key M-Enter
send_text "s"
wait_for_text ">> keeps"
# A sequence the terminal's description does not know goes whole: nothing is typed.
send_bytes 1b 5b 32 39 7e
send_text "!"
wait_for_text ">> keeps!"
_screen_lacks "[29~" || fail "the unknown sequence was typed"
_screen_lacks "Zap the current puzzle" || fail "Alt-Enter ended the title"
send_key Escape
wait_for_text_gone "keeps!"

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

quit_lexigrid unsaved
