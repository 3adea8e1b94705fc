# Folium in a real terminal: the help screen, a file paged with /D (23 lines a
# page, the prompt on row 25 in its colours, the next page after a key, Esc
# ending the run), and a refused file, which is told again once the terminal is
# given back and ends the run with status 1.
: "${FOLIUM_BIN:?FOLIUM_BIN must name the folium program}"
# The harness runs whatever program LEXIGRID_BIN names.
LEXIGRID_BIN=$FOLIUM_BIN
source "$(dirname "$0")/lib.sh"

for i in $(seq 1 50); do printf 'line %d\r\n' "$i"; done >"$E2E_WORK/pages.txt"

# No parameters: the help screen under the title bar, then a key ends the run.
start_lexigrid 80 25
wait_for_row 14 "Press any key to proceed..."
expect_row 2 "Folium (v1.0)"
[ "$(screen_cell 50 2)" = ")" ] || fail "the title does not end in column 50"
expect_row 5 "Folium displays screen-by-screen or prints unformatted text files."
send_key Space
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "help: exit status $status"
expect_terminal_restored

# Paging: the first page, the second after a key, Esc on the second.
start_lexigrid 80 25 -- /d pages.txt
wait_for_row 25 "Press any key to proceed, or <Esc> to abort..."
expect_row 1 "line 1"
expect_row 23 "line 23"
[ -z "$(screen_row 24 | tr -d ' ')" ] || fail "row 24 is not empty: $(screen_row 24)"
[ "$(screen_cell 19 25)" = "P" ] || fail "the prompt does not start at column 18"
# Blue on cyan.
prompt_colours=$(screen_colours | sed -n 25p)
grep -qE '\[([0-9;]*;)?46m' <<<"$prompt_colours" || fail "the prompt is not on cyan: $(cat -v <<<"$prompt_colours")"
send_key Space
wait_for_row 1 "line 24"
expect_row 23 "line 46"
expect_row 25 "Press any key to proceed, or <Esc> to abort..."
send_key Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "Esc: exit status $status"
expect_terminal_restored

# To the end: the last page of 4 lines asks for a last key.
start_lexigrid 80 25 -- pages.txt -D
wait_for_row 1 "line 1"
send_key Space
wait_for_row 1 "line 24"
send_key Space
wait_for_row 1 "line 47"
expect_row 4 "line 50"
expect_row 25 "Press any key to proceed..."
_row_has 25 "<Esc>" && fail "the last prompt still offers Esc: $(screen_row 25)"
send_key Enter
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "end of text: exit status $status"

# A file that is not there: refused, and said once more after the terminal is back.
start_lexigrid 80 25 -- /d missing.txt
status=$(wait_for_exit)
[ "$status" = 1 ] || fail "refusal: exit status $status"
wait_for_text "Filespec invalid or file inaccessible."
expect_terminal_restored
