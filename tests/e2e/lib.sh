# Shared by the end-to-end tests: runs the real program in a tmux pane of a chosen
# size, types into it one key at a time and reads the pane back.  Every test gets
# its own HOME, XDG_CONFIG_HOME, working folder and tmux server, so tests run side
# by side and never touch a real user's files.
#
# Environment: LEXIGRID_BIN, the program under test.
set -euo pipefail

: "${LEXIGRID_BIN:?LEXIGRID_BIN must name the lexigrid program}"
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }

E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/lexigrid-e2e.XXXXXX")
E2E_HOME=$E2E_ROOT/home
E2E_CONFIG=$E2E_ROOT/config
E2E_DATA=$E2E_ROOT/data
E2E_WORK=$E2E_ROOT/work
mkdir -p "$E2E_HOME" "$E2E_CONFIG" "$E2E_DATA" "$E2E_WORK"
export HOME=$E2E_HOME XDG_CONFIG_HOME=$E2E_CONFIG XDG_DATA_HOME=$E2E_DATA
# The tests' Python pieces write puzzle files with tests/e2e/xwd_records.py.
PYTHONPATH=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}
export PYTHONPATH
E2E_SOCKET=lexigrid-e2e-$$-$RANDOM
# The server's socket lives in the test's own folder and goes with it.
export TMUX_TMPDIR=$E2E_ROOT
E2E_SESSION=lexigrid
E2E_RUN=             # the folder of the current run: pid, status, stty, line
E2E_RUNS=0
unset TMUX TMUX_PANE

# The harness itself counts characters, not bytes, in what the pane shows.
export LC_ALL=C.UTF-8

# The pane's terminal type: tmux's own description where this machine has it.
E2E_TERM=screen
for candidate in tmux-256color screen-256color; do
  if infocmp "$candidate" >/dev/null 2>&1; then
    E2E_TERM=$candidate
    break
  fi
done

# The server stays up without sessions: a new session started just after the
# last one was killed would otherwise meet a server on its way out ("server
# exited unexpectedly").
cat >"$E2E_ROOT/tmux.conf" <<CONF
set -g status off
set -g default-terminal $E2E_TERM
set -g remain-on-exit on
set -g history-limit 0
set -s exit-empty off
CONF

e2e_tmux() { tmux -u -L "$E2E_SOCKET" -f "$E2E_ROOT/tmux.conf" "$@"; }

# Only the test's own shell cleans up.  A command started with & is first a copy
# of this shell, holding this trap until it becomes the program; a signal that
# a test sends it in that moment would otherwise end the copy through the trap
# and take the test's folder away under the test.
E2E_SHELL=$BASHPID
e2e_cleanup() {
  [ "$BASHPID" = "$E2E_SHELL" ] || return 0
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -rf "$E2E_ROOT"
}
trap e2e_cleanup EXIT

# fail MESSAGE: ends the test, showing what the pane shows.
fail() {
  echo "FAIL: $*" >&2
  if e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "--- the pane:" >&2
    e2e_tmux capture-pane -p -t "$E2E_SESSION" | cat -n >&2
  fi
  exit 1
}

# start_lexigrid COLUMNS ROWS [NAME=VALUE ...] [-- ARGUMENTS ...]
# Starts the program in a new pane of that size, with the given environment on
# top of a UTF-8 locale.  After the program ends, the pane's shell records its exit
# status and the terminal modes (stty -a), then reads one typed line, as a shell
# prompt would.
start_lexigrid() {
  local columns=$1 rows=$2
  shift 2
  local settings=() arguments=()
  while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then
      shift
      arguments=("$@")
      break
    fi
    settings+=("$1")
    shift
  done
  e2e_tmux kill-session -t "$E2E_SESSION" >/dev/null 2>&1 || true
  E2E_RUNS=$((E2E_RUNS + 1))
  E2E_RUN=$E2E_ROOT/run$E2E_RUNS
  mkdir -p "$E2E_RUN"
  {
    echo '#!/usr/bin/env bash'
    printf 'cd %q\n' "$E2E_WORK"
    printf 'export HOME=%q XDG_CONFIG_HOME=%q XDG_DATA_HOME=%q LANG=C.UTF-8\n' "$E2E_HOME" "$E2E_CONFIG" "$E2E_DATA"
    echo 'unset LC_ALL LC_CTYPE NO_COLOR'
    local setting
    for setting in ${settings[@]+"${settings[@]}"}; do printf 'export %q\n' "$setting"; done
    # The inner shell leaves its pid for the tests that send signals, then
    # becomes the program.
    printf 'bash -c %q %q %q' 'echo $$ >"$0"; exec "$@"' "$E2E_RUN/pid" "$LEXIGRID_BIN"
    printf ' %q' ${arguments[@]+"${arguments[@]}"}
    echo
    printf 'echo $? >%q\n' "$E2E_RUN/status.part"
    printf 'stty -a >%q\n' "$E2E_RUN/stty"
    printf 'mv %q %q\n' "$E2E_RUN/status.part" "$E2E_RUN/status"
    printf 'IFS= read -r line && printf "%%s\\n" "$line" >%q\n' "$E2E_RUN/line"
  } >"$E2E_RUN/run.sh"
  e2e_tmux new-session -d -x "$columns" -y "$rows" -s "$E2E_SESSION" "bash $E2E_RUN/run.sh"
}

# send_key KEY: one key, in tmux's names (Enter, Escape, Up, F1, x, ...).
send_key() { e2e_tmux send-keys -t "$E2E_SESSION" "$1"; }
# send_text TEXT: the characters of TEXT, typed in one go (for a line input).
send_text() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }
# send_bytes HEX...: raw bytes, in one go, as a terminal sends a key's sequence.
send_bytes() { e2e_tmux send-keys -t "$E2E_SESSION" -H "$@"; }

# What the pane shows, one line per row; screen_colours with the attributes as
# escape sequences.
screen_text() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
screen_colours() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION"; }
# screen_row N: row N, counted from 1.
screen_row() { screen_text | sed -n "${1}p"; }

# resize COLUMNS ROWS
resize() { e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

E2E_TIMEOUT=${E2E_TIMEOUT:-15}

# wait_until DESCRIPTION COMMAND...: polls until COMMAND succeeds.
wait_until() {
  local description=$1
  shift
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for $description"
    sleep 0.05
  done
}

# The pane is read whole before it is searched, so that grep stopping early
# never breaks the pipe under pipefail.
_screen_has() {
  local text
  text=$(screen_text)
  grep -qF -- "$1" <<<"$text"
}
_screen_lacks() { ! _screen_has "$1"; }
_row_has() {
  local text
  text=$(screen_row "$1")
  grep -qF -- "$2" <<<"$text"
}

# wait_for_text TEXT: until the pane shows TEXT somewhere.
wait_for_text() { wait_until "\"$1\"" _screen_has "$1"; }
# wait_for_text_gone TEXT: until the pane no longer shows TEXT.
wait_for_text_gone() { wait_until "\"$1\" to go" _screen_lacks "$1"; }
# wait_for_row N TEXT: until row N holds TEXT.
wait_for_row() { wait_until "\"$2\" on row $1" _row_has "$1" "$2"; }

# expect_row N TEXT: row N holds TEXT now.
expect_row() {
  _row_has "$1" "$2" || fail "row $1 does not hold \"$2\": \"$(screen_row "$1")\""
}

# The character at column C of row R, both counted from 1.
screen_cell() {
  local line
  line=$(screen_row "$2")
  printf '%s' "${line:$(($1 - 1)):1}"
}

program_pid() {
  wait_until "the program to start" test -s "$E2E_RUN/pid"
  cat "$E2E_RUN/pid"
}

# wait_for_exit: until the program has ended and its shell took the terminal's
# modes; prints the exit status.
wait_for_exit() {
  wait_until "the program to end" test -f "$E2E_RUN/status"
  cat "$E2E_RUN/status"
}

# quit_lexigrid [unsaved]: X from the main menu, with yes to both questions of
# an unsaved puzzle when told so; the program ends with status 0.
quit_lexigrid() {
  send_key x
  if [ "${1:-}" = unsaved ]; then
    wait_for_text "Quit without saving current puzzle (y|n)?"
    send_key y
    wait_for_text "Are you sure (y|n)?"
    send_key y
  fi
  local status
  status=$(wait_for_exit)
  [ "$status" = 0 ] || fail "exit status $status"
}

# expect_terminal_restored: the modes after the program are a shell's (line
# input with echo), and a typed line reaches the shell.
expect_terminal_restored() {
  local modes mode
  modes=$(cat "$E2E_RUN/stty")
  for mode in icanon echo isig icrnl opost; do
    grep -qE "(^|[ ;])$mode([ ;]|$)" <<<"$modes" || fail "the terminal is left without $mode: $modes"
  done
  send_text "still here"
  send_key Enter
  wait_until "the shell to read a line" test -s "$E2E_RUN/line"
  [ "$(cat "$E2E_RUN/line")" = "still here" ] || fail "the shell read \"$(cat "$E2E_RUN/line")\""
}

# write_full_puzzle FILE TITLE: a 13 x 13 puzzle of 14 words with long clues,
# 1440 bytes: across words in the odd rows, down words in the odd columns, every
# run of cells a word.
write_full_puzzle() {
  python3 - "$1" "$2" <<'PY'
import sys

from xwd_records import record

def letter(r, c):
    return b"ABCDEFGHIJKLMNOPQRSTUVWXYZ"[(r * 5 + c * 3) % 26]

out = record("A", 0, 0, 13, b" ", sys.argv[2].encode())
for r in range(1, 14, 2):
    out += record("A", 1, r, 13, bytes(letter(r, c) for c in range(1, 14)),
                  b"Across clue of row %d, long enough to fill the record's clue" % r)
for c in range(1, 14, 2):
    out += record("D", c, 1, 13, bytes(letter(r, c) for r in range(1, 14)),
                  b"Down clue of column %d, long enough to fill the record's clue" % c)
with open(sys.argv[1], "wb") as f:
    f.write(out)
PY
}
