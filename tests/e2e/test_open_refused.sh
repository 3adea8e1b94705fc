# A puzzle named on the command line that cannot be loaded: one line on standard
# error and exit status 1, before the terminal is taken over (so also without
# one), and no settings stored.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"

: >empty.xwd
for case in "missing.xwd|error: cannot read missing.xwd: No such file or directory" \
  "empty.xwd|File empty or of incorrect type."; do
  name=${case%%|*} line=${case#*|}

  # In a terminal: the line is all the pane shows, and the terminal's modes are
  # a shell's.
  start_lexigrid 80 25 -- "$name"
  status=$(wait_for_exit)
  [ "$status" = 1 ] || fail "$name: exit status $status"
  [ "$(screen_row 1)" = "$line" ] || fail "$name: the pane shows \"$(screen_row 1)\""
  [ -z "$(screen_text | sed 1d | tr -d ' \n')" ] || fail "$name: the pane shows more than the line"
  expect_terminal_restored

  # Without one: the same line, not the complaint about the terminal.
  status=0
  "$LEXIGRID_BIN" "$name" </dev/null >out 2>err || status=$?
  [ "$status" = 1 ] || fail "$name without a terminal: exit status $status"
  [ "$(cat err)" = "$line" ] || fail "$name without a terminal: standard error is \"$(cat err)\""
  [ ! -s out ] || fail "$name without a terminal: standard output is \"$(cat out)\""
done
[ ! -e "$E2E_CONFIG/lexigrid" ] || fail "settings were stored: $(ls -R "$E2E_CONFIG")"
