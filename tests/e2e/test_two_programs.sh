# Two Lexigrids in two tmux windows on one puzzle: the first saves a change,
# and the second, saving after it, is asked before it writes over that change;
# answering n saves under another name and both changes are kept.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"

write_full_puzzle p.xwd SHARED
# The first program, in the harness's own window.
start_lexigrid 80 25 -- p.xwd
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  SHARED"
first=$E2E_SESSION

# The second, in a window of its own in the same session.
e2e_tmux new-window -d -t "$first" -n second \
  "cd $(printf %q "$E2E_WORK") && HOME=$(printf %q "$E2E_HOME") XDG_CONFIG_HOME=$(printf %q "$E2E_CONFIG") LANG=C.UTF-8 $(printf %q "$LEXIGRID_BIN") p.xwd; echo \$? >$(printf %q "$E2E_ROOT/second.status"); sleep 30"
E2E_SESSION=$first:second
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  SHARED"

# rename_and_save TITLE: N, the title, then S and y at "File exists".
rename_and_save() {
  send_key n
  wait_for_text ">> "
  send_text "$1"
  send_key Enter
  wait_for_row 4 "Puzzle:  $1"
  send_key s
  wait_for_text "File exists, overwrite (y|n)?"
  send_key y
}

E2E_SESSION=$first:0
rename_and_save "FROM THE FIRST"
wait_for_text_gone "File exists, overwrite (y|n)?"
wait_for_text "SELECT >"
title_of() { python3 -c 'import sys; d=open(sys.argv[1],"rb").read(); print(d[29:29+d[28]].decode())' "$1"; }
[ "$(title_of p.xwd)" = "FROM THE FIRST" ] || fail "the first save wrote \"$(title_of p.xwd)\""

E2E_SESSION=$first:second
rename_and_save "FROM THE SECOND"
wait_for_text "File changed on disk, overwrite (y|n)?"
send_key n
wait_for_text "Save (write) to file:"
send_text "second"
send_key Enter
wait_for_row 5 "File:    SECOND.XWD"
[ "$(title_of p.xwd)" = "FROM THE FIRST" ] || fail "the second program wrote over the first one's change"
[ "$(title_of second.Xwd)" = "FROM THE SECOND" ] || fail "second.Xwd holds \"$(title_of second.Xwd)\""
send_key x
wait_until "the second program to end" test -s "$E2E_ROOT/second.status"
[ "$(cat "$E2E_ROOT/second.status")" = 0 ] || fail "the second program's exit status $(cat "$E2E_ROOT/second.status")"

# The first saves again over its own file, which nobody else changed: one
# question only.
E2E_SESSION=$first:0
rename_and_save "FIRST AGAIN"
wait_for_text_gone "File exists, overwrite (y|n)?"
wait_for_text "SELECT >"
_screen_lacks "File changed on disk" || fail "asked about a change nobody made"
[ "$(title_of p.xwd)" = "FIRST AGAIN" ] || fail "the first program's second save wrote \"$(title_of p.xwd)\""
send_key x
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "the first program's exit status $status"
