# Every line of a paged text is seen: a line of 80 characters takes one row, and
# on a terminal of 24 or 20 rows, which shows a band of the screen, each page of
# Folium's /d, of the information viewer (V) and of the clue preview (P, 6) is
# short enough that every line of it is in the pane at its stop, in order.
: "${FOLIUM_BIN:?FOLIUM_BIN must name the folium program}"
source "$(dirname "$0")/lib.sh"

# 30 lines of 80 characters, each ending in its number.
for i in $(seq 1 30); do printf '%s%02d\r\n' "$(printf 'w%.0s' $(seq 1 78))" "$i"; done >"$E2E_WORK/wide.txt"
for i in $(seq 1 50); do printf 'line %d\r\n' "$i"; done >"$E2E_WORK/pages.txt"
for i in $(seq 1 50); do printf 'Information line %d\r\n' "$i"; done >"$E2E_WORK/info.txt"
# 23 x 23, four across words in every row: 92 clues in reading order.
python3 - "$E2E_WORK/many.xwd" <<'PY'
import sys

from xwd_records import record

out = record("A", 0, 0, 23, b" ", b"Many clues")
n = 0
for r in range(1, 24):
    for c in (1, 7, 13, 19):
        n += 1
        out += record("A", c, r, 5, b"ABCDE", b"Clue of word %d" % n)
with open(sys.argv[1], "wb") as f:
    f.write(out)
PY

# seen PATTERN: appends the numbers of the pane's lines that match PATTERN
# (a sed expression whose \1 is the number) to $SEEN.
seen() { screen_text | sed -n "s/$1/\1/p" >>"$SEEN"; }
# in_order COUNT: every number from 1 to COUNT was seen, each for the first time
# in its turn.
in_order() {
  local got
  got=$(awk '$1 > last { print $1; last = $1 }' "$SEEN" | tr '\n' ' ')
  [ "$got" = "$(seq -s ' ' 1 "$1") " ] || fail "$2: the stops showed $(tr '\n' ' ' <"$SEEN")"
}

# At 80 x 25 the first page of 80-character lines shows lines 1 to 23 on rows 1
# to 23, and the next page the rest.
LEXIGRID_BIN=$FOLIUM_BIN start_lexigrid 80 25 -- /d wide.txt
wait_for_row 25 "Press any key to proceed, or <Esc> to abort..."
for row in 1 12 23; do
  [ "$(screen_row "$row")" = "$(sed -n "${row}p" "$E2E_WORK/wide.txt" | tr -d '\r')" ] ||
    fail "row $row is not line $row"
done
[ -z "$(screen_row 24 | tr -d ' ')" ] || fail "row 24 is not empty"
send_key Space
wait_for_row 7 "30"
send_key Space
wait_for_exit >/dev/null

for rows in 24 20; do
  # Folium's /d.
  SEEN=$E2E_ROOT/folium$rows
  : >"$SEEN"
  LEXIGRID_BIN=$FOLIUM_BIN start_lexigrid 80 "$rows" -- /d pages.txt
  for _ in 1 2 3; do
    wait_for_text "Press any key to proceed"
    seen '^line \([0-9]*\) *$'
    if _screen_has "Press any key to proceed..." && _screen_lacks "<Esc>"; then break; fi
    before=$(screen_text)
    send_key Space
    wait_until "the next page" eval '[ "$(screen_text)" != "$before" ]'
  done
  in_order 50 "folium at 80 x $rows"
  [ "$(wc -l <"$SEEN")" -le 50 ] || fail "folium at 80 x $rows showed a line twice"
  send_key Space
  wait_for_exit >/dev/null

  # The information viewer; its first use asks for the file.
  SEEN=$E2E_ROOT/viewer$rows
  : >"$SEEN"
  rm -rf "$E2E_CONFIG/lexigrid"
  start_lexigrid 80 "$rows" -- many.xwd
  wait_for_text "Press any key to proceed..."
  send_key Space
  wait_for_text "SELECT >"
  send_key v
  wait_for_text "When prompted, enter the full path to Lexi.Txt."
  send_text "info.txt"
  send_key Enter
  for _ in 1 2 3 4; do
    wait_for_text "Press any key to proceed"
    seen '^Information line \([0-9]*\) *$'
    if _screen_lacks "<Esc>"; then break; fi
    before=$(screen_text)
    send_key Space
    wait_until "the next page" eval '[ "$(screen_text)" != "$before" ]'
  done
  in_order 50 "the viewer at 80 x $rows"
  send_key Space
  wait_for_text "SELECT >"

  # The clue preview.
  SEEN=$E2E_ROOT/clues$rows
  : >"$SEEN"
  send_key p
  wait_for_text "SELECT >"
  send_key 6
  for _ in $(seq 1 8); do
    wait_for_text "Press any key to proceed..."
    seen '^ *[0-9]*: Clue of word \([0-9]*\) *$'
    grep -qx 92 "$SEEN" && break
    before=$(screen_text)
    send_key Space
    wait_until "the next page" eval '[ "$(screen_text)" != "$before" ]'
  done
  in_order 92 "the clue preview at 80 x $rows"
  send_key Space
  wait_for_text "SELECT >"
  send_key 0
  wait_for_text "X - quit."
  send_key x
  wait_for_exit >/dev/null
done
