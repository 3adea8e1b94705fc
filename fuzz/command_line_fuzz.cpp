// Any bytes as the file the command line's tools are given, run in-process as
// the shell would run them: `lexigrid check FILE`, then `lexigrid import FILE -`,
// and when that makes a puzzle, `check` of it, its export to .puz and to ipuz,
// and the import of each export.  What every run must hold to:
// - every line on standard error starts with "error: " or "warning: ";
// - status 0 comes with no error line, status 1 or 2 with at least one, and no
//   other status occurs;
// - an import writes whole records that load as a puzzle;
// - an export imports back to the same words and clues, but for the texts a
//   warning of that import names as changed.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "crossword/main/command_line.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_state.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& detail = "") {
  std::fprintf(stderr, "fuzz_command_line: %s\n%s\n", what.c_str(), detail.c_str());
  std::abort();
}

// One folder for the files of this process, made once.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "lexigrid-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary folder");
    return std::filesystem::path(pattern);
  }();
  return folder;
}

std::string Put(const std::string& name, std::string_view bytes) {
  const std::string path = (Folder() / name).string();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) Fail("cannot write " + path);
  return path;
}

// A stream that collects what is written to it.
class Collected {
 public:
  Collected() : stream_(::open_memstream(&data_, &size_)) {
    if (stream_ == nullptr) Fail("open_memstream failed");
  }
  ~Collected() {
    if (stream_ != nullptr) std::fclose(stream_);
    std::free(data_);
  }
  Collected(const Collected&) = delete;
  Collected& operator=(const Collected&) = delete;
  std::FILE* Stream() { return stream_; }
  std::string Take() {
    std::fclose(stream_);
    stream_ = nullptr;
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

struct Ran {
  int status = 0;
  std::string out;
  std::vector<std::string> warnings;  // without their "warning: "
};

// Runs one command line and holds it to the rules of the streams and the status.
Ran Run(const std::vector<std::string>& args) {
  Collected out, err;
  const lexigrid::CommandLine line = lexigrid::RunCommandLine(args, out.Stream(), err.Stream());
  std::string command;
  for (const std::string& arg : args) command += arg + " ";
  if (line.interactive) Fail("a command that asks for the terminal", command);
  Ran ran;
  ran.status = line.status;
  ran.out = out.Take();
  const std::string errors = err.Take();
  if (!errors.empty() && errors.back() != '\n') Fail("standard error does not end its last line", command);
  int errorLines = 0;
  for (std::size_t at = 0; at < errors.size();) {
    const std::size_t end = errors.find('\n', at);
    const std::string_view text(errors.data() + at, end - at);
    if (text.rfind("error: ", 0) == 0) {
      ++errorLines;
    } else if (text.rfind("warning: ", 0) == 0) {
      ran.warnings.emplace_back(text.substr(9));
    } else {
      Fail("a line on standard error that is neither an error nor a warning", command + "\n" + errors);
    }
    at = end + 1;
  }
  if (ran.status != 0 && ran.status != 1 && ran.status != 2)
    Fail("an exit status other than 0, 1 or 2", command);
  if (ran.status == 0 && errorLines != 0) Fail("status 0 with an error line", command + "\n" + errors);
  if (ran.status != 0 && errorLines == 0) Fail("a failure without an error line", command + "\n" + errors);
  return ran;
}

// Whole records that load as a puzzle.
lexigrid::PuzzleState Imported(const std::string& xwd, const char* what) {
  if (xwd.empty() || xwd.size() % lexigrid::kWordRecBytes != 0)
    Fail(std::string(what) + " writes no whole records");
  lexigrid::PuzzleState state;
  if (!lexigrid::PuzzleFromBytes(xwd, state).Loaded())
    Fail(std::string(what) + " writes a file that does not load");
  return state;
}

// Whether a warning of an import says that texts were changed on the way in.
bool TextsChanged(const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings)
    if (w.find("without a CP437 form") != std::string::npos || w.find(" is cut to ") != std::string::npos ||
        w.find("rebus") != std::string::npos)
      return true;
  return false;
}

template <typename List>
void SameWords(const List& ours, const List& theirs, bool textsChanged, const char* format) {
  auto a = ours.begin();
  auto b = theirs.begin();
  for (; a != ours.end() && b != theirs.end(); ++a, ++b) {
    if (a->Col == 0 && b->Col == 0) continue;  // the header
    if (a->Row != b->Row || a->Col != b->Col || a->Len != b->Len)
      Fail(std::string("an export to ") + format + " imports back with other words");
    if (textsChanged) continue;
    if (a->WordText() != b->WordText()) Fail(std::string("an export to ") + format + " changes a word");
    if (a->ClueText() != b->ClueText())
      Fail(std::string("an export to ") + format + " changes a clue", a->ClueText() + "\n" + b->ClueText());
  }
  if ((a == ours.end()) != (b == theirs.end()))
    Fail(std::string("an export to ") + format + " imports back with more or fewer words");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string input = Put("input", bytes);
  Run({"check", input});
  const Ran imported = Run({"import", input, "-"});
  if (imported.status != 0) return 0;
  const lexigrid::PuzzleState puzzle = Imported(imported.out, "an import");

  const std::string xwd = Put("imported.xwd", imported.out);
  Run({"check", xwd});
  for (const char* format : {"puz", "ipuz"}) {
    const Ran exported = Run({"export", "--format", format, xwd, "-"});
    if (exported.status != 0) continue;
    const std::string file = Put(std::string("exported.") + format, exported.out);
    const Ran again = Run({"import", file, "-"});
    if (again.status != 0) Fail(std::string("an export to ") + format + " does not import");
    const lexigrid::PuzzleState back = Imported(again.out, "an import of an export");
    const bool changed = TextsChanged(again.warnings);
    if (!changed && back.Title != puzzle.Title)
      Fail(std::string("an export to ") + format + " changes the title");
    SameWords(puzzle.AcrossList, back.AcrossList, changed, format);
    SameWords(puzzle.DownList, back.DownList, changed, format);
  }
  return 0;
}
