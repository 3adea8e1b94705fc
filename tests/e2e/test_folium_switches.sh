# Folium's command line in a terminal, one run per way of writing it: the help
# requests (?, /?, -h, -?, an unknown switch, and ? beside a file, which is
# then neither shown nor printed), the display switch spelt /D, /d, -d and
# /DISPLAY, the numbering switch spelt /N, -n and /NUMBERS, the last of two
# file names, an absolute path, a name in another letter case, a name beyond
# ASCII, and a path beginning with "/" that is a file name, not a switch.
: "${FOLIUM_BIN:?FOLIUM_BIN must name the folium program}"
LEXIGRID_BIN=$FOLIUM_BIN
source "$(dirname "$0")/lib.sh"

# Every file starts with a line naming it in ASCII (the text is code page 437);
# each is 60 lines long, so that a page is finished and numbered with /N.
label() { printf 'first line of %s' "${1//é/e}"; }
for name in a.txt b.txt Café.txt; do
  { printf '%s\r\n' "$(label "$name")"; for i in $(seq 2 60); do printf 'line %d\r\n' "$i"; done; } \
    >"$E2E_WORK/$name"
done
mkdir -p "$E2E_ROOT/bin"
cat >"$E2E_ROOT/bin/lp" <<SH
#!/bin/sh
cat >"$E2E_ROOT/job.part" && mv "$E2E_ROOT/job.part" "$E2E_ROOT/job"
SH
chmod +x "$E2E_ROOT/bin/lp"

# PARAMETERS|OUTCOME: help; show FILE (paged); print FILE numbered|plain;
# refused.  Parameters are split at blanks.
cases=(
  "?|help"
  "/?|help"
  "-h|help"
  "-?|help"
  "/x a.txt|help"
  "? a.txt|help"
  "a.txt /?|help"
  "/D a.txt|show a.txt"
  "-d b.txt|show b.txt"
  "/DISPLAY a.txt|show a.txt"
  "/d a.txt b.txt|show b.txt"
  "/d $E2E_WORK/b.txt|show b.txt"
  "/d A.TXT|show a.txt"
  "/d Café.txt|show Café.txt"
  "/d /no/such/file.txt|refused"
  "a.txt|print a.txt plain"
  "-n a.txt|print a.txt numbered"
  "/N b.txt|print b.txt numbered"
  "/NUMBERS a.txt|print a.txt numbered"
)

for case in "${cases[@]}"; do
  read -ra parameters <<<"${case%%|*}"
  outcome=${case#*|}
  rm -f "$E2E_ROOT/job"
  start_lexigrid 80 25 "PATH=$E2E_ROOT/bin:$PATH" -- "${parameters[@]}"
  read -r what file kind <<<"$outcome"
  case $what in
    help)
      wait_for_row 14 "Press any key to proceed..."
      expect_row 5 "Folium displays screen-by-screen or prints unformatted text files."
      send_key Space
      # ? beside others: the help may come once more for another of them.
      while ! test -f "$E2E_RUN/status"; do
        wait_until "the end or the help again" eval 'test -f "$E2E_RUN/status" || _row_has 14 "Press any key to proceed..."'
        test -f "$E2E_RUN/status" || send_key Space
      done
      [ ! -e "$E2E_ROOT/job" ] || fail "${case%%|*}: something was printed"
      ;;
    show)
      wait_for_row 1 "$(label "$file")"
      expect_row 23 "line 23"
      wait_for_row 25 "Press any key to proceed, or <Esc> to abort..."
      send_key Escape
      ;;
    print)
      wait_until "the print job" test -f "$E2E_ROOT/job"
      grep -q "$(label "$file")"$'\r' "$E2E_ROOT/job" ||
        fail "${case%%|*}: the job is not $file: $(head -c 200 "$E2E_ROOT/job" | cat -A)"
      marks=$(grep -c -- '- [0-9]* -' "$E2E_ROOT/job" || true)
      if [ "$kind" = numbered ]; then
        [ "$marks" = 2 ] || fail "${case%%|*}: $marks page marks, not 2"
      else
        [ "$marks" = 0 ] || fail "${case%%|*}: page marks without /N"
      fi
      ;;
    refused)
      wait_for_text "Filespec invalid or file inaccessible."
      ;;
  esac
  status=$(wait_for_exit)
  want=0
  [ "$what" = refused ] && want=1
  [ "$status" = $want ] || fail "${case%%|*}: exit status $status"
done
