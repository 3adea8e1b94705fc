# A terminal narrower than 80 or lower than 20 rows shows one line asking for a
# bigger one; once it is big enough, the screen is back exactly as it was.
source "$(dirname "$0")/lib.sh"

start_lexigrid 72 24
wait_for_row 1 "Lexigrid needs a terminal of at least 80 x 20 (this one is 72 x 24)"
[ "$(screen_text | grep -c .)" = 1 ] || fail "more than the one line shows"
# Keys typed while the screen cannot be seen do not reach the program.
send_key x
resize 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 18 "SELECT >"
before=$(screen_text)

resize 80 18
wait_for_row 1 "Lexigrid needs a terminal of at least 80 x 20 (this one is 80 x 18)"
resize 80 25
wait_for_row 18 "SELECT >"
[ "$(screen_text)" = "$before" ] || fail "the screen after the resize differs from the one before:
$(diff <(echo "$before") <(screen_text))"

# A larger terminal shows the screen in its top-left corner.
resize 100 30
wait_until "the screen in the corner" eval '[ "$(screen_text | head -n 25)" = "$before" ]'

quit_lexigrid
