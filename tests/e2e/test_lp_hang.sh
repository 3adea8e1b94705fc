# An lp that hangs: started, it never reads its job and never ends.  Neither
# program may hang with it: while it waits the screen says that the output is
# under way, and Esc (or the program's own patience) brings it back within half
# a minute: Lexigrid tells the printer error and returns to the menu it came
# from, with the puzzle in hand; Folium ends as after any Esc.  Each case runs
# on its own, and the test fails if any of them does.
source "$(dirname "$0")/lib.sh"

bin=$E2E_ROOT/bin
mkdir -p "$bin"
cat >"$bin/lp" <<SH
#!/usr/bin/env bash
echo \$\$ >>"$E2E_ROOT/lp.pids"
exec sleep 600
SH
chmod +x "$bin/lp"
# The stand-ins still sleeping are ended with the test.
stop_lps() {
  local pid
  [ -f "$E2E_ROOT/lp.pids" ] || return 0
  while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$E2E_ROOT/lp.pids"
}
trap 'stop_lps; e2e_cleanup' EXIT
lp_count() { [ -f "$E2E_ROOT/lp.pids" ] && wc -l <"$E2E_ROOT/lp.pids" || echo 0; }

python3 - "$E2E_WORK/LP.XWD" <<'PY'
import sys

from xwd_records import record

with open(sys.argv[1], "wb") as f:
    f.write(record("A", 0, 0, 13, b" ", b"STUCK QUEUE"))
    f.write(record("A", 1, 1, 4, b"CAFE", b"Coffee house"))
    f.write(record("D", 1, 1, 4, b"CLOD", b"Lump of earth"))
PY
seq 1 30 | sed 's/^/text line /' >"$E2E_WORK/notes.txt"

# until_back DESCRIPTION COMMAND...: as wait_until, with half a minute to go.
until_back() { E2E_TIMEOUT=30 wait_until "$@"; }

# stuck_job LPS UNDER_WAY MENU_LINE: the job has gone to a hanging lp, the one
# after the LPS started before; the screen tells that the output is under way
# (UNDER_WAY), and after Esc the printer error with its pause comes, then
# MENU_LINE.  Where the program gives up by itself, the Esc may answer the pause.
stuck_job() {
  local menu=$3
  wait_until "lp to start" eval '[ "$(lp_count)" -gt '"$1"' ]'
  wait_for_text "$2"
  send_key Escape
  until_back "the printer error or the menu" eval '_screen_has "Cannot print: " || _screen_has "$menu"'
  if ! _screen_has "$menu"; then
    wait_for_text "Press any key to proceed..."
    send_key Space
  fi
  wait_for_text "$menu"
}

lexigrid_menu() {
  start_lexigrid 80 25 "PATH=$bin:$PATH" -- LP.XWD
  wait_for_row 23 "Press any key to proceed..."
  send_key Space
  wait_for_row 4 "Puzzle:  STUCK QUEUE"
}

# Lexigrid's output menu: the clue lists to the printer.
output_menu_case() {
  lexigrid_menu
  send_key p
  wait_for_text "4 Preview the puzzle blank."
  local lps
  lps=$(lp_count)
  send_key 3
  wait_for_text "SELECTIONS"
  send_key p
  stuck_job "$lps" "Outputting file, stand by ..." "4 Preview the puzzle blank."
  send_key 0
  wait_for_row 21 "SELECT >"
  expect_row 4 "Puzzle:  STUCK QUEUE"
}

# Lexigrid's word lists to the printer.
word_lists_case() {
  lexigrid_menu
  send_key w
  wait_for_text "Copy to output device (y|n)?"
  local lps
  lps=$(lp_count)
  send_key y
  wait_for_text "SELECTIONS"
  send_key p
  stuck_job "$lps" "Standby, printing list..." "Lexigrid Main Menu"
  expect_row 4 "Puzzle:  STUCK QUEUE"
}

# Folium printing: Esc ends the run.
folium_case() {
  local lps
  lps=$(lp_count)
  LEXIGRID_BIN=$FOLIUM_BIN start_lexigrid 80 25 "PATH=$bin:$PATH" -- notes.txt
  wait_for_text "Printing NOTES.TXT."
  wait_until "lp to start" eval '[ "$(lp_count)" -gt '"$lps"' ]'
  send_key Escape
  until_back "Folium to end" test -f "$E2E_RUN/status"
  [ "$(cat "$E2E_RUN/status")" = 0 ] || fail "Folium's exit status $(cat "$E2E_RUN/status")"
  expect_terminal_restored
}

: "${FOLIUM_BIN:?FOLIUM_BIN must name the folium program}"
failed=()
for case in output_menu_case word_lists_case folium_case; do
  ("$case") || failed+=("$case")
done
[ ${#failed[@]} = 0 ] || {
  echo "FAIL: ${failed[*]}" >&2
  exit 1
}
