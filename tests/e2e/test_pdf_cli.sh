# lexigrid pdf without a terminal: the document is written whole (no temporary
# file left beside it), holds the title and the clues as pdftotext reads them,
# and is printed on the locale's paper (A4 for the C locale, US letter for
# en_US, made here with localedef) unless --paper names one; "-" writes it to
# standard output.  A missing output name is a usage error (status 2, the
# problem and the usage line); an unreadable puzzle is one line and status 1,
# and an older document is left as it was.
source "$(dirname "$0")/lib.sh"
cd "$E2E_WORK"
for tool in pdfinfo pdftotext; do
  command -v $tool >/dev/null || fail "$tool (poppler-utils) is not installed"
done

python3 - "$E2E_WORK/P.XWD" <<'PY'
import sys

from xwd_records import record

with open(sys.argv[1], "wb") as f:
    f.write(record("A", 0, 0, 13, b" ", b"Caf\x82 Puzzle"))
    f.write(record("A", 1, 1, 4, b"CAFE", b"Coffee house"))
    f.write(record("A", 1, 3, 3, b"ORB", b"Sphere"))
    f.write(record("D", 1, 1, 3, b"CLO", b"Stra\xe1e start"))
PY

pdf() { "$LEXIGRID_BIN" pdf "$@" </dev/null >out 2>err; }
paper() { pdfinfo "$1" | sed -n 's/^Page size: *//p'; }
A4="595.276 x 841.89 pts (A4)"
LETTER="612 x 792 pts (letter)"

LC_ALL=C pdf P.XWD p.pdf || fail "pdf: $(cat err)"
[ ! -s out ] && [ ! -s err ] || fail "pdf wrote to standard output or error: $(cat out err)"
[ "$(paper p.pdf)" = "$A4" ] || fail "the C locale's paper is A4, not $(paper p.pdf)"
text=$(pdftotext -enc UTF-8 p.pdf - | tr -s ' \n\f' ' ')
for piece in "Café Puzzle" "ACROSS 1 Coffee house 2 Sphere" "DOWN 1 Straße start"; do
  grep -qF "$piece" <<<"$text" || fail "the document's text lacks \"$piece\": $text"
done
[ "$(ls -A | sort | tr '\n' ' ')" = "P.XWD err out p.pdf " ] || fail "files beside the document: $(ls -A)"

LC_ALL=C pdf P.XWD letter.pdf --paper letter --solution || fail "pdf --paper letter: $(cat err)"
[ "$(paper letter.pdf)" = "$LETTER" ] || fail "--paper letter gives $(paper letter.pdf)"
[ "$(pdfinfo letter.pdf | sed -n 's/^Pages: *//p')" = 2 ] || fail "--solution does not add a page"

# A locale that prints on letter, made from the C library's own definitions.
if command -v localedef >/dev/null && [ -e /usr/share/i18n/locales/en_US ]; then
  mkdir -p "$E2E_ROOT/locales"
  localedef -i en_US -f UTF-8 "$E2E_ROOT/locales/en_US.UTF-8" 2>/dev/null ||
    [ -e "$E2E_ROOT/locales/en_US.UTF-8/LC_PAPER" ] || fail "localedef could not make en_US.UTF-8"
  env -u LC_ALL LOCPATH="$E2E_ROOT/locales" LANG=C LC_PAPER=en_US.UTF-8 \
    "$LEXIGRID_BIN" pdf P.XWD us.pdf </dev/null >out 2>err || fail "pdf in en_US: $(cat err)"
  [ "$(paper us.pdf)" = "$LETTER" ] || fail "the en_US locale's paper is letter, not $(paper us.pdf)"
  env -u LC_ALL LOCPATH="$E2E_ROOT/locales" LC_PAPER=en_US.UTF-8 \
    "$LEXIGRID_BIN" pdf P.XWD us-a4.pdf --paper a4 </dev/null >out 2>err || fail "pdf --paper a4: $(cat err)"
  [ "$(paper us-a4.pdf)" = "$A4" ] || fail "--paper a4 does not win over the locale"
else
  fail "the en_US locale definition (Debian's locales) is not installed"
fi

# Standard output for "-".
pdf P.XWD - || fail "pdf to standard output: $(cat err)"
head -c 5 out | grep -qx -- "%PDF-" || fail "standard output holds no PDF"
cmp -s <(pdftotext out - 2>/dev/null) <(pdftotext p.pdf -) || fail "the document on standard output differs"

# The output's name left out: a usage error.
status=0
pdf P.XWD || status=$?
[ "$status" = 2 ] || fail "no output name: exit status $status, not 2"
[ "$(wc -l <err)" = 2 ] || fail "no output name: standard error is not two lines: $(cat err)"
head -1 err | grep -q '^error: .*output' || fail "no output name: $(head -1 err)"
sed -n 2p err | grep -q '^Usage: lexigrid pdf PUZZLE.XWD OUT.pdf' || fail "no usage line: $(cat err)"

# An unreadable puzzle: one line, status 1, the older document untouched.
cp p.pdf before.pdf
status=0
pdf NOPE.XWD p.pdf || status=$?
[ "$status" = 1 ] || fail "a missing puzzle: exit status $status, not 1"
[ "$(wc -l <err)" = 1 ] && grep -qF "NOPE.XWD" err || fail "a missing puzzle: $(cat err)"
cmp -s before.pdf p.pdf || fail "the older document changed"
exit 0
