# Folium prints a file with page numbers through a stand-in lp first on PATH:
# the screen names the file while the job goes, and the job holds exactly the
# pages, marks and form feeds, with the CP437 text turned into UTF-8.
: "${FOLIUM_BIN:?FOLIUM_BIN must name the folium program}"
# The harness runs whatever program LEXIGRID_BIN names.
LEXIGRID_BIN=$FOLIUM_BIN
source "$(dirname "$0")/lib.sh"

# The stand-in keeps its arguments and, once the test lets it, the job.
mkdir -p "$E2E_ROOT/bin"
cat >"$E2E_ROOT/bin/lp" <<LP
#!/bin/sh
printf '%s\n' "\$@" >"$E2E_ROOT/lp.args"
while [ ! -e "$E2E_ROOT/go" ]; do sleep 0.05; done
cat >"$E2E_ROOT/lp.job.part"
mv "$E2E_ROOT/lp.job.part" "$E2E_ROOT/lp.job"
LP
chmod +x "$E2E_ROOT/bin/lp"

long=$(printf 'x%.0s' $(seq 1 100))
text_line() {
  case $1 in
    7) printf 'Stra\xE1e' ;;
    9) printf '%s' "$long" ;;
    *) printf 'line %d' "$1" ;;
  esac
}
for i in $(seq 1 60); do text_line "$i"; printf '\r\n'; done >"$E2E_WORK/notes.txt"

# Page 1: an empty line, 59 lines of text, an empty line and its mark; page 2
# the same with one line of text and empty lines down to the mark.
{
  printf '\r\n'
  for i in $(seq 1 59); do
    case $i in
      7) printf 'Stra\xC3\x9Fe' ;;
      9) printf '%s' "${long:0:80}" ;;
      *) printf 'line %d' "$i" ;;
    esac
    printf '\r\n'
  done
  printf '\r\n%37s- 1 -\r\n\f' ''
  printf '\r\nline 60\r\n'
  for i in $(seq 1 58); do printf '\r\n'; done
  printf '\r\n%37s- 2 -\r\n\f' ''
} >"$E2E_ROOT/expected"

start_lexigrid 80 25 "PATH=$E2E_ROOT/bin:$PATH" -- notes.txt /n
wait_for_row 5 "Printing NOTES.TXT."
expect_row 2 "Folium (v1.0)"
expect_row 6 "Press <Esc> to abort at any time."
touch "$E2E_ROOT/go"
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"
expect_terminal_restored

[ "$(cat "$E2E_ROOT/lp.args")" = "-s" ] || fail "lp ran with: $(cat "$E2E_ROOT/lp.args")"
cmp "$E2E_ROOT/expected" "$E2E_ROOT/lp.job" || fail "the job differs from what was expected"
