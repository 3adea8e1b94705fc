# A print queue that is missing, fails or hangs, through a stand-in lp first on
# PATH.  Folium in a terminal tells a missing lp, one that refuses the job
# without reading it and one that reads it and then fails, waits for a key and
# ends normally.  Lexigrid, waiting for an lp that never reads, goes on once that
# lp is ended from outside (told as a printer error, the next job whole), and a
# SIGTERM while it waits gives the terminal back.
source "$(dirname "$0")/lib.sh"

# The stand-in does what the file "mode" says: take (keep the job), refuse
# (exit 1 unread), fail (read it all, then exit 1), hang (note its pid, never
# read, sleep).
bin=$E2E_ROOT/bin
mkdir -p "$bin" "$E2E_ROOT/nolp"
cat >"$bin/lp" <<SH
#!/usr/bin/env bash
case \$(cat "$E2E_ROOT/mode") in
  take) cat >"$E2E_ROOT/job.part" && mv "$E2E_ROOT/job.part" "$E2E_ROOT/job" ;;
  refuse) exit 1 ;;
  fail) cat >/dev/null; exit 1 ;;
  hang) echo \$\$ >"$E2E_ROOT/lp.pid"; exec sleep 600 ;;
esac
SH
chmod +x "$bin/lp"
# A PATH without any lp: only what the pane's shell needs around the program.
for tool in bash stty mv; do ln -s "$(command -v $tool)" "$E2E_ROOT/nolp/$tool"; done
lp_mode() {
  echo "$1" >"$E2E_ROOT/mode"
  rm -f "$E2E_ROOT/lp.pid" "$E2E_ROOT/job"
}
# A hanging stand-in is ended with the test.
stop_lp() {
  if [ -s "$E2E_ROOT/lp.pid" ]; then kill "$(cat "$E2E_ROOT/lp.pid")" 2>/dev/null || true; fi
}
trap 'stop_lp; e2e_cleanup' EXIT

seq 1 30 | sed 's/^/text line /' >"$E2E_WORK/notes.txt"

# Folium: PATH|MODE|SWITCH, each a run that tells the printer cannot be reached.
LEXIGRID=$LEXIGRID_BIN
LEXIGRID_BIN=${FOLIUM_BIN:?FOLIUM_BIN must name the folium program}
# A missing lp is named; an lp that fails without a word is told as before.
for case in "$E2E_ROOT/nolp|take|" "$bin:$PATH|refuse|" "$bin:$PATH|fail|/n" "$bin:$PATH|refuse|/n"; do
  IFS='|' read -r path mode switch <<<"$case"
  lp_mode "$mode"
  start_lexigrid 80 25 "PATH=$path" -- notes.txt $switch
  if [ "$mode" = take ]; then
    wait_for_text "The printer cannot be reached: lp is not installed."
  else
    wait_for_text "The printer cannot be reached: lp is missing or refused the job."
  fi
  wait_for_text "Press any key to proceed..."
  expect_row 2 "Folium (v1.0)"
  send_key Space
  status=$(wait_for_exit)
  [ "$status" = 1 ] || fail "Folium, lp $mode $switch: exit status $status"
  expect_terminal_restored
done

# Lexigrid and an lp that never reads.
LEXIGRID_BIN=$LEXIGRID
python3 - "$E2E_WORK/LP.XWD" <<'PY'
import sys

from xwd_records import record

with open(sys.argv[1], "wb") as f:
    f.write(record("A", 0, 0, 13, b" ", b"STUCK QUEUE"))
    f.write(record("A", 1, 1, 4, b"CAFE", b"Coffee house"))
    f.write(record("D", 1, 1, 4, b"CLOD", b"Lump of earth"))
PY

# print_clues: the clue lists to the printer, from the output menu.
print_clues() {
  send_key 3
  wait_for_text "SELECTIONS"
  send_key p
}
start_lexigrid 80 25 "PATH=$bin:$PATH" -- LP.XWD
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  STUCK QUEUE"
send_key p
wait_for_text "4 Preview the puzzle blank."
lp_mode hang
print_clues
wait_until "lp to start" test -s "$E2E_ROOT/lp.pid"
kill "$(cat "$E2E_ROOT/lp.pid")"
wait_for_text "Cannot print: Device write fault."
wait_for_text "Press any key to proceed..."
send_key Space
wait_for_text "4 Preview the puzzle blank."
lp_mode take
print_clues
wait_until "the job" test -f "$E2E_ROOT/job"
grep -qF "   1: Lump of earth"$'\r' "$E2E_ROOT/job" || fail "the job after the stuck one: $(cat -A "$E2E_ROOT/job")"
wait_for_text "4 Preview the puzzle blank."

# SIGTERM while it waits for the stuck lp.
lp_mode hang
print_clues
wait_until "lp to start" test -s "$E2E_ROOT/lp.pid"
kill -s TERM "$(program_pid)"
status=$(wait_for_exit)
[ "$status" = 143 ] || fail "SIGTERM while lp hangs: exit status $status"
wait_for_text_gone "Lexigrid"
expect_terminal_restored
