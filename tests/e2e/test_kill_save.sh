# The interactive save of a large puzzle killed at random moments by SIGTERM,
# SIGHUP and SIGKILL, in a writable folder and in one that takes no new file
# (made immutable, which refuses new entries even to root but leaves the file in
# it writable): the file is always the whole old or the whole new puzzle, and no
# temporary file stays after the next save.  In the folder that takes no new
# file the save writes over in place, which SIGKILL can cut short: there SIGKILL
# comes only while the save asks whether to, before anything is written.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"

# About 2 MB of moved words, so that a save takes long enough to be caught.
python3 - <<'PY'
from xwd_records import record
out = record("A", 0, 0, 21, b" ", b"OLD")
for i in range(20000):
    out += record("M", i % 256, 0, 4, b"MOVE", b"a moved word with a clue long enough %d" % i)
open("old.xwd", "wb").write(out)
PY

# save_in FOLDER SIGNAL [at-question]: starts on FOLDER/big.xwd, renames it NEW
# and saves it; SIGNAL arrives a random moment after the last answer, or while
# the in-place question waits.
save_in() {
  local folder=$1 signal=$2 when=${3:-}
  start_lexigrid 80 25 -- "$folder/big.xwd"
  wait_for_row 23 "Press any key to proceed..."
  send_key Space
  wait_for_row 4 "Puzzle:  OLD"
  send_key n
  wait_for_text ">> "
  send_text NEW
  send_key Enter
  wait_for_row 4 "Puzzle:  NEW"
  send_key s
  wait_for_text "File exists, overwrite (y|n)?"
  send_key y
  if [ "$folder" = ro ]; then
    wait_for_text "Save over it in place (y|n)?"
    if [ "$when" != at-question ]; then send_key y; fi
  fi
  local pid
  pid=$(program_pid)
  if [ -n "$signal" ]; then
    sleep "0.$((RANDOM % 30))"
    kill -s "$signal" "$pid" 2>/dev/null || true
  else
    wait_for_text "SELECT >"
    wait_for_text_gone "File exists"
    send_key x
  fi
  wait_for_exit >/dev/null
}

mkdir rw ro
cp old.xwd rw/big.xwd
# The new puzzle as an undisturbed save writes it.
save_in rw ""
cp rw/big.xwd new.xwd
cmp -s new.xwd old.xwd && fail "the save changed nothing"

folders="rw"
cp old.xwd ro/big.xwd
if chattr +i ro 2>/dev/null; then
  folders="rw ro"
  trap 'chattr -i "$E2E_WORK/ro" 2>/dev/null || true; e2e_cleanup' EXIT
else
  echo "this file system cannot make a folder immutable; the in-place case is left out" >&2
fi

for folder in $folders; do
  for round in $(seq 1 6); do
    signal=$(printf 'TERM\nHUP\nKILL\n' | sed -n "$((round % 3 + 1))p")
    when=
    [ "$folder" = ro ] && [ "$signal" = KILL ] && when=at-question
    cat old.xwd >"$folder/big.xwd"
    save_in "$folder" "$signal" "$when"
    if ! cmp -s "$folder/big.xwd" old.xwd && ! cmp -s "$folder/big.xwd" new.xwd; then
      fail "$folder/big.xwd after SIG$signal in round $round: neither the old nor the new puzzle ($(stat -c %s "$folder/big.xwd") bytes)"
    fi
  done
  # A temporary file a killed save may have left goes with the next save.
  cat old.xwd >"$folder/big.xwd"
  save_in "$folder" ""
  cmp -s "$folder/big.xwd" new.xwd || fail "the last save in $folder did not write the new puzzle"
  leftovers=$(find "$folder" -name '.big.xwd.*')
  [ -z "$leftovers" ] || fail "temporary files stayed after the next save: $leftovers"
done
