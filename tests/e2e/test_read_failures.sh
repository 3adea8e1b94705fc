# Reads that fail part of the way into a file, and files that never end: a load
# that fails keeps the puzzle it would have replaced (so the next save cannot
# destroy the file that failed), and Folium ends every failure with a line
# naming it and exit status 1.  The failing disk is a small preloaded shim that
# fails reads of one file from a given offset on.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"
: "${READ_ERROR_SHIM:?READ_ERROR_SHIM must name the preloaded shim}"
: "${FOLIUM_BIN:?FOLIUM_BIN must name the folium program}"
# The sanitizers' run time would rather come first; the shim asks it to let
# the shim go before it.
shim_env=("LD_PRELOAD=$READ_ERROR_SHIM" "READ_ERROR_NAME=/p.xwd" "READ_ERROR_AT=65536"
  "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")

# A puzzle of 1500 records (144,000 bytes), and the one in memory.
python3 - <<'PY'
from xwd_records import record
out = record("A", 0, 0, 21, b" ", b"BIG PUZZLE")
for i in range(1499):
    out += record("M", i % 256, 0, 4, b"MOVE", b"moved word %d" % i)
open("p.xwd", "wb").write(out)
PY
write_full_puzzle a.xwd SMALL
cp p.xwd p.keep
cp a.xwd a.keep

# L of the file that fails: the line, then the old puzzle under its old name; N
# and S write that puzzle over its own file, and the file that failed stays.
start_lexigrid 80 25 "${shim_env[@]}" -- a.xwd
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 4 "Puzzle:  SMALL"
send_key l
wait_for_text "Load (read) from file:"
send_text "p.xwd"
send_key Enter
wait_for_text "Cannot read puzzle: Drive not ready or I/O error."
send_key Space
wait_for_row 4 "Puzzle:  SMALL"
expect_row 5 "File:    A.XWD"
send_key n
wait_for_text ">> "
send_text "RENAMED"
send_key Enter
wait_for_row 4 "Puzzle:  RENAMED"
send_key s
wait_for_text "File exists, overwrite (y|n)?"
send_key y
wait_for_text_gone "File exists, overwrite (y|n)?"
wait_for_row 5 "File:    A.XWD"
quit_lexigrid
cmp -s p.xwd p.keep || fail "the file that failed to load changed"
[ "$(stat -c %s a.xwd)" = "$(stat -c %s a.keep)" ] || fail "a.xwd is not the renamed puzzle: $(stat -c %s a.xwd) bytes"
python3 -c 'import sys; d=open("a.xwd","rb").read(); sys.exit(d[28:36] != b"\x07RENAMED")' ||
  fail "a.xwd does not hold the renamed title"

# Folium copying the text: the part before the failure, a line, exit status 1.
head -c 200000 /dev/urandom | base64 -w 76 >big.txt
cp big.txt p.xwd
status=0
env "${shim_env[@]}" timeout 20 "$FOLIUM_BIN" p.xwd /d </dev/null >out 2>err || status=$?
[ "$status" = 1 ] || fail "folium with a read error: exit status $status"
[ "$(cat err)" = "Cannot read P.XWD to its end: Drive not ready or I/O error." ] || fail "folium: $(cat err)"
[ "$(wc -l <out)" -lt "$(wc -l <big.txt)" ] || fail "folium copied more than was read"
# Whole lines up to the failure; the last one may be cut where the read failed.
head -n -1 out >out.whole
head -c "$(stat -c %s out.whole)" big.txt | cmp -s - out.whole || fail "folium's copy is not the start of the text"
[ "$(stat -c %s out.whole)" -gt 60000 ] || fail "folium copied only $(stat -c %s out.whole) bytes"

# Standard output closed, or onto a full disk (below, with the devices).
status=0
timeout 20 "$FOLIUM_BIN" big.txt /d </dev/null >&- 2>err || status=$?
[ "$status" = 1 ] || fail "folium to a closed standard output: exit status $status"
grep -q "^Cannot write the standard output: " err || fail "folium to a closed output: $(cat err)"

# A FIFO is refused at once, on a terminal and without one, and so is a FIFO
# as the stored last puzzle or at L.
mkfifo pipe pipe.xwd
status=0
timeout 10 "$FOLIUM_BIN" pipe /d </dev/null >out 2>err || status=$?
[ "$status" = 1 ] || fail "folium pipe: exit status $status"
[ "$(cat err)" = "Filespec invalid or file inaccessible." ] || fail "folium pipe: $(cat err)"
LEXIGRID_BIN=$FOLIUM_BIN start_lexigrid 80 25 -- pipe
status=$(wait_for_exit)
[ "$status" = 1 ] || fail "folium pipe on a terminal: exit status $status"

start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_text "SELECT >"
send_key l
wait_for_text "Load (read) from file:"
send_text "pipe.xwd"
send_key Enter
wait_for_text "File empty or of incorrect type."
send_key Space
wait_for_text "SELECT >"
send_key x
wait_for_exit >/dev/null
# The last puzzle stored as the FIFO's name: the start goes on without it.
python3 - "$E2E_CONFIG/lexigrid/lexigrid.dat" <<'PY'
import sys
block = bytearray(open(sys.argv[1], "rb").read())
name = b"pipe"
block[42:42 + 1 + len(name)] = bytes([len(name)]) + name
open(sys.argv[1], "wb").write(block)
PY
start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_text "SELECT >"
screen_text | grep -q "PIPE" && fail "the FIFO is taken as the last puzzle"
send_key x
wait_for_exit >/dev/null
[ -p pipe ] || fail "the FIFO was replaced"

# Devices in a namespace of their own: Folium refuses /dev/zero and tells a full
# disk.
if unshare -m true 2>/dev/null; then
  cat >devices.sh <<'SH'
set -eu
mount -t tmpfs tmpfs /dev
mknod -m 666 /dev/null c 1 3
mknod -m 666 /dev/full c 1 7
mknod -m 666 /dev/zero c 1 5
folium=$1
status=0
timeout 10 "$folium" /dev/zero /d </dev/null >out 2>err || status=$?
[ "$status" = 1 ] && [ "$(cat err)" = "Filespec invalid or file inaccessible." ] ||
  { echo "FAIL: folium /dev/zero: status $status, $(cat err)"; exit 1; }
status=0
timeout 10 "$folium" big.txt /d </dev/null >/dev/full 2>err || status=$?
[ "$status" = 1 ] && [ "$(cat err)" = "Cannot write the standard output: No space left on device." ] ||
  { echo "FAIL: folium onto /dev/full: status $status, $(cat err)"; exit 1; }
SH
  unshare -m bash devices.sh "$FOLIUM_BIN" >devices.out 2>&1 || fail "$(cat devices.out)"
fi
