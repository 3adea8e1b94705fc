# SIGHUP while the compose screen waits: a changed draft is kept as an ipuz
# rescue file beside it (grid.ipuz gives grid.save.ipuz), told on the standard
# error, the draft's own name left alone, and the program dies of the signal with
# the terminal given back.  An unchanged draft leaves no rescue file.  The next
# compose of the draft tells of the rescue file on its first screen (or, for a
# draft never saved that cannot be opened, on the standard error), and the
# rescue file opens as a draft of its own.
source "$(dirname "$0")/lib.sh"

LIST=/usr/share/dict/american-english-large
[ -r "$LIST" ] || { echo "no $LIST on this machine" >&2; exit 77; }
rescue=$E2E_WORK/grid.save.ipuz
draft=$E2E_WORK/grid.ipuz
told_on_screen="Unsaved work was kept in grid.save.ipuz (lexigrid compose grid.save.ipuz)"

_cell_shows() { [ "$(screen_cell $((2 * $1 + 4)) $(($2 + 1)))" = "$3" ]; }

# type_letter L COLUMN: L into row 8 at that column, seen on the screen.
type_letter() {
  send_key "$1"
  wait_until "$1 typed" _cell_shows "$2" 8 "$1"
}

# leave_compose: Esc on a draft with nothing unsaved ends the program with 0.
leave_compose() {
  send_key Escape
  local status
  status=$(wait_for_exit)
  [ "$status" = 0 ] || fail "leaving compose: exit status $status"
}

for case in changed saved unchanged; do
  rm -f "$draft" "$rescue"
  start_lexigrid 80 25 -- compose --size 15 --list "$LIST" grid.ipuz
  wait_for_text "Lexigrid COMPOSE"
  ! screen_text | grep -qF "Unsaved work" || fail "$case: a rescue file told before there was one"
  case $case in
    changed)
      type_letter C 8
      type_letter A 9
      type_letter T 10
      ;;
    saved)
      # C saved, then A and T typed after the save.
      type_letter C 8
      send_key C-s
      wait_for_text "Saved GRID.IPUZ."
      type_letter A 9
      type_letter T 10
      ;;
  esac
  [ $case = saved ] && saved_sum=$(md5sum <"$draft")
  kill -s HUP "$(program_pid)"
  status=$(wait_for_exit)
  [ "$status" = 129 ] || fail "SIGHUP with the draft $case: exit status $status"
  wait_for_text_gone "Lexigrid COMPOSE"
  if [ $case != unchanged ]; then
    told="lexigrid: the unsaved puzzle was written to grid.save.ipuz"
    wait_until "the rescue told" eval 'e2e_tmux capture-pane -p -J -t "$E2E_SESSION" | grep -qxF "$told"'
  fi
  expect_terminal_restored
  if [ $case = saved ]; then
    [ "$(md5sum <"$draft")" = "$saved_sum" ] || fail "the saved draft was written at the hang-up"
  else
    [ ! -e "$draft" ] || fail "$case: the draft's own file was written"
  fi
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
  left=$(find "$E2E_WORK" -mindepth 1 ! -path "$rescue" ! -path "$draft")
  [ -z "$left" ] || fail "left behind: $left"

  rescue_sum=$(md5sum <"$rescue")
  if [ $case = changed ]; then
    # The draft was never saved: opening it fails, and says where the work is.
    err=$(cd "$E2E_WORK" && "$LEXIGRID_BIN" compose --list "$LIST" grid.ipuz 2>&1 >/dev/null </dev/null) &&
      fail "compose of a draft never saved opened"
    grep -qxF "(unsaved work was kept in grid.save.ipuz: lexigrid compose grid.save.ipuz opens it)" <<<"$err" ||
      fail "the rescue file is not told on the standard error: $err"
    start_lexigrid 80 25 -- compose --size 15 --list "$LIST" grid.ipuz
  else
    start_lexigrid 80 25 -- compose --list "$LIST" grid.ipuz
  fi
  wait_for_text "Lexigrid COMPOSE"
  wait_for_row 1 "$told_on_screen"
  [ $case = saved ] && { _cell_shows 8 8 C || fail "the saved draft does not hold its C"; }
  leave_compose
  [ "$(md5sum <"$rescue")" = "$rescue_sum" ] || fail "$case: opening the draft changed the rescue file"
  if [ $case = saved ]; then
    [ "$(md5sum <"$draft")" = "$saved_sum" ] || fail "opening the draft changed it"
  else
    [ ! -e "$draft" ] || fail "$case: opening the draft wrote it"
  fi

  # The rescue file opens as a draft of its own, with the work in it.
  start_lexigrid 80 25 -- compose --list "$LIST" grid.save.ipuz
  wait_for_text "Lexigrid COMPOSE"
  for col in 8 9 10; do
    letter=$(cut -c$((col - 7)) <<<CAT)
    wait_until "the kept $letter" _cell_shows $col 8 "$letter"
  done
  ! screen_text | grep -qF "Unsaved work" || fail "$case: the rescue file told of a rescue of its own"
  leave_compose
done
