# Printing through a real print spooler: a CUPS daemon of the test's own, on a
# free loopback port with its configuration, spool, state and logs in the test's
# folder, and a raw queue whose device is a stand-in network printer (a listener
# on another loopback port that keeps each job it is sent in a file).  The
# program prints as a user does, P, then the output, then P for the printer,
# and lp finds the queue the way it always does, through CUPS_SERVER and the
# server's default destination.
#
# A raw job must reach the device byte for byte as the print file holds it, a
# text job as the print file's CP437 turned into UTF-8; a disabled queue keeps
# the job until it is enabled again; a queue that refuses jobs, and a spooler
# that is gone, give the printer error line and the program goes on.
#
# The device is a socket, not a file: CUPS writes nothing to a file: device
# unless a filter runs, and no filter runs for a raw queue or a raw job.
#
# Exit status 77 (skipped) when CUPS is not installed or its daemon cannot run
# here.
source "$(dirname "$0")/lib.sh" || exit 1

skip() {
  echo "SKIP: $*"
  exit 77
}

for tool in cupsd lpadmin lp lpstat cupsenable cupsdisable cupsaccept cupsreject cupsfilter pdfinfo python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (CUPS: packages cups and cups-client)"
done
socket_backend=""
for dir in /usr/lib/cups/backend /usr/libexec/cups/backend; do
  [ -x "$dir/socket" ] && socket_backend=$dir/socket
done
[ -n "$socket_backend" ] || skip "CUPS's socket backend is not installed"

# Every command that talks to the spooler is bounded.
CUPS_WAIT=20
bounded() { timeout "$CUPS_WAIT" "$@"; }

# The daemon runs as root and hands the job to the backend as the user lp, which
# must reach the spool below the test's folder.
chmod 711 "$E2E_ROOT"
CUPS_DIR=$E2E_ROOT/cups
PRINTER_OUT=$E2E_ROOT/printer
mkdir -p "$CUPS_DIR"/{conf,spool,spool/tmp,state,cache,log} "$PRINTER_OUT"
chmod 755 "$CUPS_DIR"

CUPSD_PID=""
PRINTER_PID=""
# Whether a process this shell started has ended (a zombie counts as ended).
ended() { ! ps -o stat= -p "$1" 2>/dev/null | grep -qv Z; }
# stop PID: asks it to end, gives it five seconds, then ends it.
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 50); do
    ended "$1" && break
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cups_cleanup() {
  [ -z "$CUPSD_PID" ] || stop "$CUPSD_PID"
  [ -z "$PRINTER_PID" ] || stop "$PRINTER_PID"
  e2e_cleanup
}
trap cups_cleanup EXIT

# The stand-in printer: one connection is one job, kept whole in jobN once the
# backend has closed its side.  It ends by itself after a few minutes at most.
cat >"$E2E_ROOT/printer.py" <<'PY'
import os, socket, sys, time

out = sys.argv[1]
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(4)
with open(os.path.join(out, "port.part"), "w") as f:
    f.write(str(listener.getsockname()[1]))
os.rename(os.path.join(out, "port.part"), os.path.join(out, "port"))
deadline = time.time() + 300
jobs = 0
while time.time() < deadline:
    listener.settimeout(max(1, deadline - time.time()))
    try:
        conn, _ = listener.accept()
    except socket.timeout:
        break
    conn.settimeout(30)
    data = bytearray()
    try:
        while True:
            piece = conn.recv(65536)
            if not piece:
                break
            data += piece
    except socket.timeout:
        pass
    conn.close()
    jobs += 1
    path = os.path.join(out, "job%d" % jobs)
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.rename(path + ".part", path)
PY
python3 "$E2E_ROOT/printer.py" "$PRINTER_OUT" &
PRINTER_PID=$!
wait_until "the stand-in printer to listen" test -s "$PRINTER_OUT/port"
printer_port=$(cat "$PRINTER_OUT/port")

cups_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$CUPS_DIR/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$cups_port
LogLevel debug
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$CUPS_DIR/conf/cups-files.conf" <<CONF
ServerRoot $CUPS_DIR/conf
RequestRoot $CUPS_DIR/spool
StateDir $CUPS_DIR/state
CacheDir $CUPS_DIR/cache
TempDir $CUPS_DIR/spool/tmp
AccessLog $CUPS_DIR/log/access_log
ErrorLog $CUPS_DIR/log/error_log
PageLog $CUPS_DIR/log/page_log
Printcap $CUPS_DIR/printcap
CONF

cupsd -f -c "$CUPS_DIR/conf/cupsd.conf" -s "$CUPS_DIR/conf/cups-files.conf" >"$CUPS_DIR/log/cupsd.out" 2>&1 &
CUPSD_PID=$!
export CUPS_SERVER=127.0.0.1:$cups_port

# What cupsd said, less its bookkeeping.
cupsd_log() {
  cat "$CUPS_DIR/log/cupsd.out" 2>/dev/null || true
  grep -v -e cupsdSetBusyState -e cupsdMarkDirty -e "\[Client " "$CUPS_DIR/log/error_log" 2>/dev/null | tail -n 30 || true
}
deadline=$((SECONDS + CUPS_WAIT))
until [[ "$(bounded lpstat -r 2>/dev/null || true)" == *"is running"* ]]; do
  if ! kill -0 "$CUPSD_PID" 2>/dev/null; then
    cupsd_log
    skip "cupsd could not run here (it ended at once; its log is above)"
  fi
  if [ $SECONDS -ge $deadline ]; then
    cupsd_log
    skip "cupsd did not answer on 127.0.0.1:$cups_port within $CUPS_WAIT s (its log is above)"
  fi
  sleep 0.1
done

QUEUE=lexigrid_test
# lpadmin warns that raw queues are deprecated; CUPS 2.4 still makes them.
if ! bounded lpadmin -p "$QUEUE" -E -v "socket://127.0.0.1:$printer_port/?snmp=false" -m raw 2>"$CUPS_DIR/log/lpadmin"; then
  cat "$CUPS_DIR/log/lpadmin" >&2
  cupsd_log >&2
  fail "lpadmin could not make the raw queue"
fi
bounded lpadmin -d "$QUEUE" || fail "lpadmin could not make $QUEUE the default destination"

# The puzzle: a few words, one clue with code page 437's e acute (0x82) and
# sharp s (0xE1), so that the text job has something to turn into UTF-8.
python3 - "$E2E_WORK/SPOOL.XWD" <<'PY'
import sys

def record(kind, col, row, word, clue, length=None):
    rec = bytearray(96)
    rec[0:4] = bytes([ord(kind), col, row, len(word) if length is None else length])
    rec[4] = len(word)
    rec[5:5 + len(word)] = word
    rec[28] = len(clue)
    rec[29:29 + len(clue)] = clue
    return bytes(rec)

with open(sys.argv[1], "wb") as f:
    f.write(record("A", 0, 0, b" ", b"SPOOLED", 13))
    f.write(record("A", 1, 1, b"CAFE", b"Caf\x82 or stra\xe1e"))
    f.write(record("A", 1, 3, b"OWL", b"Night bird"))
    f.write(record("D", 1, 1, b"CLOT", b"Lump"))
PY

# A job arrives whole at the stand-in printer as job file N.
wait_for_job() { wait_until "job $1 at the printer" test -f "$PRINTER_OUT/job$1"; }
expect_job_bytes() {
  if ! cmp -s "$2" "$PRINTER_OUT/job$1"; then
    diff <(od -An -tx1 -v -w16 "$2") <(od -An -tx1 -v -w16 "$PRINTER_OUT/job$1") | head -20 | sed 's/^/  /' >&2 || true
    fail "job $1 differs from $(basename "$2") (< expected, > printed)"
  fi
}
jobs_at_printer() { find "$PRINTER_OUT" -name 'job*' ! -name '*.part' | wc -l; }

start_lexigrid 80 25 "CUPS_SERVER=$CUPS_SERVER"
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 18 "SELECT >"
send_key l
wait_for_text "Load (read) from file:"
send_text "spool"
send_key Enter
wait_for_row 4 "Puzzle:  SPOOLED"

# The IBM small printer: its blanks are raw jobs.
send_key m
wait_for_text "1 IBM Proprinter - small."
send_key 1
wait_for_row 6 "Printer: IBM small"
send_key p
wait_for_text "4 Preview the puzzle blank."

# output KEY DESTINATION [NAME]: output KEY to the printer (p) or to the print
# file NAME (f), and back at the output menu.
output() {
  send_key "$1"
  wait_for_text "SELECTIONS"
  send_key "$2"
  if [ "$2" = f ]; then
    wait_for_text "Save (write) to file:"
    send_text "$3"
    send_key Enter
  fi
  wait_for_text "4 Preview the puzzle blank."
  _screen_lacks "SELECTIONS" || fail "the destination dialog stayed open"
}
# The printer error line, then back at the output menu after a key.
expect_printer_error() {
  wait_for_text "Cannot print: "
  wait_for_text "Press any key to proceed..."
  send_key Space
  wait_for_text "4 Preview the puzzle blank."
}

# A raw job: the blank with the printer's command strings, unchanged.
output 1 f BLANK.PRN
output 1 p
wait_for_job 1
expect_job_bytes 1 "$E2E_WORK/BLANK.PRN"

# A text job: the clue lists, code page 437 turned into UTF-8 on the way.
output 3 f CLUES.TXT
python3 -c 'import sys; sys.stdout.buffer.write(open(sys.argv[1], "rb").read().decode("cp437").encode())' \
  "$E2E_WORK/CLUES.TXT" >"$E2E_ROOT/clues.utf8"
grep -q "Café or straße" "$E2E_ROOT/clues.utf8" || fail "the clue lists lack the clue with e acute and sharp s"
output 3 p
wait_for_job 2
expect_job_bytes 2 "$E2E_ROOT/clues.utf8"

# A disabled queue takes the job and holds it: no error, and nothing printed
# until the queue is enabled again.
bounded cupsdisable "$QUEUE"
output 1 p
_screen_lacks "Cannot print" || fail "a job for a disabled queue was told as an error"
held=$(bounded lpstat -o "$QUEUE" | wc -l)
[ "$held" = 1 ] || fail "the disabled queue holds $held jobs: $(bounded lpstat -o "$QUEUE")"
[ "$(jobs_at_printer)" = 2 ] || fail "a job reached the printer through a disabled queue"

# A queue that refuses jobs: lp fails, and the program says so.
bounded cupsreject "$QUEUE"
send_key 1
wait_for_text "SELECTIONS"
send_key p
expect_printer_error

# Enabled and accepting again, the held job prints, unchanged.
bounded cupsaccept "$QUEUE"
bounded cupsenable "$QUEUE"
wait_for_job 3
expect_job_bytes 3 "$E2E_WORK/BLANK.PRN"

# The same from the command line, without a terminal: a raw job and a text job
# arrive as the print files of the same outputs hold them (the text as UTF-8),
# and a queue that refuses jobs makes the command fail with its error line.
cli_print() { (cd "$E2E_WORK" && bounded "$LEXIGRID_BIN" print SPOOL.XWD "$@" </dev/null); }
cli_print --output blank --printer ibm-small -o CLI.PRN || fail "lexigrid print -o CLI.PRN failed"
cli_print --output blank --printer ibm-small || fail "lexigrid print of the blank failed"
wait_for_job 4
expect_job_bytes 4 "$E2E_WORK/CLI.PRN"
cli_print --output clues -o CLI.TXT || fail "lexigrid print -o CLI.TXT failed"
python3 -c 'import sys; sys.stdout.buffer.write(open(sys.argv[1], "rb").read().decode("cp437").encode())' \
  "$E2E_WORK/CLI.TXT" >"$E2E_ROOT/cli.utf8"
cli_print --output clues || fail "lexigrid print of the clue lists failed"
wait_for_job 5
expect_job_bytes 5 "$E2E_ROOT/cli.utf8"
bounded cupsreject "$QUEUE"
status=0
cli_print --output blank 2>"$E2E_ROOT/cli.err" || status=$?
[ "$status" = 1 ] || fail "lexigrid print to a refusing queue ended with status $status"
[ -s "$E2E_ROOT/cli.err" ] || fail "lexigrid print to a refusing queue said nothing"
# The line is lp's own complaint, passed on.
grep -q '^error: cannot print the puzzle blank: lp: .*not accepting jobs' "$E2E_ROOT/cli.err" ||
  fail "lexigrid print to a refusing queue said: $(cat "$E2E_ROOT/cli.err")"
bounded cupsaccept "$QUEUE"

# A draft blank of 15 x 15 is 98 columns wide.  As a text job it asks lp for a
# pitch at which it fits the paper: CUPS's own text filter, given the options lp
# was given, makes one page of it, where at its usual pitch the lines wrap and
# the grid breaks over two.  A stand-in first on PATH notes lp's arguments and
# hands everything on to the real lp.
python3 - "$E2E_WORK/WIDE.XWD" <<'PY'
import sys

from xwd_records import record

out = record("A", 0, 0, 15, b" ", b"WIDE DRAFT")
for r in range(1, 16, 2):
    out += record("A", 1, r, 15, b"ABCDEFGHIJKLMNO", b"Across %d" % r)
with open(sys.argv[1], "wb") as f:
    f.write(out)
PY
mkdir -p "$E2E_ROOT/lpwrap"
real_lp=$(command -v lp)
cat >"$E2E_ROOT/lpwrap/lp" <<SH
#!/bin/sh
printf '%s\n' "\$@" >"$E2E_ROOT/lp.args"
exec "$real_lp" "\$@"
SH
chmod +x "$E2E_ROOT/lpwrap/lp"
(cd "$E2E_WORK" && PATH="$E2E_ROOT/lpwrap:$PATH" bounded "$LEXIGRID_BIN" print WIDE.XWD --printer draft \
  --output blank </dev/null) || fail "lexigrid print of the wide draft blank failed"
wait_for_job 6
mapfile -t lp_args <"$E2E_ROOT/lp.args"
[[ " ${lp_args[*]} " == *" -o cpi="*" -o lpi="* ]] || fail "the wide text job asked lp for no pitch: ${lp_args[*]}"
filter_options=()
for ((i = 0; i < ${#lp_args[@]}; i++)); do
  [ "${lp_args[i]}" = -o ] && filter_options+=(-o "${lp_args[i + 1]}")
done
pdf_pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
bounded cupsfilter -i text/plain -m application/pdf "${filter_options[@]}" "$PRINTER_OUT/job6" \
  >"$E2E_ROOT/wide.pdf" 2>"$E2E_ROOT/cupsfilter.log" || fail "cupsfilter failed: $(tail -3 "$E2E_ROOT/cupsfilter.log")"
[ "$(pdf_pages "$E2E_ROOT/wide.pdf")" = 1 ] ||
  fail "at ${filter_options[*]} the wide blank takes $(pdf_pages "$E2E_ROOT/wide.pdf") pages, not 1"
bounded cupsfilter -i text/plain -m application/pdf "$PRINTER_OUT/job6" >"$E2E_ROOT/usual.pdf" 2>/dev/null ||
  fail "cupsfilter failed at the usual pitch"
[ "$(pdf_pages "$E2E_ROOT/usual.pdf")" = 2 ] ||
  fail "at the usual pitch the wide blank takes $(pdf_pages "$E2E_ROOT/usual.pdf") pages, not the 2 it breaks over"

# The spooler gone: lp cannot reach it, and the program says so.
stop "$CUPSD_PID"
CUPSD_PID=""
send_key 3
wait_for_text "SELECTIONS"
send_key p
expect_printer_error
[ "$(jobs_at_printer)" = 6 ] || fail "the printer has $(jobs_at_printer) jobs, not 6"

# The puzzle is untouched: the quit asks nothing.
send_key 0
wait_for_row 21 "SELECT >"
quit_lexigrid
