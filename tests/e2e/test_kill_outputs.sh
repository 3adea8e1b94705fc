# Commands killed at random moments while they write a large output over an
# older one, by SIGTERM, SIGHUP, SIGINT and SIGKILL, in a writable folder and
# through a file of two names (written over in place): the output is always the
# whole old or the whole new content, and no temporary file stays after the
# next run.  The one exception is SIGKILL during a write in place, which no
# program can hold off: the file is then the new content as far as it got, the
# rest of the room reserved for it (the old bytes, then zeros), and both names
# still show the same file.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"

# A puzzle whose clue lists make a print file of about 300 KB.
python3 - <<'PY'
from xwd_records import record
out = record("A", 0, 0, 23, b" ", b"BIG")
for i in range(3000):
    out += record("M", i % 256, 0, 4, b"MOVE", b"a moved word with a clue long enough %d" % i)
for r in range(1, 24, 2):
    out += record("A", 1, r, 23, b"W" * 23, b"Across clue of row %d, long enough to fill the field of its" % r)
open("big.xwd", "wb").write(out)
PY
"$LEXIGRID_BIN" print big.xwd --output words -o new.txt 2>/dev/null
[ "$(stat -c %s new.txt)" -gt 100000 ] || fail "the output is too small to be caught half way: $(stat -c %s new.txt)"
echo "the old content" >old.txt

# Whether FILE is what a write in place of new.txt over old.txt leaves when it
# is cut short: new.txt's first bytes, then old.txt's bytes from there, then
# zeros, to the size of new.txt.
cut_short_in_place() {
  python3 - "$1" <<'PY'
import sys
got = open(sys.argv[1], "rb").read()
new = open("new.txt", "rb").read()
old = open("old.txt", "rb").read()
if len(got) != len(new):
    sys.exit(1)
done = 0
while done < len(got) and got[done] == new[done]:
    done += 1
rest = old[done:] + bytes(len(got))
sys.exit(0 if got[done:] == rest[: len(got) - done] else 1)
PY
}

for target in plain.txt linked.txt; do
  cp old.txt "$target"
  [ "$target" = linked.txt ] && ln -f linked.txt other-name.txt
  for round in $(seq 1 24); do
    signal=$(printf 'TERM\nHUP\nINT\nKILL\n' | sed -n "$((round % 4 + 1))p")
    "$LEXIGRID_BIN" print big.xwd --output words -o "$target" 2>/dev/null &
    pid=$!
    sleep "0.00$((RANDOM % 10))"
    kill -s "$signal" "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if ! cmp -s "$target" old.txt && ! cmp -s "$target" new.txt &&
      ! { [ "$target" = linked.txt ] && [ "$signal" = KILL ] && cut_short_in_place "$target"; }; then
      fail "$target after SIG$signal in round $round: neither the old nor the new content ($(stat -c %s "$target") bytes)"
    fi
    if [ "$target" = linked.txt ]; then
      cmp -s linked.txt other-name.txt || fail "the two names differ after SIG$signal in round $round"
    fi
    cp old.txt "$target.reset" && cat "$target.reset" >"$target" && rm "$target.reset"
  done
done
# A temporary file a killed run may have left goes with the next run.
"$LEXIGRID_BIN" print big.xwd --output words -o plain.txt 2>/dev/null
leftovers=$(find . -name '.plain.txt.*.tmp')
[ -z "$leftovers" ] || fail "temporary files stayed after the next run: $leftovers"
cmp -s plain.txt new.txt || fail "the last run did not write the output"
