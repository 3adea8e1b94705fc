# A filled grid goes on to the editor and out to other programs: fill a 15 x 15
# shape into a puzzle file, open it in Lexigrid, type the first clue, save, and
# export to .puz with that clue in it.  Then a fill that runs long shows its
# progress line on the terminal, and Ctrl-C stops it at once with status 130,
# writing nothing.
source "$(dirname "$0")/lib.sh"

list=/usr/share/dict/american-english-large
[ -r "$list" ] || { echo "SKIP: $list (wamerican-large) is not installed"; exit 77; }
shapes=$(dirname "$0")/../../bench/fill-shapes
cp "$shapes/us15-b.txt" "$E2E_WORK/shape.txt"

cd "$E2E_WORK" || fail "no working folder"
status=0
"$LEXIGRID_BIN" fill --seed 2 --title "FILLED BY HAND" -o weekend.xwd shape.txt 2>err.txt || status=$?
[ "$status" = 0 ] || fail "fill: status $status: $(cat err.txt)"
[ ! -s err.txt ] || fail "fill wrote to standard error: $(cat err.txt)"
# The puzzle's grid is the shape's, every empty cell a letter now.
"$LEXIGRID_BIN" grid weekend.xwd >grid.txt || fail "grid refused the filled puzzle"
python3 - "$E2E_WORK/shape.txt" "$E2E_WORK/grid.txt" <<'PY' || fail "the puzzle's grid is not the shape filled"
import sys
shape = open(sys.argv[1]).read().split()
grid = open(sys.argv[2]).read().split()
assert len(shape) == len(grid) == 15, (len(shape), len(grid))
for s, g in zip(shape, grid):
    for a, b in zip(s, g):
        assert (a == "#") == (b == "#") and (b == "#" or b.isalpha()), (s, g)
PY
first=$(python3 - "$E2E_WORK/grid.txt" <<'PY'
import sys
row = open(sys.argv[1]).read().split()[0]
print(row.split("#")[0])
PY
)

start_lexigrid 80 25 -- weekend.xwd
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  FILLED BY HAND"
send_key c
wait_for_text "ACROSS:"
wait_for_text "$first:"
send_text "Typed in the clue editor"
send_key Enter
wait_for_text "? Typed in the clue editor"
send_text "q"
send_key Enter
wait_for_text "Press any key to proceed..."
send_key Space
wait_for_text "SELECT >"
# Saved over the file it came from.
send_key s
wait_for_text "File exists, overwrite (y|n)?"
send_key y
wait_for_row 5 "File:    WEEKEND.XWD"
quit_lexigrid

"$LEXIGRID_BIN" export weekend.xwd weekend.puz 2>err.txt || fail "export: $(cat err.txt)"
grep -aq "Typed in the clue editor" weekend.puz || fail "the .puz file lacks the clue"
grep -aq "FILLED BY HAND" weekend.puz || fail "the .puz file lacks the title"

# A fill that runs long: its progress line, then Ctrl-C.
python3 -c "print(('.' * 7 + '\n') * 7, end='')" >open.txt
start_lexigrid 80 25 -- fill --time-limit 100 -o open.ipuz open.txt
wait_for_text "filling: "
send_key C-c
status=$(wait_for_exit)
[ "$status" = 130 ] || fail "Ctrl-C: status $status"
[ ! -e open.ipuz ] || fail "the stopped fill wrote open.ipuz"
exit 0
