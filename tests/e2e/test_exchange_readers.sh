# `lexigrid export` read back by puzzle-file readers that have nothing to do with
# this program, from npm: @confuzzle/readpuz gives a .puz file's fields as they
# stand (clues in file order), @xwordly/xword-parser reads both .puz and ipuz
# into grid and clue lists.  Neither checks a .puz file's checksums, so the test
# does, from the format's public description.  The readers are installed into
# the build tree once, at the versions tools/dependencies pins (npm's cache kept
# beside them).
#
# Environment: LEXIGRID_BIN, the program; BUILD_DIR, the build tree.
set -euo pipefail
: "${LEXIGRID_BIN:?LEXIGRID_BIN must name the lexigrid program}"
: "${BUILD_DIR:?BUILD_DIR must name the build tree}"

ROOT=$(mktemp -d "${TMPDIR:-/tmp}/lexigrid-exchange.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
mkdir -p "$ROOT/home" "$ROOT/config" "$ROOT/work"
export HOME=$ROOT/home XDG_CONFIG_HOME=$ROOT/config LC_ALL=C.UTF-8
cd "$ROOT/work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v node >/dev/null && command -v npm >/dev/null || fail "node and npm are needed"
READERS=$BUILD_DIR/npm
PACKAGES=()
while read -r need from package _; do
  if [ "$need" = test ] && [ "$from" = npm ]; then PACKAGES+=("$package"); fi
done <"$(dirname "$0")/../../tools/dependencies"
[ ${#PACKAGES[@]} -gt 0 ] || fail "tools/dependencies names no npm readers"
installed() {
  node -e '
    const [dir, ...wanted] = process.argv.slice(1);
    for (const wantedPackage of wanted) {
      const at = wantedPackage.lastIndexOf("@");
      const pkg = require(dir + "/node_modules/" + wantedPackage.slice(0, at) + "/package.json");
      if (pkg.version !== wantedPackage.slice(at + 1)) process.exit(1);
    }' "$READERS" "${PACKAGES[@]}" 2>/dev/null
}
if ! installed; then
  npm install --prefix "$READERS" --cache "$READERS/.cache" --prefer-offline --no-audit --no-fund \
    --no-save --loglevel=error "${PACKAGES[@]}" >"$ROOT/npm.log" 2>&1 ||
    { cat "$ROOT/npm.log" >&2; fail "the readers could not be installed from npm"; }
  installed || fail "the readers are not at their pinned versions"
fi

# The puzzle, made from the .Xwd record layout: 13 x 13, 1 across CAT and 1 down
# COW share their first cell, 2 down TOE starts inside CAT, 3 across EAR comes
# after it, so across and down numbers interleave.  CP437 letters in the title
# (0x8E) and a clue (0x82).
node -e '
  const rec = (kind, col, row, len, word, clue) => {
    const b = Buffer.alloc(96);
    b[0] = kind.charCodeAt(0); b[1] = col; b[2] = row; b[3] = len;
    b[4] = word.length; Buffer.from(word, "latin1").copy(b, 5);
    b[28] = clue.length; Buffer.from(clue, "latin1").copy(b, 29);
    return b;
  };
  require("fs").writeFileSync("farm.xwd", Buffer.concat([
    rec("A", 0, 0, 13, " ", "FARM \x8e"),
    rec("A", 1, 1, 3, "CAT", "Pet"),
    rec("A", 3, 3, 3, "EAR", "Hearing organ"),
    rec("D", 1, 1, 3, "COW", "Milker"),
    rec("D", 3, 1, 3, "TOE", "Foot digit, caf\x82 style"),
  ]));
  // CAT across and BOX down disagree where they cross.
  require("fs").writeFileSync("bad.xwd", Buffer.concat([
    rec("A", 0, 0, 13, " ", "BAD"), rec("A", 1, 2, 3, "CAT", "Pet"), rec("D", 2, 1, 3, "BOX", "Crate"),
  ]));'

status=0
"$LEXIGRID_BIN" export --author "Ann Öst" --copyright "© 2026 Ann" farm.xwd farm.puz 2>err.txt || status=$?
[ "$status" = 0 ] || fail "export to .puz: status $status: $(cat err.txt)"
status=0
"$LEXIGRID_BIN" export --author "Ann Öst" --copyright "© 2026 Ann" farm.xwd farm.ipuz 2>err.txt || status=$?
[ "$status" = 0 ] || fail "export to ipuz: status $status: $(cat err.txt)"

cat >check.mjs <<'JS'
import assert from "assert";
import fs from "fs";
import { createRequire } from "module";
import { pathToFileURL } from "url";
const readers = process.argv[2];
const { readpuz } = createRequire(readers + "/")("@confuzzle/readpuz");
// xword-parser is an ES module.
const xword = await import(pathToFileURL(readers + "/node_modules/@xwordly/xword-parser/dist/index.mjs"));

const rows = ["CAT..........", "O.O..........", "W.EAR........"].concat(Array(10).fill(".".repeat(13)));
const numbers = { "0,0": 1, "0,2": 2, "2,2": 3 };
const title = "FARM Ä", author = "Ann Öst", copyright = "© 2026 Ann";
// By number, across before down for a shared number: 1A, 1D, 2D, 3A.
const clues = ["Pet", "Milker", "Foot digit, café style", "Hearing organ"];
const across = [[1, "Pet"], [3, "Hearing organ"]];
const down = [[1, "Milker"], [2, "Foot digit, café style"]];

function checkGrid(grid, who) {
  assert.strictEqual(grid.width, 13, who);
  assert.strictEqual(grid.height, 13, who);
  for (let r = 0; r < 13; r++)
    for (let c = 0; c < 13; c++) {
      const cell = grid.cells[r][c], want = rows[r][c];
      assert.strictEqual(cell.isBlack, want === ".", `${who}: block at ${r},${c}`);
      if (want !== ".") assert.strictEqual(cell.solution, want, `${who}: letter at ${r},${c}`);
      if (want !== ".") assert.strictEqual(cell.number || 0, numbers[`${r},${c}`] || 0, `${who}: number at ${r},${c}`);
    }
}

// The .puz file: its checksums, by the format's description.
const puz = fs.readFileSync("farm.puz");
const sum = (bytes, s = 0) => {
  for (const b of bytes) s = (((s & 1) ? (s >> 1) + 0x8000 : s >> 1) + b) & 0xffff;
  return s;
};
assert.strictEqual(puz.toString("latin1", 2, 14), "ACROSS&DOWN\0");
assert.strictEqual(puz.toString("latin1", 0x18, 0x1c), "1.3\0");
const w = puz[0x2c], h = puz[0x2d], n = puz.readUInt16LE(0x2e);
const solution = puz.subarray(0x34, 0x34 + w * h), state = puz.subarray(0x34 + w * h, 0x34 + 2 * w * h);
let at = 0x34 + 2 * w * h;
const next = () => { const end = puz.indexOf(0, at); const s = puz.subarray(at, end); at = end + 1; return s; };
const [t, a, c] = [next(), next(), next()];
const clueBytes = Array.from({ length: n }, next);
const notes = next();
const texts = (s) => {
  for (const x of [t, a, c]) if (x.length) s = sum(Buffer.concat([x, Buffer.from([0])]), s);
  for (const x of clueBytes) s = sum(x, s);
  if (notes.length) s = sum(Buffer.concat([notes, Buffer.from([0])]), s);
  return s;
};
const cib = sum(puz.subarray(0x2c, 0x34));
assert.strictEqual(puz.readUInt16LE(0x0e), cib, "CIB checksum");
assert.strictEqual(puz.readUInt16LE(0), texts(sum(state, sum(solution, cib))), "overall checksum");
const parts = [cib, sum(solution), sum(state), texts(0)];
for (let i = 0; i < 4; i++) {
  assert.strictEqual(puz[0x10 + i], "ICHEATED".charCodeAt(i) ^ (parts[i] & 0xff), `masked low ${i}`);
  assert.strictEqual(puz[0x14 + i], "ICHEATED".charCodeAt(i + 4) ^ (parts[i] >> 8), `masked high ${i}`);
}
assert.strictEqual(at, puz.length, "nothing after the notes");

// The .puz file as the readers see it.
const raw = readpuz(puz);
assert.strictEqual(raw.width, 13);
assert.strictEqual(raw.height, 13);
assert.strictEqual(raw.solution, rows.join(""));
assert.strictEqual(raw.state, rows.join("").replace(/[^.]/g, "-"));
assert.deepStrictEqual(raw.clues, clues, "readpuz: clues in file order");
assert.strictEqual(raw.title, title);
assert.strictEqual(raw.author, author);
assert.strictEqual(raw.copyright, copyright);

const parsed = xword.parse(puz, { filename: "farm.puz" });
checkGrid(parsed.grid, "xword-parser .puz");
assert.strictEqual(parsed.title, title);
assert.strictEqual(parsed.author, author);
assert.strictEqual(parsed.copyright, copyright);
// This reader hands the file's texts out in file order but numbers them all
// across first, which is wrong where across and down numbers interleave: only
// the order of the texts is compared.
const inFileOrder = [...parsed.clues.across, ...parsed.clues.down].map((k) => k.text);
assert.deepStrictEqual(inFileOrder, clues, "xword-parser .puz: clue texts in file order");

// The ipuz file.
const text = fs.readFileSync("farm.ipuz", "utf8");
const json = JSON.parse(text);
assert.strictEqual(json.version, "http://ipuz.org/v2");
assert.deepStrictEqual(json.kind, ["http://ipuz.org/crossword#1"]);
assert.deepStrictEqual(json.clues, { Across: across, Down: down });
const ipuz = xword.parse(text, { filename: "farm.ipuz" });
checkGrid(ipuz.grid, "xword-parser ipuz");
assert.deepStrictEqual(ipuz.clues.across.map((k) => [k.number, k.text]), across);
assert.deepStrictEqual(ipuz.clues.down.map((k) => [k.number, k.text]), down);
assert.strictEqual(ipuz.title, title);
assert.strictEqual(ipuz.author, author);
assert.strictEqual(ipuz.copyright, copyright);
console.log("readers agree");
JS
node check.mjs "$READERS" || fail "a reader disagrees with the exported files"

# A puzzle with check errors is refused: error lines, status 1, no file.
for target in bad.puz bad.ipuz; do
  status=0
  "$LEXIGRID_BIN" export bad.xwd "$target" 2>err.txt || status=$?
  [ "$status" = 1 ] || fail "export of a puzzle with errors: status $status"
  grep -q '^error: ' err.txt || fail "no error line: $(cat err.txt)"
  ! grep -qv '^\(error\|warning\): ' err.txt || fail "a line that is neither error nor warning: $(cat err.txt)"
  [ ! -e "$target" ] || fail "$target was written"
done
echo "exchange readers: all checks passed"
