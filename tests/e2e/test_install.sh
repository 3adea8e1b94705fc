# The installation: `cmake --install` lays out both programs, Lexi.Txt and the
# manual pages under a prefix of the test's own; the installed programs run
# from there, and the installed Lexigrid's V pages its own Lexi.Txt without
# asking and without storing its path, so that a second installation finds
# its own copy.  A program run from the build folder has none and asks.
: "${BUILD_DIR:?BUILD_DIR must name the build folder}"
source "$(dirname "$0")/lib.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
BUILT_LEXIGRID=$LEXIGRID_BIN
cd "$E2E_WORK"

install_into() {
  cmake --install "$BUILD_DIR" --prefix "$1" >"$E2E_ROOT/install.log" 2>&1 ||
    fail "cmake --install into $1: $(cat "$E2E_ROOT/install.log")"
}

PREFIX=$E2E_ROOT/prefix
install_into "$PREFIX"
for program in lexigrid folium; do
  [ -x "$PREFIX/bin/$program" ] || fail "no $PREFIX/bin/$program"
done
cmp "$SOURCE_DIR/crossword/Lexi.Txt" "$PREFIX/share/lexigrid/Lexi.Txt" ||
  fail "share/lexigrid/Lexi.Txt is not the program information text"

# The manual pages: in share/man/man1, formatted without a warning, read by man.
for page in lexigrid folium; do
  file=$PREFIX/share/man/man1/$page.1
  [ -f "$file" ] || fail "no manual page $file"
  warnings=$(groff -man -Tutf8 -ww -z "$file" 2>&1) || fail "groff refuses $file: $warnings"
  [ -z "$warnings" ] || fail "groff warns about $file: $warnings"
  text=$(MANWIDTH=80 MANPAGER=cat PAGER=cat man -l "$file" 2>"$E2E_ROOT/man.err") ||
    fail "man -l $file: $(cat "$E2E_ROOT/man.err")"
  upper=$(tr '[:lower:]' '[:upper:]' <<<"$page")
  for heading in "$upper(1)" NAME SYNOPSIS DESCRIPTION ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
    grep -qF -- "$heading" <<<"$text" || fail "man -l $file shows no \"$heading\""
  done
  found=$(MANPAGER=cat man -M "$PREFIX/share/man" -w "$page" 2>&1) || fail "man -M finds no $page: $found"
  [ "$found" = "$file" ] || fail "man -M finds $page at $found"
done

# The installed programs without a terminal.
version=$("$PREFIX/bin/lexigrid" --version </dev/null) || fail "lexigrid --version: exit status $?"
[ "$version" = "Lexigrid V3.0b" ] || fail "lexigrid --version says \"$version\""

# The installed lexigrid finds its PDF writer in libexec, far from the build.
[ -x "$PREFIX/libexec/lexigrid/lexigrid-pdf" ] || fail "no $PREFIX/libexec/lexigrid/lexigrid-pdf"
"$PREFIX/bin/lexigrid" pdf "$SOURCE_DIR/docs/sample.xwd" "$E2E_ROOT/installed.pdf" </dev/null 2>"$E2E_ROOT/pdf.err" ||
  fail "installed lexigrid pdf: exit status $?: $(cat "$E2E_ROOT/pdf.err")"
[ "$(head -c 5 "$E2E_ROOT/installed.pdf")" = "%PDF-" ] || fail "installed lexigrid pdf wrote no PDF"
printf 'first\r\nsecond\r\n' >text.txt
status=0
"$PREFIX/bin/folium" /d text.txt </dev/null 2>err | cat >out || status=$?
[ "$status" = 0 ] || fail "folium /d: exit status $status"
[ "$(cat out)" = "$(printf 'first\nsecond')" ] || fail "folium /d copied: $(cat -A out)"
[ ! -s err ] || fail "folium /d wrote to standard error: $(cat err)"
mkdir -p "$E2E_ROOT/lp"
printf '#!/bin/sh\ncat >"%s"\n' "$E2E_ROOT/lp.job" >"$E2E_ROOT/lp/lp"
chmod +x "$E2E_ROOT/lp/lp"
status=0
PATH="$E2E_ROOT/lp:$PATH" "$PREFIX/bin/folium" text.txt </dev/null >out 2>err || status=$?
[ "$status" = 0 ] || fail "folium printing: exit status $status"
printf '\r\nfirst\r\nsecond\r\n\f' >expected
cmp expected "$E2E_ROOT/lp.job" || fail "folium's job: $(cat -A "$E2E_ROOT/lp.job")"

state=$XDG_CONFIG_HOME/lexigrid/lexigrid.dat
# The InfoPath of the stored block: its length byte and its text.
stored_info_path() { dd if="$state" bs=1 skip=107 count="$(od -An -tu1 -j106 -N1 "$state" | tr -d ' ')" 2>/dev/null; }

# menu_v_pages TEXT: from the banner, V shows TEXT on the first page without a
# question; Esc at the stop, then X, ends the program.
menu_v_pages() {
  wait_for_row 23 "Press any key to proceed..."
  send_key Space
  wait_for_text "SELECT >"
  send_key v
  wait_for_text "$1"
  _screen_lacks "not presently accessible" || fail "V asked for the path"
  wait_for_text "Press any key to proceed, or <Esc> to abort..."
  expect_row 25 "Press any key to proceed, or <Esc> to abort..."
  send_key Escape
  wait_for_text "SELECT >"
  send_key x
  status=$(wait_for_exit)
  [ "$status" = 0 ] || fail "exit status $status"
}

# The installed Lexigrid pages the installed text at once, and stores nothing.
LEXIGRID_BIN=$PREFIX/bin/lexigrid
start_lexigrid 80 25
menu_v_pages "A crossword puzzle constructor"
expect_terminal_restored
[ -f "$state" ] || fail "no state block in $state"
[ -z "$(stored_info_path)" ] || fail "the installed path was stored: $(stored_info_path)"

# Installed again elsewhere, with a text of its own: that one is paged.
SECOND=$E2E_ROOT/elsewhere
install_into "$SECOND"
{
  echo "THE SECOND INSTALLATION"
  cat "$SOURCE_DIR/crossword/Lexi.Txt"
} >"$SECOND/share/lexigrid/Lexi.Txt"
LEXIGRID_BIN=$SECOND/bin/lexigrid
start_lexigrid 80 25
menu_v_pages "THE SECOND INSTALLATION"
[ -z "$(stored_info_path)" ] || fail "the second installation's path was stored: $(stored_info_path)"

# Without its Lexi.Txt the installed program asks, as the build folder's does:
# the source tree's crossword/Lexi.Txt is never found from there.
rm "$SECOND/share/lexigrid/Lexi.Txt"
for program in "$SECOND/bin/lexigrid" "$BUILT_LEXIGRID"; do
  LEXIGRID_BIN=$program
  start_lexigrid 80 25
  wait_for_row 23 "Press any key to proceed..."
  send_key Space
  wait_for_text "SELECT >"
  send_key v
  wait_for_text "Program information file not presently accessible."
  expect_row 13 "Load (read) from file:"
  send_key Enter
  wait_for_text "Press any key to proceed..."
  send_key Space
  wait_for_text "SELECT >"
  send_key x
  status=$(wait_for_exit)
  [ "$status" = 0 ] || fail "$program: exit status $status"
done

# A path typed at the question (here in the build folder's program) is
# stored, and wins over the installed text.
printf 'MY OWN NOTES\r\n' >notes.txt
LEXIGRID_BIN=$BUILT_LEXIGRID
start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_text "SELECT >"
send_key v
wait_for_text "Load (read) from file:"
send_text notes.txt
send_key Enter
wait_for_text "MY OWN NOTES"
send_key Space
wait_for_text "SELECT >"
send_key x
wait_for_exit >/dev/null
[ "$(stored_info_path)" = notes.txt ] || fail "the typed path was not stored: $(stored_info_path)"
LEXIGRID_BIN=$PREFIX/bin/lexigrid
start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_text "SELECT >"
send_key v
wait_for_text "MY OWN NOTES"
_screen_lacks "A crossword puzzle constructor" || fail "the installed text was paged over the typed path"
send_key Space
wait_for_text "SELECT >"
quit_lexigrid
