# Text in the locale's encoding: a UTF-8 file shows its characters in Folium's
# /d and in the information viewer (each as its PC form, "?" where the PC has
# none), comes through Folium's filter unchanged, and a PC text is shown as it
# always was; a tab moves to the next multiple of 8 columns on the screen.
: "${FOLIUM_BIN:?FOLIUM_BIN must name the folium program}"
source "$(dirname "$0")/lib.sh"

printf 'caf\xc3\xa9 \xe2\x80\x9cquoted\xe2\x80\x9d num\xe2\x80\x90\r\na\tb\r\n1234567\tc\t|\r\n' >"$E2E_WORK/utf.txt"
printf 'caf\x82 \x9c5 \xc4\xc4\r\n' >"$E2E_WORK/pc.txt"

# Folium's /d.
LEXIGRID_BIN=$FOLIUM_BIN start_lexigrid 80 25 -- /d utf.txt
wait_for_row 25 "Press any key to proceed..."
expect_row 1 "café ?quoted? num?"
[ "$(screen_row 2)" = "a       b" ] || fail "row 2: \"$(screen_row 2)\""
[ "$(screen_row 3)" = "1234567 c       |" ] || fail "row 3: \"$(screen_row 3)\""
send_key Space
wait_for_exit >/dev/null

LEXIGRID_BIN=$FOLIUM_BIN start_lexigrid 80 25 -- /d pc.txt
wait_for_row 25 "Press any key to proceed..."
expect_row 1 "café £5 ──"
send_key Space
wait_for_exit >/dev/null

# The filter: a UTF-8 text's characters unchanged, a PC text turned into UTF-8.
got=$("$FOLIUM_BIN" -d "$E2E_WORK/utf.txt" | cat)
[ "$got" = "$(printf 'caf\xc3\xa9 \xe2\x80\x9cquoted\xe2\x80\x9d num\xe2\x80\x90\na\tb\n1234567\tc\t|')" ] ||
  fail "the filter gave \"$got\""
got=$("$FOLIUM_BIN" -d "$E2E_WORK/pc.txt" | cat)
[ "$got" = "café £5 ──" ] || fail "the filter gave \"$got\" for the PC text"

# The information viewer.
start_lexigrid 80 25
wait_for_text "Press any key to proceed..."
send_key Space
wait_for_text "SELECT >"
send_key v
wait_for_text "When prompted, enter the full path to Lexi.Txt."
send_text "utf.txt"
send_key Enter
wait_for_text "Press any key to proceed..."
expect_row 1 "café ?quoted? num?"
[ "$(screen_row 2)" = "a       b" ] || fail "viewer row 2: \"$(screen_row 2)\""
send_key Space
wait_for_text "SELECT >"
send_key x
wait_for_exit >/dev/null
