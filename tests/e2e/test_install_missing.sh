# The set-up's package check (tools/install-missing, which tools/run and
# tools/test-all call first) against a stand-in package manager: apt-get,
# dpkg-query, id and sudo on a PATH that holds nothing else but bash, env and
# dirname.
# The stand-ins keep a list of installed packages and write every call they get
# to a log, so each case sees exactly what was asked: which packages, in what
# order, as whom.
set -euo pipefail

SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/lexigrid-packages.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
mkdir -p "$ROOT/home" "$ROOT/config" "$ROOT/work"
export HOME=$ROOT/home XDG_CONFIG_HOME=$ROOT/config LC_ALL=C.UTF-8
cd "$ROOT/work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The stand-ins.  $STATE/installed: one installed package a line, optionally
# followed by what it provides ("nodejs npm"); $STATE/held: packages dpkg knows
# but has not installed; $STATE/uid: what id -u says; $STATE/fail-update,
# $STATE/fail-install, $STATE/install-nothing: how apt-get misbehaves.
STANDIN=$ROOT/standin
mkdir -p "$STANDIN/bin" "$STANDIN/nosudo"
for tool in bash env dirname; do
  ln -s "$(command -v "$tool")" "$STANDIN/bin/$tool"
  ln -s "$(command -v "$tool")" "$STANDIN/nosudo/$tool"
done
cat >"$STANDIN/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
echo "dpkg-query $*" >>"$STATE/calls"
while read -r name provides; do
  printf 'ii |%s|%s\n' "$name" "${provides// /, }"
done <"$STATE/installed"
while read -r name; do
  printf 'rc |%s|\n' "$name"
done <"$STATE/held"
EOF
cat >"$STANDIN/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "${AS_ROOT-}apt-get $* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND-}]" >>"$STATE/calls"
case "$1" in
  update) [ ! -e "$STATE/fail-update" ] || exit 100 ;;
  install)
    [ ! -e "$STATE/fail-install" ] || exit 100
    [ ! -e "$STATE/install-nothing" ] || exit 0
    shift
    for arg in "$@"; do
      [ "${arg:0:1}" = - ] || echo "$arg" >>"$STATE/installed"
    done
    ;;
esac
EOF
cat >"$STANDIN/bin/sudo" <<'EOF'
#!/usr/bin/env bash
echo "sudo $*" >>"$STATE/calls"
AS_ROOT="(sudo) " exec "$@"
EOF
cat >"$STANDIN/bin/id" <<'EOF'
#!/usr/bin/env bash
# Only bash's own commands here: the PATH has no cat.
[ "$1" = -u ] && read -r uid <"$STATE/uid" && echo "$uid"
EOF
chmod +x "$STANDIN/bin/"*
for tool in dpkg-query apt-get id; do ln -s "$STANDIN/bin/$tool" "$STANDIN/nosudo/$tool"; done

# What the real list asks for to build and run, and a few of them to leave out.
read -ra WANTED <<<"$("$SOURCE/tools/install-missing" --list build run)"
[ ${#WANTED[@]} -ge 5 ] || fail "tools/dependencies names too little to build and run: ${WANTED[*]}"
FIRST=${WANTED[0]} THIRD=${WANTED[2]} LAST=${WANTED[-1]}

# One case: a fresh state in which every package of ALL is installed but those
# of MISSING (THIRD among them stays known to dpkg without being installed),
# and PROVIDER, when set, is an installed line that provides others; then the
# command, its status in STATUS.
CASE=""
ALL=("${WANTED[@]}")
PROVIDER=""
run_case() {
  local name=$1 uid=$2 path=$3 misbehaviour=$4
  shift 4
  CASE=$name
  export STATE=$ROOT/state-$name
  mkdir -p "$STATE"
  : >"$STATE/calls"
  : >"$STATE/held"
  : >"$STATE/installed"
  echo "$uid" >"$STATE/uid"
  [ "$misbehaviour" = - ] || touch "$STATE/$misbehaviour"
  local package absent
  for package in "${ALL[@]}"; do
    for absent in "${MISSING[@]}"; do
      [ "$package" = "$absent" ] && continue 2
    done
    echo "$package" >>"$STATE/installed"
  done
  [ -z "$PROVIDER" ] || echo "$PROVIDER" >>"$STATE/installed"
  [[ " ${MISSING[*]} " != *" $THIRD "* ]] || echo "$THIRD" >>"$STATE/held"
  STATUS=0
  PATH=$path "$@" >"$STATE/out" 2>"$STATE/err" || STATUS=$?
}
again() {
  : >"$STATE/calls"
  STATUS=0
  PATH=$STANDIN/bin "$@" >"$STATE/out" 2>"$STATE/err" || STATUS=$?
}
expect_status() { [ "$STATUS" = "$1" ] || fail "$CASE: status $STATUS, wanted $1; stderr: $(cat "$STATE/err")"; }
expect_calls() {
  local wanted=""
  [ $# -eq 0 ] || wanted=$(printf '%s\n' "$@")
  [ "$(grep -v '^dpkg-query' "$STATE/calls")" = "$wanted" ] ||
    fail "$CASE: the package tools were asked
$(cat "$STATE/calls")
wanted
$wanted"
}
expect_silence() { [ ! -s "$STATE/out" ] && [ ! -s "$STATE/err" ] || fail "$CASE: said $(cat "$STATE/out" "$STATE/err")"; }

check=("$SOURCE/tools/install-missing" build run)
install_line="install -y -q --no-install-recommends $FIRST $THIRD $LAST"

# Everything there, for every need at once: no update, no install, not a word
# (and the npm lines of the list never reach apt-get).
read -ra ALL <<<"$("$SOURCE/tools/install-missing" --list build run build-tests test bench)"
[[ "${ALL[*]}" != *@* ]] || fail "npm packages among the Debian ones: ${ALL[*]}"
MISSING=()
run_case present 0 "$STANDIN/bin" - "$SOURCE/tools/install-missing" build run build-tests test bench
expect_status 0
expect_calls
expect_silence
grep -q '^dpkg-query' "$STATE/calls" || fail "present: dpkg-query was never asked"
ALL=("${WANTED[@]}")

# A package that an installed one provides counts as present.
MISSING=("$FIRST")
PROVIDER="some-bundle $FIRST other"
run_case provided 0 "$STANDIN/bin" - "${check[@]}"
expect_status 0
expect_calls
PROVIDER=""

# As root: apt-get update first, then exactly the missing packages, in the
# list's order, without questions; afterwards nothing is missing.
MISSING=("$LAST" "$FIRST" "$THIRD")
run_case root 0 "$STANDIN/bin" - "${check[@]}"
expect_status 0
expect_calls "apt-get update -q [DEBIAN_FRONTEND=noninteractive]" \
  "apt-get $install_line [DEBIAN_FRONTEND=noninteractive]"
again "${check[@]}"
expect_status 0
expect_calls
expect_silence

# Not root, sudo there: the packages are named before sudo is asked anything.
run_case sudo 1000 "$STANDIN/bin" - "${check[@]}"
expect_status 0
expect_calls "sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q" \
  "(sudo) apt-get update -q [DEBIAN_FRONTEND=noninteractive]" \
  "sudo env DEBIAN_FRONTEND=noninteractive apt-get $install_line" \
  "(sudo) apt-get $install_line [DEBIAN_FRONTEND=noninteractive]"
grep -q "sudo: $FIRST $THIRD $LAST\$" "$STATE/err" || fail "sudo: the packages were not named first: $(cat "$STATE/err")"

# Not root and no sudo: one line with the exact command to run, status 1,
# nothing asked of apt-get; tools/run and tools/test-all stop there too, before
# they build anything.
for command in "${check[0]}" "$SOURCE/tools/run" "$SOURCE/tools/test-all"; do
  args=()
  [ "$command" != "${check[0]}" ] || args=(build run)
  run_case "nosudo-${command##*/}" 1000 "$STANDIN/nosudo" - "$command" "${args[@]}"
  expect_status 1
  expect_calls
  [ "$(wc -l <"$STATE/err")" = 1 ] || fail "$CASE: not one line: $(cat "$STATE/err")"
  grep -q "as root, run: apt-get update && apt-get install -y -q --no-install-recommends .*$FIRST" "$STATE/err" ||
    fail "$CASE: no command to run: $(cat "$STATE/err")"
done
grep -qF "run: apt-get update && apt-get $install_line" "$ROOT/state-nosudo-install-missing/err" ||
  fail "nosudo: not the exact command: $(cat "$ROOT/state-nosudo-install-missing/err")"

# apt-get failing: status 1 with a word on it; a failed update installs nothing.
run_case update-fails 0 "$STANDIN/bin" fail-update "${check[@]}"
expect_status 1
expect_calls "apt-get update -q [DEBIAN_FRONTEND=noninteractive]"
grep -q "update failed" "$STATE/err" || fail "$CASE: $(cat "$STATE/err")"
for misbehaviour in fail-install install-nothing; do
  run_case "$misbehaviour" 0 "$STANDIN/bin" "$misbehaviour" "${check[@]}"
  expect_status 1
  expect_calls "apt-get update -q [DEBIAN_FRONTEND=noninteractive]" \
    "apt-get $install_line [DEBIAN_FRONTEND=noninteractive]"
  grep -q "$FIRST $THIRD $LAST" "$STATE/err" || fail "$CASE: the packages are not named: $(cat "$STATE/err")"
done

echo "ok"
