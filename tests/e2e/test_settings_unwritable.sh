# A settings folder the program cannot write (tests run as root, so the folder
# is made impossible rather than forbidden: a path through a regular file, or a
# directory where the settings file belongs).  The program starts with the
# fresh values, quits silently with status 0 and the terminal restored, leaves
# nothing behind, and the next start has the fresh values again.
source "$(dirname "$0")/lib.sh"

printf 'not a folder\n' >"$E2E_ROOT/afile"
mkdir -p "$E2E_ROOT/lexigrid-a-file" "$E2E_ROOT/dat-a-folder/lexigrid/lexigrid.dat"
printf 'not a folder\n' >"$E2E_ROOT/lexigrid-a-file/lexigrid"

# WHAT|SETTINGS (the environment on top of the harness's)
cases=(
  "the configuration folder under a file|XDG_CONFIG_HOME=$E2E_ROOT/afile/cfg"
  "the home folder a file|XDG_CONFIG_HOME= HOME=$E2E_ROOT/afile"
  "the program's folder a file|XDG_CONFIG_HOME=$E2E_ROOT/lexigrid-a-file"
  "the settings file a folder|XDG_CONFIG_HOME=$E2E_ROOT/dat-a-folder"
)

# The menu of a fresh start: no puzzle, no file, the draft printer.
expect_fresh() {
  wait_for_row 23 "Press any key to proceed..."
  send_key Space
  wait_for_row 18 "SELECT >"
  [ "$(screen_row 4 | tr -s ' ')" = " ║ Puzzle: ║" ] || fail "$1: not a fresh puzzle line: $(screen_row 4)"
  [ "$(screen_row 5 | tr -s ' ')" = " ║ File: ║" ] || fail "$1: not a fresh file line: $(screen_row 5)"
  expect_row 6 "Printer: Draft"
}

# Everything in the places the program might store in, before and after.
places() { find "$E2E_ROOT/afile" "$E2E_ROOT/lexigrid-a-file" "$E2E_ROOT/dat-a-folder" "$E2E_HOME" "$E2E_CONFIG" | sort; }
before=$(places)
for case in "${cases[@]}"; do
  what=${case%%|*}
  read -ra settings <<<"${case#*|}"
  for start in 1 2; do
    start_lexigrid 80 25 "${settings[@]}"
    expect_fresh "$what, start $start"
    # Something to store: another printer.
    send_key m
    wait_for_text "1 IBM Proprinter - small."
    send_key 3
    wait_for_row 6 "Printer: HPL small"
    send_key x
    status=$(wait_for_exit)
    [ "$status" = 0 ] || fail "$what: exit status $status"
    [ -z "$(screen_text | tr -d ' \n')" ] || fail "$what: the quit left words on the terminal"
    expect_terminal_restored
  done
  grep -qx 'not a folder' "$E2E_ROOT/afile" || fail "$what: afile changed"
done
after=$(places)
[ "$before" = "$after" ] || fail "files came or went: $(diff <(echo "$before") <(echo "$after"))"
