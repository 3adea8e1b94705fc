# The commands never lose a file: a file that is no puzzle is refused by every
# command, an output never replaces its own input nor (without --force) a
# puzzle, a symbolic link is followed and stays, a file of two names keeps both,
# and a FIFO is refused at once wherever a file is read or written.  Devices
# are tried in a private mount namespace whose /dev is a tmpfs of the test's
# own, so that the machine's devices are never at risk.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"

# run WHAT ARGS...: the command, given ten seconds; its status in $status.
run() {
  status=0
  timeout 10 "$LEXIGRID_BIN" "$@" </dev/null >out 2>err || status=$?
  [ "$status" != 124 ] || fail "lexigrid $*: still running after ten seconds"
}
expect_status() { [ "$status" = "$1" ] || fail "$2: exit status $status, not $1 ($(cat err))"; }
expect_err() { [ "$(cat err)" = "$1" ] || fail "$2: standard error is \"$(cat err)\", not \"$1\""; }

write_full_puzzle weekend.xwd WEEKEND
cp weekend.xwd weekend.keep
"$LEXIGRID_BIN" pdf weekend.xwd weekend.pdf 2>/dev/null
"$LEXIGRID_BIN" export weekend.xwd weekend.puz 2>/dev/null
cp weekend.pdf weekend.pdf.keep
printf 'root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n%.0s' 1 2 3 >passwd.txt
unchanged() { cmp -s weekend.xwd weekend.keep || fail "$1: the puzzle changed"; }

# Files that hold no puzzle, given to every command that reads one.
for file in passwd.txt weekend.puz weekend.pdf; do
  for command in "check $file" "export --force $file out.ipuz" "print $file -o out.txt" "pdf $file out.pdf"; do
    # shellcheck disable=SC2086
    run $command
    expect_status 2 "$command"
    grep -q "^error: not a Lexigrid puzzle: $file: record 1 has the kind byte 0x" err ||
      fail "$command: standard error is \"$(cat err)\""
    [ "$(wc -l <err)" = 1 ] || fail "$command: more than one line: $(cat err)"
  done
  run "$file"
  expect_status 1 "lexigrid $file"
  expect_err "File empty or of incorrect type." "lexigrid $file"
done
[ ! -e out.ipuz ] && [ ! -e out.txt ] && [ ! -e out.pdf ] || fail "an output was made of a file that is no puzzle"

# The arguments of pdf swapped: the puzzle is the output.
run pdf weekend.pdf weekend.xwd
expect_status 1 "pdf with its arguments swapped"
expect_err "error: weekend.xwd holds a Lexigrid puzzle; give --force to replace it" "pdf swapped"
run pdf --force weekend.pdf weekend.xwd
expect_status 2 "pdf --force with its arguments swapped"
unchanged "pdf with its arguments swapped"
cmp -s weekend.pdf weekend.pdf.keep || fail "the document changed"

# An output onto its own input, by its name, another spelling or a link.
ln -s weekend.xwd link.xwd
ln weekend.xwd twin.xwd
for command in "print weekend.xwd -o weekend.xwd" "print weekend.xwd -o ./weekend.xwd --force" \
  "print weekend.xwd -o link.xwd --force" "print link.xwd -o twin.xwd --force" "pdf weekend.xwd twin.xwd --force" \
  "export --force weekend.xwd link.xwd --format puz" "import --force weekend.puz weekend.puz"; do
  # shellcheck disable=SC2086
  run $command
  expect_status 2 "$command"
  grep -q "^error: .* is the input file .*; an output never replaces its input$" err || fail "$command: $(cat err)"
  unchanged "$command"
done
rm twin.xwd

# print -o and pdf replace a puzzle only with --force; other files freely.
write_full_puzzle other.xwd OTHER
cp other.xwd other.keep
run print weekend.xwd -o other.xwd
expect_status 1 "print over another puzzle"
expect_err "error: other.xwd holds a Lexigrid puzzle; give --force to replace it" "print over another puzzle"
cmp -s other.xwd other.keep || fail "print replaced another puzzle without --force"
run print weekend.xwd --output clues -o other.xwd --force
expect_status 0 "print --force over another puzzle"
grep -q "Across clue of row 1" other.xwd || fail "print --force wrote no clues"
echo "old notes" >notes.txt
run print weekend.xwd --output clues -o notes.txt
expect_status 0 "print over a text file"

# A symbolic link is followed: its file is replaced, the link stays.
mkdir -p docs
echo "old" >docs/real.pdf
ln -s docs/real.pdf shown.pdf
run pdf weekend.xwd shown.pdf
expect_status 0 "pdf through a link"
[ -L shown.pdf ] || fail "the link was replaced"
head -c 5 docs/real.pdf | grep -q '%PDF-' || fail "the linked file was not written"
# A link to a file not there yet makes it.
ln -s docs/new.ipuz dangling.ipuz
run export weekend.xwd dangling.ipuz
expect_status 0 "export through a dangling link"
[ -L dangling.ipuz ] && [ -s docs/new.ipuz ] || fail "export through a dangling link: $(ls -l dangling.ipuz docs)"

# A file of two names: both show the new content.
echo "old" >a.txt
ln a.txt b.txt
run print weekend.xwd --output words -o b.txt
expect_status 0 "print onto a file of two names"
cmp -s a.txt b.txt || fail "the two names of one file differ"
[ "$(stat -c %h a.txt)" = 2 ] || fail "the file lost a name"
[ "$(cat a.txt)" != old ] || fail "the file of two names kept its old content"

# FIFOs: refused at once, read or written.
mkfifo pipe
for command in "check pipe" "print pipe" "export pipe out.puz" "pdf pipe out.pdf" "import pipe out.xwd" "pipe"; do
  # shellcheck disable=SC2086
  run $command
  [ "$status" != 0 ] || fail "$command: exit status 0"
  grep -qF "pipe: not a regular file" err || fail "$command: $(cat err)"
done
for command in "print weekend.xwd -o pipe" "pdf weekend.xwd pipe" "export weekend.xwd pipe --format puz --force" \
  "import weekend.puz pipe --force"; do
  # shellcheck disable=SC2086
  run $command
  expect_status 1 "$command"
  expect_err "error: cannot write pipe: not a regular file or a device" "$command"
done
[ -p pipe ] || fail "the FIFO was replaced"

# Devices, in a namespace of our own: written straight through and never
# replaced, read never.
if ! unshare -m true 2>/dev/null; then
  echo "no private mount namespace here; the device cases are left out" >&2
else
  cat >devices.sh <<'SH'
set -eu
mount -t tmpfs tmpfs /dev
mknod -m 666 /dev/null c 1 3
mknod -m 666 /dev/full c 1 7
mknod -m 666 /dev/zero c 1 5
ln -s /proc/self/fd/1 /dev/stdout
lexigrid=$1
check() { # STATUS WHAT COMMAND...
  local want=$1 what=$2 status=0
  shift 2
  timeout 10 "$lexigrid" "$@" </dev/null >out 2>err || status=$?
  [ "$status" = "$want" ] || { echo "FAIL: $what: exit status $status, not $want ($(cat err))"; exit 1; }
}
check 0 "print -o /dev/null" print weekend.xwd -o /dev/null
check 0 "print -o /dev/./null" print weekend.xwd -o /dev/./null
check 0 "pdf to /dev/null" pdf weekend.xwd /dev/null
check 0 "export to /dev/null" export weekend.xwd /dev/null --format ipuz
check 0 "import to /dev/null" import weekend.puz /dev/null
check 1 "print -o /dev/full" print weekend.xwd -o /dev/full
[ "$(cat err)" = "error: cannot write /dev/full: No space left on device" ] || { echo "FAIL: /dev/full: $(cat err)"; exit 1; }
check 1 "pdf to /dev/full" pdf weekend.xwd /dev/full
check 0 "print -o /dev/stdout" print weekend.xwd --output clues -o /dev/stdout
grep -q "Across clue of row 1" out || { echo "FAIL: print -o /dev/stdout wrote nothing to standard output"; exit 1; }
for file in /dev/zero /dev/null; do
  check 2 "check $file" check "$file"
  [ "$(cat err)" = "error: cannot read $file: not a regular file" ] || { echo "FAIL: check $file: $(cat err)"; exit 1; }
  check 1 "print $file" print "$file" -o out.txt
  check 1 "lexigrid $file" "$file"
done
for device in null full zero; do
  [ -c /dev/$device ] || { echo "FAIL: /dev/$device is no longer a device"; exit 1; }
done
SH
  unshare -m bash devices.sh "$LEXIGRID_BIN" >devices.out 2>&1 || fail "$(cat devices.out)"
fi

# No temporary file stays anywhere.
leftovers=$(find . -name '.*.tmp' -o -name '.lexigrid-*')
[ -z "$leftovers" ] || fail "temporary files stayed: $leftovers"
unchanged "the whole run"
[ ! -e "$E2E_CONFIG/lexigrid" ] || fail "settings were stored"
