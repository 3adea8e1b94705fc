# Esc while Folium prints a long file in a terminal: the printing stops and
# Folium ends, the job holds the text from its beginning, in order, and
# nothing after it, not even a form feed (a job given up while the spooler
# was still taking a piece may end inside a line), and no more reaches the printer
# once Folium has gone but what was already on its way.  The stand-in lp takes the job slowly, so that the
# printing is still under way when Esc comes.
: "${FOLIUM_BIN:?FOLIUM_BIN must name the folium program}"
LEXIGRID_BIN=$FOLIUM_BIN
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_ROOT/bin"
cat >"$E2E_ROOT/bin/lp" <<LP
#!/usr/bin/env python3
import os, sys, time
with open(os.environ.get("LP_JOB", "$E2E_ROOT/lp.job"), "wb") as job:
    while True:
        piece = sys.stdin.buffer.read1(4096)
        if not piece:
            break
        job.write(piece)
        job.flush()
        if "LP_JOB" not in os.environ:
            time.sleep(0.002)
LP
chmod +x "$E2E_ROOT/bin/lp"

# 200,000 numbered lines: far more than the slow lp takes in the test's time.
python3 - "$E2E_WORK/long.txt" <<'PY'
import sys
with open(sys.argv[1], "wb") as out:
    for n in range(1, 200001):
        out.write(b"line %d of the long text\r\n" % n)
PY

# The whole job, as Folium prints it without a terminal.
PATH=$E2E_ROOT/bin:$PATH LP_JOB=$E2E_ROOT/whole.job "$FOLIUM_BIN" "$E2E_WORK/long.txt" </dev/null >/dev/null ||
  fail "printing without a terminal failed"

start_lexigrid 80 25 "PATH=$E2E_ROOT/bin:$PATH" -- long.txt
wait_for_row 2 "Folium (v1.0)"
wait_until "the first bytes at the printer" test -s "$E2E_ROOT/lp.job"
send_key Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"
expect_terminal_restored
# Whatever was in the pipe when Folium stopped may still come in; then the job
# stays as it is.
job_settled() {
  local before
  before=$(stat -c %s "$E2E_ROOT/lp.job")
  sleep 0.5
  [ "$(stat -c %s "$E2E_ROOT/lp.job")" = "$before" ]
}
wait_until "the job to stop growing" job_settled

python3 - "$E2E_ROOT/lp.job" "$E2E_ROOT/whole.job" <<'PY' || fail "the job after Esc is not what was expected"
import sys
job = open(sys.argv[1], "rb").read()
whole = open(sys.argv[2], "rb").read()
assert job.startswith(b"\r\nline 1 of the long text\r\n"), job[:60]
assert len(job) < len(whole), "the whole text was printed"
# The beginning of the whole job: nothing in another order, and no form feed
# (nor anything else) that the whole job does not have at that place.
assert whole.startswith(job), "the job is not the beginning of the whole one"
PY
