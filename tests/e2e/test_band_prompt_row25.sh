# On an 80 x 24 terminal the band follows the cursor: a prompt on screen row 25
# moves the band down by one row, and the cursor back on row 1 moves it up again.
source "$(dirname "$0")/lib.sh"
: "${BAND_PROBE_BIN:?BAND_PROBE_BIN must name the band probe}"
LEXIGRID_BIN=$BAND_PROBE_BIN

start_lexigrid 80 24
wait_for_row 1 "row  1"
expect_row 24 "row 24"
send_key Space

wait_for_row 24 "row 25 prompt>"
expect_row 1 "row  2"
expect_row 23 "row 24"
send_key Space

wait_for_row 1 "row  1"
expect_row 24 "row 24"
send_key Space
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"
expect_terminal_restored
