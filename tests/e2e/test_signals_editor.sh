# SIGTERM and SIGHUP while the grid editor waits, with the puzzle changed: in
# the editor's key loop and in the middle of typing a word.  The program dies of
# the signal with the terminal given back (modes and screen), the puzzle file
# and the stored settings as they were, and no temporary file anywhere.  Closing
# the terminal itself (the pane killed) ends it the same way.
source "$(dirname "$0")/lib.sh"

python3 - "$E2E_WORK/ED.XWD" <<'PY'
import sys

from xwd_records import record

with open(sys.argv[1], "wb") as f:
    f.write(record("A", 0, 0, 13, b" ", b"SIGNALS"))
    f.write(record("A", 1, 1, 4, b"CAFE", b"Coffee house"))
    f.write(record("D", 1, 1, 4, b"CLOD", b"Lump of earth"))
PY
cp "$E2E_WORK/ED.XWD" "$E2E_ROOT/ed.orig"

# A first run stores the settings with ED.XWD as the last puzzle.
start_lexigrid 80 25 -- ED.XWD
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  SIGNALS"
send_key x
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "the first run's exit status $status"
settings=$E2E_CONFIG/lexigrid/lexigrid.dat
cp "$settings" "$E2E_ROOT/settings.orig"
# Beside the block, the folder ED.XWD was named in.
folder=$E2E_CONFIG/lexigrid/lexigrid.folder
cp "$folder" "$E2E_ROOT/folder.orig"

# The editor with a word put in and the lateral symmetry turned on (a setting
# that a quit would store), waiting in its key loop or, with "typing", at the
# word prompt with half a word typed.
into_editor() {
  start_lexigrid 80 25
  wait_for_row 23 "Press any key to proceed..."
  send_key Space
  wait_for_row 4 "Puzzle:  SIGNALS"
  send_key e
  wait_for_text "Lexigrid EDITOR V3.0b"
  send_key 9
  wait_until "the lateral marks" eval '[ "$(screen_cell 32 2)" = + ]'
  send_key +
  wait_for_text "Entry →, ↓ or <Esc>:"
  send_key Right
  wait_for_text "Word:"
  if [ "$1" = typing ]; then
    send_text "HAL"
    wait_for_text "Word: HAL"
    return
  fi
  send_text "MOON"
  send_key Enter
  wait_for_text_gone "Word:"
  wait_until "MOON in row 7" eval '[ "$(screen_row 8 | cut -c 19-26)" = " M O O N" ]'
}

# Nothing was written: the puzzle and the settings as before, no temporary file.
expect_nothing_written() {
  cmp -s "$E2E_WORK/ED.XWD" "$E2E_ROOT/ed.orig" || fail "$1: ED.XWD changed"
  cmp -s "$settings" "$E2E_ROOT/settings.orig" || fail "$1: the settings were written"
  cmp -s "$folder" "$E2E_ROOT/folder.orig" || fail "$1: the settings' folder was written"
  local left
  left=$(find "$E2E_WORK" "$E2E_CONFIG" "$E2E_HOME" -mindepth 1 ! -path "$settings" ! -path "$folder" ! -path "$E2E_CONFIG/lexigrid" \
    ! -path "$E2E_WORK/ED.XWD")
  [ -z "$left" ] || fail "$1: left behind: $left"
}

for signal in TERM HUP; do
  for where in waiting typing; do
    into_editor $where
    kill -s $signal "$(program_pid)"
    status=$(wait_for_exit)
    [ "$status" = $((128 + $(kill -l $signal))) ] || fail "SIG$signal while $where: exit status $status"
    wait_for_text_gone "Lexigrid EDITOR"
    expect_terminal_restored
    expect_nothing_written "SIG$signal while $where"
  done
done

# The terminal goes away: the pane is killed under the editor.
into_editor waiting
pid=$(program_pid)
e2e_tmux kill-pane -t "$E2E_SESSION"
wait_until "the program to end with its terminal" eval '! kill -0 "$pid" 2>/dev/null'
expect_nothing_written "the terminal closed"
