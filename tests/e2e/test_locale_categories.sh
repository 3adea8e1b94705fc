# The interactive programs take the character set and the numbers from their own
# categories of the user's locale (LC_CTYPE, LC_NUMERIC, whatever LANG or LC_ALL
# say), and a locale that cannot be loaded for one of the categories they take
# leaves them all at "C".  Seen on the compose screen: its status line's
# average word length is a number, and a block is a full block only in UTF-8.
source "$(dirname "$0")/lib.sh"

command -v localedef >/dev/null && [ -e /usr/share/i18n/locales/de_DE ] ||
  { echo "no localedef or no de_DE locale definition here" >&2; exit 77; }
locales=$E2E_ROOT/locales
mkdir -p "$locales"
localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" 2>/dev/null ||
  [ -e "$locales/de_DE.UTF-8/LC_NUMERIC" ] || fail "localedef could not make de_DE.UTF-8"
cd "$E2E_WORK"

# settings | the average after one block | the block's cell in UTF-8
cases=(
  "LC_ALL=de_DE.UTF-8|avg 4,0|yes"
  "LANG=de_DE.UTF-8 LC_NUMERIC=C.UTF-8|avg 4.0|yes"
  "LANG=C.UTF-8 LC_NUMERIC=de_DE.UTF-8|avg 4,0|yes"
  "LANG=C.UTF-8 LC_NUMERIC=de_DE.UTF-8 LC_MESSAGES=xx_XX.UTF-8|avg 4.0|no"
  "LANG=C.UTF-8 LC_CTYPE=xx_XX.UTF-8|avg 4.0|no"
)
for case in "${cases[@]}"; do
  IFS='|' read -r settings average utf8 <<<"$case"
  rm -f grid.ipuz
  # shellcheck disable=SC2086
  start_lexigrid 80 25 "LOCPATH=$locales" $settings -- compose --size 5 grid.ipuz
  wait_for_text "Lexigrid COMPOSE"
  # A block in the middle cell, where the cursor starts.
  send_key .
  wait_for_row 1 "1 blocks"
  screen_row 1 | grep -qF " $average " || fail "$settings: the status line reads \"$(screen_row 1)\", not $average"
  if [ "$utf8" = yes ]; then
    screen_row 4 | grep -qF "█" || fail "$settings: the block is not drawn in UTF-8: \"$(screen_row 4)\""
  else
    ! screen_row 4 | grep -qF "█" || fail "$settings: the block is drawn in UTF-8 in a locale that did not load"
  fi
  e2e_tmux kill-session -t "$E2E_SESSION" >/dev/null 2>&1 || true
done
