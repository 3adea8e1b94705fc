# SIGTERM and SIGHUP while the grid editor waits, with the puzzle changed: in
# the editor's key loop and in the middle of typing a word.  The program dies of
# the signal with the terminal given back (modes and screen), the changed puzzle
# in ED.save.XWD beside it and told on the standard error, the puzzle file and
# the stored settings as they were, and no temporary file anywhere.  Closing the
# terminal itself (the pane killed) keeps the work the same way; an unchanged
# puzzle leaves no rescue file.  The next start, from the stored last puzzle or
# with the puzzle named, tells of the newer rescue file on its banner.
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
  [ "$1" = unchanged ] && return 0
  send_key +
  wait_for_text "Entry →, ↓ or <Esc>:"
  send_key Right
  wait_for_text "Word:"
  send_text "MOON"
  send_key Enter
  wait_for_text_gone "Word:"
  wait_until "MOON in row 7" eval '[ "$(screen_row 8 | cut -c 19-26)" = " M O O N" ]'
  [ "$1" = typing ] || return 0
  # A second word begun and not finished: only MOON is in the puzzle.
  send_key +
  wait_for_text "Entry →, ↓ or <Esc>:"
  send_key Down
  wait_for_text "Word:"
  send_text "HAL"
  wait_for_text "Word: HAL"
}

rescue=$E2E_WORK/ED.save.XWD

# The rescue file holds the puzzle with MOON and without the unfinished word.
expect_rescued() {
  [ -f "$rescue" ] || fail "$1: no rescue file"
  python3 - "$rescue" "$1" <<'PY'
import sys

data = open(sys.argv[1], "rb").read()
if len(data) == 0 or len(data) % 96 or b"SIGNALS" not in data[:96]:
    sys.exit(f"{sys.argv[2]}: the rescue file is no copy of the puzzle ({len(data)} bytes)")
if b"MOON" not in data or b"HAL" in data:
    sys.exit(f"{sys.argv[2]}: the rescue file does not hold the changed puzzle")
PY
}

# Nothing else was written: the puzzle and the settings as before, no
# temporary file.
expect_nothing_written() {
  cmp -s "$E2E_WORK/ED.XWD" "$E2E_ROOT/ed.orig" || fail "$1: ED.XWD changed"
  cmp -s "$settings" "$E2E_ROOT/settings.orig" || fail "$1: the settings were written"
  cmp -s "$folder" "$E2E_ROOT/folder.orig" || fail "$1: the settings' folder was written"
  local left
  left=$(find "$E2E_WORK" "$E2E_CONFIG" "$E2E_HOME" -mindepth 1 ! -path "$settings" ! -path "$folder" ! -path "$E2E_CONFIG/lexigrid" \
    ! -path "$E2E_WORK/ED.XWD" ! -path "$rescue")
  [ -z "$left" ] || fail "$1: left behind: $left"
}

for signal in TERM HUP; do
  for where in waiting typing; do
    into_editor $where
    kill -s $signal "$(program_pid)"
    status=$(wait_for_exit)
    [ "$status" = $((128 + $(kill -l $signal))) ] || fail "SIG$signal while $where: exit status $status"
    wait_for_text_gone "Lexigrid EDITOR"
    # The report on the standard error, a long line that the pane wraps.
    told="lexigrid: the unsaved puzzle was written to $E2E_WORK/ED.save.XWD"
    wait_until "the rescue told" eval 'e2e_tmux capture-pane -p -J -t "$E2E_SESSION" | grep -qxF "$told"'
    expect_terminal_restored
    expect_rescued "SIG$signal while $where"
    expect_nothing_written "SIG$signal while $where"
    rm -f "$rescue"
  done
done

# An unchanged puzzle leaves no rescue file, and nothing is told.
into_editor unchanged
kill -s HUP "$(program_pid)"
status=$(wait_for_exit)
[ "$status" = 129 ] || fail "SIGHUP with the puzzle unchanged: exit status $status"
expect_terminal_restored
[ ! -e "$rescue" ] || fail "an unchanged puzzle left a rescue file"
! screen_text | grep -q "unsaved puzzle" || fail "an unchanged puzzle was told as rescued"
expect_nothing_written "SIGHUP with the puzzle unchanged"

# The terminal goes away: the pane is killed under the editor.
into_editor waiting
pid=$(program_pid)
e2e_tmux kill-pane -t "$E2E_SESSION"
wait_until "the program to end with its terminal" eval '! kill -0 "$pid" 2>/dev/null'
expect_rescued "the terminal closed"
expect_nothing_written "the terminal closed"

# The next start finds the rescue file, newer than the puzzle, both from the
# stored last puzzle and with the puzzle named; the banner names it on a line
# of its own.
for how in stored named; do
  if [ $how = stored ]; then start_lexigrid 80 25; else start_lexigrid 80 25 -- ED.XWD; fi
  wait_for_row 23 "Press any key to proceed..."
  case $how in
    stored) expect_row 19 "  Unsaved work was kept in $E2E_WORK/ED.save.XWD" ;;
    named) expect_row 19 "  Unsaved work was kept in ED.save.XWD" ;;
  esac
  send_key Space
  wait_for_row 4 "Puzzle:  SIGNALS"
  send_key x
  [ "$(wait_for_exit)" = 0 ] || fail "the start with a rescue file ($how) did not quit"
done

# A puzzle file written after the rescue file: nothing is told.
touch -d "+1 minute" "$E2E_WORK/ED.XWD"
start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
! screen_text | grep -q "Unsaved work" || fail "an older rescue file was told"
send_key Space
wait_for_row 4 "Puzzle:  SIGNALS"
send_key x
[ "$(wait_for_exit)" = 0 ] || fail "the start with an older rescue file did not quit"
