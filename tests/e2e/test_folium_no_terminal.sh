# Folium without a terminal works as a filter: /D copies the text to standard
# output (lines cut to 80, ended by LF, up to a Ctrl-Z, in UTF-8), printing needs
# no screen, the help goes to standard output and the complaints to standard
# error.
: "${FOLIUM_BIN:?FOLIUM_BIN must name the folium program}"
LEXIGRID_BIN=$FOLIUM_BIN
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"

mkdir -p "$E2E_ROOT/bin" "$E2E_ROOT/nolp"
cat >"$E2E_ROOT/bin/lp" <<LP
#!/bin/sh
cat >"$E2E_ROOT/lp.job"
LP
chmod +x "$E2E_ROOT/bin/lp"

long=$(printf 'y%.0s' $(seq 1 100))
printf 'Stra\xE1e \x9C5\r\n%s\nthird\rfourth\x1Anever shown\r\n' "$long" >text.txt

# /D: standard output is a pipe.
# Under pipefail a pipeline's status is the program's whenever it fails.
status=0
"$FOLIUM_BIN" /d text.txt </dev/null 2>err | cat >out || status=$?
[ "$status" = 0 ] || fail "/D: exit status $status"
printf 'Stra\xC3\x9Fe \xC2\xA35\n%s\nthird\nfourth\n' "${long:0:80}" >expected
cmp expected out || fail "/D copied: $(cat -A out)"
[ ! -s err ] || fail "/D wrote to standard error: $(cat err)"

# Printing: the same bytes as on a terminal, nothing on either stream.
status=0
PATH="$E2E_ROOT/bin:$PATH" "$FOLIUM_BIN" text.txt </dev/null 2>err | cat >out || status=$?
[ "$status" = 0 ] || fail "printing: exit status $status"
printf '\r\nStra\xC3\x9Fe \xC2\xA35\r\n%s\r\nthird\r\nfourth\r\n\f' "${long:0:80}" >expected
cmp expected "$E2E_ROOT/lp.job" || fail "the job: $(cat -A "$E2E_ROOT/lp.job")"
[ ! -s out ] || fail "printing wrote to standard output: $(cat out)"
[ ! -s err ] || fail "printing wrote to standard error: $(cat err)"

# No lp to be found: one line on standard error.
status=0
PATH="$E2E_ROOT/nolp" "$FOLIUM_BIN" text.txt </dev/null 2>err | cat >out || status=$?
[ "$status" = 1 ] || fail "without lp: exit status $status"
[ "$(cat err)" = "The printer cannot be reached: lp is not installed." ] ||
  fail "without lp: $(cat err)"
[ ! -s out ] || fail "without lp, standard output got: $(cat out)"

# The help, asked for or for want of parameters.
for parameters in "" "--help" "/x"; do
  # shellcheck disable=SC2086
  status=0
  "$FOLIUM_BIN" $parameters </dev/null 2>err | cat >out || status=$?
  [ "$status" = 0 ] || fail "help ($parameters): exit status $status"
  [ "$(head -n 1 out)" = "Folium displays screen-by-screen or prints unformatted text files." ] ||
    fail "help ($parameters): $(cat out)"
  [ "$(wc -l <out)" = 9 ] || fail "help ($parameters) is $(wc -l <out) lines"
  [ ! -s err ] || fail "help ($parameters) wrote to standard error: $(cat err)"
done

# A refused file: status 1 and the line on standard error.
status=0
"$FOLIUM_BIN" missing.txt </dev/null 2>err | cat >out || status=$?
[ "$status" = 1 ] || fail "refusal: exit status $status"
[ "$(cat err)" = "Filespec invalid or file inaccessible." ] || fail "refusal: $(cat err)"
[ ! -s out ] || fail "refusal wrote to standard output: $(cat out)"
