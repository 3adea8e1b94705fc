# The outputs of a small puzzle, for the IBM small printer: both blanks and the
# clue lists previewed on the screen, then each written to a print file, and the
# word lists shown and copied to a print file.  The puzzle blank also goes to a
# file for every other printer choice (their command strings and page widths).
# What each screen and each file must hold is worked out by the model below from
# the layout rules, never taken from the program.
source "$(dirname "$0")/lib.sh"

model=$E2E_ROOT/puzzle.py
cat >"$model" <<'PY'
# The fixture puzzle and what each output of it must hold, worked out from the
# layout rules: the .Xwd file, the printed blanks, the clue lists and the word
# lists as bytes, and the previews as the rows of the screen.
import sys

TITLE = b"ZOO TEST"
SIZE = 13
# (row, column, word, clue), in the order the lists keep: by row, then column.
ACROSS = [
    (1, 1, b"CAT", b"Pet that purrs"),
    (1, 11, b"SKY", b"Blue above"),
    (3, 1, b"WAN", b"Pale"),
    (5, 5, b"BEE", b"Honey maker"),
    (7, 1, b"ASH", b"Grey tree"),
    (9, 1, b"ELM", b"Shade tree"),
    (11, 1, b"OAK", b"Acorn tree"),
    (13, 5, b"OWL", b"Night hunter"),
    (13, 11, b"END", b""),
]
DOWN = [
    (1, 1, b"COW", b"Milk giver"),
    (1, 3, b"TEN", b"Two fives"),
    # 0x82 is e acute and 0xDB the full block in code page 437.
    (1, 13, b"YES", b"Caf\x82 answer \xdb"),
]
# (number, word, clue), front first.
MOVE = [(7, b"ORBIT", b"Path round a planet")]

CRLF = b"\r\n"
FF = b"\x0c"
SETUP = {1: bytes.fromhex("0F1B41061B32"), 2: bytes.fromhex("1B3A1B30"),
         3: b"\x1bE\x1b(s16.67H\x1b&ls12D", 4: b"\x1bE\x1b(s12H\x1b&ls8D"}
RESET = {1: bytes.fromhex("121B410C1B32"), 2: bytes.fromhex("121B410C1B32"),
         3: b"\x1bE", 4: b"\x1bE"}
PAGE_WIDTH = {0: 132, 1: 132, 2: 96, 3: 132, 4: 96}
# Fill, corners (top left, top right, bottom left, bottom right), border line,
# side, rule ends (left, right), border junctions (top, bottom), rule line,
# divider, crossing.
BOX = bytes([0xDB, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xC7, 0xB6, 0xD1, 0xCF, 0xC4, 0xB3, 0xC5])
DRAFT = b"#" + b" " * 13


from xwd_records import record


def xwd():
    out = record("A", 0, 0, SIZE, b" ", TITLE)
    out += b"".join(record("A", c, r, len(w), w, k) for r, c, w, k in ACROSS)
    out += b"".join(record("D", c, r, len(w), w, k) for r, c, w, k in DOWN)
    out += b"".join(record("M", n, 0, len(w), w, k) for n, w, k in MOVE)
    return out


def grids():
    """Clue numbers by start cell, and the letter of every cell a word covers."""
    starts, letters = set(), {}
    for r, c, w, _ in ACROSS:
        starts.add((r, c))
        for i, ch in enumerate(w):
            letters[(r, c + i)] = ch
    for r, c, w, _ in DOWN:
        starts.add((r, c))
        for i, ch in enumerate(w):
            letters[(r + i, c)] = ch
    numbers = {}
    for cell in sorted(starts):
        numbers[cell] = len(numbers) + 1
    return numbers, letters


def blank_lines(kind, printer, width, margin):
    """The grid lines of a blank, cells `width` wide: number and letter lines of
    every row (the screen shows only one of them), rules between the rows."""
    chars = DRAFT if printer == 0 else BOX
    numbers, letters = grids()
    fill = bytes([chars[0]]) * width
    pad = b" " * margin

    def edge(first, segment, junction, last):
        seg = bytes([chars[segment]]) * width
        return pad + bytes([chars[first]]) + bytes([chars[junction]]).join([seg] * SIZE) + bytes([chars[last]])

    def cells(row, text):
        return pad + bytes([chars[6]]) + bytes([chars[12]]).join(text(row, c) for c in range(1, SIZE + 1)) + bytes([chars[6]])

    def number_cell(row, col):
        if (row, col) not in letters:
            return fill
        if (row, col) not in numbers:
            return b" " * width
        n = numbers[(row, col)]
        text = (str(n).encode() + b" " * width)[:3]
        if width == 2:
            text = (text[1:] if n > 99 else text)[:2]
        return text

    def letter_cell(row, col):
        if (row, col) not in letters:
            return fill
        if kind == "B":
            return b" " * width
        return (b" " + bytes([letters[(row, col)]]) + b" " * (width - 1))[:width]

    top = edge(1, 5, 9, 2)
    rule = edge(7, 11, 13, 8)
    bottom = edge(3, 5, 10, 4)
    rows = []
    for row in range(1, SIZE + 1):
        rows.append((cells(row, number_cell), cells(row, letter_cell)))
    return top, rows, rule, bottom


def printed_blank(kind, printer):
    page = PAGE_WIDTH[printer]
    top, rows, rule, bottom = blank_lines(kind, printer, 3, (page - 4 * SIZE) // 2)
    lines = [TITLE.rjust((len(TITLE) + page) // 2), b"", top]
    for i, (numbers, letters) in enumerate(rows):
        lines += [numbers, letters, bottom if i == SIZE - 1 else rule]
    out = SETUP.get(printer, b"") + CRLF + b"".join(line + CRLF for line in lines)
    return out + FF + RESET.get(printer, b"")


def preview_lines(kind, printer):
    top, rows, rule, bottom = blank_lines(kind, printer, 2, (80 - 3 * SIZE) // 2)
    lines = [TITLE.rjust(len(TITLE) // 2 + 40), top]
    for i, (numbers, letters) in enumerate(rows):
        lines.append(numbers if kind == "B" else letters)
        lines.append(bottom if i == SIZE - 1 else rule)
    return lines


def clue_lines():
    numbers, _ = grids()
    lines = [TITLE.rjust(len(TITLE) // 2 + 40), b"", b"ACROSS"]
    lines += [b"%4d: %s" % (numbers[(r, c)], k) for r, c, _, k in ACROSS]
    lines += [b"", b"DOWN"]
    lines += [b"%4d: %s" % (numbers[(r, c)], k) for r, c, _, k in DOWN]
    return lines


def printed_clues():
    # Too few clues for a second page.
    return CRLF + CRLF + b"".join(line + CRLF for line in clue_lines()) + FF


HEADING = b"WORD LIST (numbers = column|row): "


def word_lines():
    lines = [b" " * ((80 - len(HEADING) - len(TITLE)) // 2) + HEADING + TITLE, b"ACROSS"]
    lines += [b"%2d %2d %s: %s" % (c, r, w, k) for r, c, w, k in ACROSS]
    lines += [b"", b"DOWN"]
    lines += [b"%2d %2d %s: %s" % (c, r, w, k) for r, c, w, k in DOWN]
    lines += [b"MOVE"]
    lines += [b"%2d %2d %s: %s" % (n, 0, w, k) for n, w, k in MOVE]
    return lines


def printed_words():
    # Too few words for a second page.
    return CRLF + b"".join(line + CRLF for line in word_lines()) + FF


PROMPT = b" " * 27 + b"Press any key to proceed..."


def pane(lines):
    """Rows as the pane shows them: the last 25, without trailing blanks."""
    rows = [line.decode("cp437").rstrip() for line in lines][-25:]
    return "".join(row + "\n" for row in rows + [""] * (25 - len(rows)))


def main():
    what = sys.argv[1]
    out = sys.stdout.buffer
    if what == "xwd":
        out.write(xwd())
    elif what == "blank":  # blank KIND PRINTER
        out.write(printed_blank(sys.argv[2], int(sys.argv[3])))
    elif what == "clues":
        out.write(printed_clues())
    elif what == "words":
        out.write(printed_words())
    elif what == "preview":  # preview KIND PRINTER PAGE: the pane at pause PAGE
        lines = preview_lines(sys.argv[2], int(sys.argv[3]))
        # The preview pauses after the rule below row 11, then the rest scrolls
        # in and the last prompt follows the bottom border.
        first = lines[:2 + 2 * 11]
        shown = first + [PROMPT] if sys.argv[4] == "1" else first + lines[len(first):] + [PROMPT]
        out.write(pane(shown).encode())
    elif what == "clue-preview":
        out.write(pane(clue_lines() + [b"", PROMPT]).encode())
    elif what == "word-preview":
        # The header on the top row, the sections from row 3, and the question
        # after an empty line.
        question = b"Copy to output device (y|n)?"
        lines = [word_lines()[0], b""] + word_lines()[1:] + [b"", question.rjust(len(question) // 2 + 40)]
        out.write(pane(lines).encode())
    else:
        sys.exit("unknown output " + what)


main()
PY
golden() { python3 "$model" "$@"; }

# wait_for_pane DESCRIPTION FILE: until the pane shows exactly the rows in FILE;
# on a timeout the difference is shown.
_pane_is() { [ "$(screen_text)" = "$(cat "$1")" ]; }
wait_for_pane() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until _pane_is "$2"; do
    if [ $SECONDS -ge $deadline ]; then
      diff <(cat "$2") <(screen_text) | sed 's/^/  /' >&2 || true
      fail "the pane does not show $1 (< expected, > shown)"
    fi
    sleep 0.05
  done
}

# expect_file_bytes DESCRIPTION FILE EXPECTED: the same bytes, or the first
# differences.
expect_file_bytes() {
  [ -f "$2" ] || fail "$1: $2 was not written: $(ls "$E2E_WORK")"
  if ! cmp -s "$3" "$2"; then
    diff <(od -An -tx1 -v -w16 "$3") <(od -An -tx1 -v -w16 "$2") | head -20 | sed 's/^/  /' >&2 || true
    fail "$1: $2 holds $(stat -c %s "$2") bytes that differ from the $(stat -c %s "$3") expected (< expected, > written)"
  fi
}

want=$E2E_ROOT/want
golden xwd >"$E2E_WORK/ZOO.XWD"

start_lexigrid 80 25
wait_for_row 23 "Press any key to proceed..."
send_key Space
wait_for_row 18 "SELECT >"
send_key l
wait_for_text "Load (read) from file:"
send_text "zoo"
send_key Enter
wait_for_row 4 "Puzzle:  ZOO TEST"

# select_printer CODE NAME: M, then the digit; the menu names the choice.
select_printer() {
  send_key m
  wait_for_text "1 IBM Proprinter - small."
  send_key "$1"
  wait_for_row 6 "Printer: $2"
}

open_outputs() {
  send_key p
  wait_for_text "4 Preview the puzzle blank."
}
# The main menu of a puzzle with words holds all its lines.
back_to_menu() {
  send_key 0
  wait_for_row 21 "SELECT >"
  expect_row 4 "Puzzle:  ZOO TEST"
}

# to_print_file KEY NAME: output KEY to the print file NAME, back at the output
# menu once it is written (the destination dialog hides the menu's lines).
# A file that is there already is written over only after the overwrite
# question: the answers given as further arguments (n asks for the name again,
# and the same name is typed once more).
to_print_file() {
  local key=$1 name=$2
  shift 2
  send_key "$key"
  wait_for_text "SELECTIONS"
  expect_row 10 "File:  create file for pre-selected printer."
  send_key f
  wait_for_text "Save (write) to file:"
  send_text "$name"
  send_key Enter
  local answer
  for answer in "$@"; do
    wait_for_text "File exists, overwrite (y|n)?"
    send_key "$answer"
    if [ "$answer" != y ]; then
      wait_for_text_gone "File exists, overwrite (y|n)?"
      wait_for_text "Save (write) to file:"
      send_text "$name"
      send_key Enter
    fi
  done
  wait_for_text "4 Preview the puzzle blank."
  _screen_lacks "SELECTIONS" || fail "the destination dialog stayed open"
}

select_printer 1 "IBM small"
open_outputs

# The puzzle blank on the screen: numbers in the cells, box lines, a pause after
# the rule below row 11, then the last rows scroll in above the final prompt.
send_key 4
golden preview B 1 1 >"$want"
wait_for_pane "the puzzle blank's first page" "$want"
send_key Space
golden preview B 1 2 >"$want"
wait_for_pane "the puzzle blank's last rows" "$want"
send_key Space
wait_for_text "4 Preview the puzzle blank."

# The completed blank: letters and no numbers.
send_key 5
golden preview A 1 1 >"$want"
wait_for_pane "the completed blank's first page" "$want"
send_key Space
golden preview A 1 2 >"$want"
wait_for_pane "the completed blank's last rows" "$want"
send_key Space
wait_for_text "4 Preview the puzzle blank."

# The clue lists on a cleared screen; a word without a clue shows its number
# and the colon only, and the code page 437 bytes of a clue show as their glyphs.
send_key 6
golden clue-preview >"$want"
wait_for_pane "the clue lists" "$want"
send_key Space
wait_for_text "4 Preview the puzzle blank."

# The same three to print files.  A name without a dot is used as typed, and a
# file that is there already is written over from the start, whatever its
# length, once the question is answered y; n leaves it as it was.
to_print_file 1 BLANK.PRN
golden blank B 1 >"$want"
expect_file_bytes "the puzzle blank" "$E2E_WORK/BLANK.PRN" "$want"

head -c 20000 /dev/urandom >"$E2E_WORK/done"
to_print_file 2 done n y
golden blank A 1 >"$want"
expect_file_bytes "the completed blank" "$E2E_WORK/done" "$want"

to_print_file 3 clues.txt
golden clues >"$want"
expect_file_bytes "the clue lists" "$E2E_WORK/clues.txt" "$want"
back_to_menu

# The puzzle blank for every other printer choice: Draft (no command strings,
# "#" blocks and blank rules, which the preview uses too), the large pitches on
# a 96-column page, and the LaserJet's command strings.
for printer in "0:Draft" "2:IBM large" "3:HPL small" "4:HPL large"; do
  code=${printer%%:*}
  select_printer "$code" "${printer#*:}"
  open_outputs
  if [ "$code" = 0 ]; then
    send_key 4
    golden preview B 0 1 >"$want"
    wait_for_pane "the draft puzzle blank's first page" "$want"
    send_key Space
    golden preview B 0 2 >"$want"
    wait_for_pane "the draft puzzle blank's last rows" "$want"
    send_key Space
    wait_for_text "4 Preview the puzzle blank."
  fi
  to_print_file 1 "blank$code.prn"
  golden blank B "$code" >"$want"
  expect_file_bytes "the puzzle blank for printer $code" "$E2E_WORK/blank$code.prn" "$want"
  back_to_menu
done

# The word lists: on the screen, then copied to a print file, which starts with
# an empty line and ends with a form feed.
send_key w
golden word-preview >"$want"
wait_for_pane "the word lists" "$want"
send_key y
wait_for_text "SELECTIONS"
send_key f
wait_for_text "Save (write) to file:"
send_text "words.lst"
send_key Enter
wait_for_row 21 "SELECT >"
expect_row 4 "Puzzle:  ZOO TEST"
golden words >"$want"
expect_file_bytes "the word lists" "$E2E_WORK/words.lst" "$want"

# Nothing of the puzzle changed, so the quit asks nothing.
quit_lexigrid
