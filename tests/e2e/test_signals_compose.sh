# SIGHUP while the compose screen waits: a changed draft is kept as an ipuz
# rescue file beside it (grid.ipuz gives grid.save.ipuz), told on the standard
# error, the draft's own name left alone, and the program dies of the signal with
# the terminal given back.  An unchanged draft leaves no rescue file.
source "$(dirname "$0")/lib.sh"

LIST=/usr/share/dict/american-english-large
[ -r "$LIST" ] || { echo "no $LIST on this machine" >&2; exit 77; }
rescue=$E2E_WORK/grid.save.ipuz

_cell_shows() { [ "$(screen_cell $((2 * $1 + 4)) $(($2 + 1)))" = "$3" ]; }

for case in changed unchanged; do
  start_lexigrid 80 25 -- compose --size 15 --list "$LIST" grid.ipuz
  wait_for_text "Lexigrid COMPOSE"
  if [ $case = changed ]; then
    send_key C
    wait_until "C in the first cell typed" _cell_shows 8 8 C
    send_key A
    wait_until "A in the next cell" _cell_shows 9 8 A
    send_key T
    wait_until "T in the third cell" _cell_shows 10 8 T
  fi
  kill -s HUP "$(program_pid)"
  status=$(wait_for_exit)
  [ "$status" = 129 ] || fail "SIGHUP with the draft $case: exit status $status"
  wait_for_text_gone "Lexigrid COMPOSE"
  if [ $case = changed ]; then
    told="lexigrid: the unsaved puzzle was written to grid.save.ipuz"
    wait_until "the rescue told" eval 'e2e_tmux capture-pane -p -J -t "$E2E_SESSION" | grep -qxF "$told"'
  fi
  expect_terminal_restored
  [ ! -e "$E2E_WORK/grid.ipuz" ] || fail "$case: the draft's own file was written"
  if [ $case = unchanged ]; then
    [ ! -e "$rescue" ] || fail "an unchanged draft left a rescue file"
    ! screen_text | grep -q "unsaved puzzle" || fail "an unchanged draft was told as rescued"
    continue
  fi
  python3 - "$rescue" <<'PY' || fail "the rescue file is no ipuz file holding CAT"
import json
import sys

doc = json.load(open(sys.argv[1]))
assert doc["dimensions"] == {"width": 15, "height": 15}, doc.get("dimensions")
row = doc["solution"][7]
assert row[7:10] == ["C", "A", "T"], row
PY
  left=$(find "$E2E_WORK" -mindepth 1 ! -path "$rescue")
  [ -z "$left" ] || fail "left behind: $left"
  rm -f "$rescue"
done
