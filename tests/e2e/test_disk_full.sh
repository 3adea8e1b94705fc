# Writes that fail because the disk is full, made here with a file-size limit of
# 1 KiB (ulimit -f 1: a write past it fails with EFBIG) and every file written
# larger than that.  Nothing may be lost: the file written over stays as it was,
# no part of a new file and no temporary file is left, and the reason is told,
# on standard error by the commands and on the screen by the program, which
# goes on with the puzzle in hand.  The limit also raises SIGXFSZ, which the
# shell that starts the program ignores here (test_file_size_signal.sh leaves it
# at its default).
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"
PROGRAM=$LEXIGRID_BIN
LIMIT=1024

write_full_puzzle BIG.XWD "FULL DISK"
cp BIG.XWD "$E2E_ROOT/big.orig"

# limited COMMAND...: runs COMMAND under the limit, SIGXFSZ ignored.
limited() { (trap '' XFSZ && ulimit -f $((LIMIT / 1024)) && exec "$@"); }
# No temporary file of a replacement is left in the working folder.
expect_no_leftovers() {
  local left
  left=$(find . -maxdepth 1 -name '.*' ! -name .)
  [ -z "$left" ] || fail "$1: left behind: $left"
}

# The commands: each output first made without the limit, so that it is known to
# be larger than the limit and stands as the old file; then, under the limit,
# over the old file (which stays) and under a new name (which never appears).
# NAME|COMMAND WITH @OUT@ FOR THE OUTPUT
commands=(
  "puzzle.puz|export --force BIG.XWD @OUT@"
  "puzzle.ipuz|export --force BIG.XWD @OUT@"
  "blanks.prn|print BIG.XWD --output blank --output solution --output clues --output words -o @OUT@"
  "puzzle.pdf|pdf BIG.XWD @OUT@ --solution"
  "again.xwd|import --force puzzle.puz @OUT@"
)
for case in "${commands[@]}"; do
  name=${case%%|*} template=${case#*|}
  read -ra old <<<"${template//@OUT@/$name}"
  "$PROGRAM" "${old[@]}" 2>"$E2E_ROOT/err" || fail "${old[*]} without a limit: $(cat "$E2E_ROOT/err")"
  size=$(stat -c %s "$name")
  [ "$size" -gt $LIMIT ] || fail "$name is $size bytes, within the limit"
  cp "$name" "$E2E_ROOT/old"

  for target in "$name" "new-$name"; do
    read -ra run <<<"${template//@OUT@/$target}"
    status=0
    limited "$PROGRAM" "${run[@]}" >"$E2E_ROOT/out" 2>"$E2E_ROOT/err" || status=$?
    [ "$status" = 1 ] || fail "${run[*]} under the limit: exit status $status"
    [ "$(cat "$E2E_ROOT/err")" = "error: cannot write $target: File too large" ] ||
      fail "${run[*]} under the limit said: $(cat "$E2E_ROOT/err")"
    [ ! -s "$E2E_ROOT/out" ] || fail "${run[*]} wrote to standard output"
    if [ "$target" = "$name" ]; then
      cmp -s "$name" "$E2E_ROOT/old" || fail "${run[*]} changed the old $name"
    else
      [ ! -e "$target" ] || fail "${run[*]} left $(stat -c %s "$target") bytes of $target"
    fi
    expect_no_leftovers "${run[*]}"
  done
done
cmp -s BIG.XWD "$E2E_ROOT/big.orig" || fail "BIG.XWD changed"

# The program, through a wrapper that sets the limit and ignores SIGXFSZ before
# it becomes the program.
cat >"$E2E_ROOT/limited" <<SH
#!/usr/bin/env bash
trap '' XFSZ
ulimit -f $((LIMIT / 1024))
exec "$PROGRAM" "\$@"
SH
chmod +x "$E2E_ROOT/limited"
LEXIGRID_BIN=$E2E_ROOT/limited

# A renamed puzzle saved over BIG.XWD: the reason in the dialog, the old file as
# it was, and the puzzle still changed and unsaved.
start_lexigrid 80 25 -- BIG.XWD
wait_for_text "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  FULL DISK"
send_key n
wait_for_text "At the prompt enter new title"
send_text "NEW TITLE"
send_key Enter
wait_for_row 4 "Puzzle:  NEW TITLE"
send_key s
wait_for_text "File exists, overwrite (y|n)?"
send_key y
wait_for_text "Cannot save puzzle: File too large."
wait_for_text "Press any key to proceed..."
cmp -s BIG.XWD "$E2E_ROOT/big.orig" || fail "the failed save changed BIG.XWD"
expect_no_leftovers "the failed save"
send_key Space
wait_for_row 4 "Puzzle:  NEW TITLE"
expect_row 5 "File:    BIG.XWD"
expect_row 16 "Save current puzzle to disk."

# The print files: the output menu's blank and the word lists.
send_key p
wait_for_text "4 Preview the puzzle blank."
send_key 1
wait_for_text "SELECTIONS"
send_key f
wait_for_text "Save (write) to file:"
send_text "blank.prn"
send_key Enter
wait_for_text "Cannot write the print file: File too large."
wait_for_text "Press any key to proceed..."
send_key Space
wait_for_text "4 Preview the puzzle blank."
send_key 0
wait_for_row 22 "SELECT >"
send_key w
wait_for_text "Copy to output device (y|n)?"
send_key y
wait_for_text "SELECTIONS"
send_key f
wait_for_text "Save (write) to file:"
send_text "words.prn"
send_key Enter
wait_for_text "Cannot write the print file: File too large."
wait_for_text "Press any key to proceed..."
send_key Space
wait_for_row 22 "SELECT >"
expect_row 4 "Puzzle:  NEW TITLE"
failed_print_files=$(ls blank.prn words.prn 2>/dev/null || true)

# Still unsaved: the quit asks.
quit_lexigrid unsaved
expect_terminal_restored
cmp -s BIG.XWD "$E2E_ROOT/big.orig" || fail "BIG.XWD changed"
[ -z "$failed_print_files" ] || fail "the failed print files were left: $(stat -c '%n %s bytes' $failed_print_files)"
