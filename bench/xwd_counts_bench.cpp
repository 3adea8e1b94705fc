// Counts rather than times: what `lexigrid check` costs in writes for the lines
// it reports, and what a load and a save of a one-record file cost in memory.
//
// - Writes: a puzzle with a word at every start cell of both lists, most of
//   them off the grid, each a finding; `lexigrid check` as a call, its standard
//   error an unbuffered stream (as stderr is) that counts the writes it is
//   given.  Goal: at most one write for every 100 findings.
// - Bytes allocated (every operator new between the start and the end of the
//   call) by loading a file of one record and by saving that puzzle.  Goal:
//   under 64 KiB each, where a buffer of 4,096 records (384 KiB) was the floor.
// Usage: xwd_counts_bench.  Exit status 0 when every goal is met, 1 when one is
// missed, 2 when a step fails.  The lines that start with "result" are
// tab-separated for tools/bench: result, what, ours, theirs, ratio, goal, met.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "crossword/commands/commands.h"
#include "crossword/puzzle/puzzle_bytes.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/puzzle/xwd_file.h"

namespace {

bool counting = false;
std::size_t allocatedBytes = 0;
std::size_t allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) {
    allocatedBytes += size;
    ++allocations;
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// Bytes in memory read as a file from the front.
class ReadingFile : public host::File {
 public:
  explicit ReadingFile(const std::string& bytes) : bytes_(bytes) {}
  int Read(void* data, std::size_t size, std::size_t& got) override {
    got = std::min(size, bytes_.size() - at_);
    bytes_.copy(static_cast<char*>(data), got, at_);
    at_ += got;
    return host::kDosOk;
  }
  int Write(const void*, std::size_t) override { return host::kDosAccessDenied; }
  int Close() override { return host::kDosOk; }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// A file that takes every byte and keeps none.
class NullFile : public host::File {
 public:
  int Read(void*, std::size_t, std::size_t& got) override {
    got = 0;
    return host::kDosAccessDenied;
  }
  int Write(const void*, std::size_t size) override {
    written += size;
    return host::kDosOk;
  }
  int Close() override { return host::kDosOk; }
  std::size_t written = 0;
};

// Standard error as the program has it: unbuffered, every write counted.
struct WriteCounter {
  std::size_t writes = 0;
  std::size_t bytes = 0;
  std::size_t lines = 0;
};

ssize_t CountWrite(void* cookie, const char* data, std::size_t size) {
  auto* counter = static_cast<WriteCounter*>(cookie);
  ++counter->writes;
  counter->bytes += size;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] == '\n') ++counter->lines;
  return static_cast<ssize_t>(size);
}

std::string Result(const char* what, const std::string& ours, const std::string& theirs, double ratio,
                   const char* goal, bool met) {
  char ratioText[32];
  std::snprintf(ratioText, sizeof ratioText, "%.4f", ratio);
  return std::string("result\t") + what + "\t" + ours + "\t" + theirs + "\t" +
         (theirs == "-" ? "-" : ratioText) + "\t" + goal + "\t" + (met ? "yes" : "no") + "\n";
}

}  // namespace

int main() {
  std::vector<std::string> results;
  bool allMet = true;

  // Writes for the findings of a check.
  {
    lexigrid::PuzzleState state;
    state.Size = 23;
    state.Title = "EVERY START CELL";
    for (const char kind : {'A', 'D'}) {
      for (int row = 1; row <= 255; ++row) {
        for (int col = 1; col <= 255; ++col) {
          lexigrid::WordRec rec;
          rec.Kind = static_cast<std::uint8_t>(kind);
          rec.Row = static_cast<std::uint8_t>(row);
          rec.Col = static_cast<std::uint8_t>(col);
          rec.Len = 3;
          rec.SetWord("ABC");
          lexigrid::PostWord(state, rec);
        }
      }
    }
    std::string folder = (std::filesystem::temp_directory_path() / "xwd_counts_bench.XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
      std::fprintf(stderr, "xwd_counts_bench: cannot make a temporary folder\n");
      return 2;
    }
    const std::string path = folder + "/findings.xwd";
    {
      const std::string bytes = lexigrid::PuzzleToBytes(state);
      std::ofstream file(path, std::ios::binary);
      file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    WriteCounter counter;
    std::FILE* err =
        ::fopencookie(&counter, "w", cookie_io_functions_t{nullptr, CountWrite, nullptr, nullptr});
    std::FILE* out = std::fopen("/dev/null", "w");
    if (err == nullptr || out == nullptr) {
      std::fprintf(stderr, "xwd_counts_bench: cannot open the streams\n");
      return 2;
    }
    std::setvbuf(err, nullptr, _IONBF, 0);
    const int status = lexigrid::CheckCommand({path}, out, err);
    std::fclose(err);
    std::fclose(out);
    std::filesystem::remove_all(folder);
    if (status != 1 || counter.lines == 0) {
      std::fprintf(stderr, "xwd_counts_bench: the check gave status %d and %zu lines\n", status,
                   counter.lines);
      return 2;
    }
    const double ratio = static_cast<double>(counter.writes) / static_cast<double>(counter.lines);
    const bool met = ratio <= 0.01;
    allMet = allMet && met;
    std::printf("lexigrid check: %zu findings (%zu bytes) in %zu writes\n", counter.lines, counter.bytes,
                counter.writes);
    results.push_back(Result("lexigrid check, writes for its findings",
                             std::to_string(counter.writes) + " writes",
                             std::to_string(counter.lines) + " findings", ratio, "<= 0.01", met));
  }

  // Bytes allocated by a load and a save of a one-record file.
  {
    lexigrid::PuzzleState source;
    source.Title = "ONE";
    const std::string oneRecord = lexigrid::PuzzleToBytes(source);
    if (oneRecord.size() != lexigrid::kWordRecBytes) {
      std::fprintf(stderr, "xwd_counts_bench: the file has %zu bytes, not one record\n", oneRecord.size());
      return 2;
    }
    lexigrid::PuzzleState state;
    ReadingFile file(oneRecord);
    allocatedBytes = allocations = 0;
    counting = true;
    const bool loaded = lexigrid::LoadPuzzle(state, file).Loaded();
    counting = false;
    const std::size_t loadBytes = allocatedBytes, loadCount = allocations;
    NullFile sink;
    allocatedBytes = allocations = 0;
    counting = true;
    const int saved = lexigrid::SavePuzzle(state, sink);
    counting = false;
    const std::size_t saveBytes = allocatedBytes, saveCount = allocations;
    if (!loaded || saved != host::kDosOk || sink.written != lexigrid::kWordRecBytes) {
      std::fprintf(stderr, "xwd_counts_bench: the one-record file did not load and save\n");
      return 2;
    }
    constexpr std::size_t kGoal = 64 * 1024;
    std::printf("load of one record: %zu bytes in %zu allocations; save: %zu bytes in %zu allocations\n",
                loadBytes, loadCount, saveBytes, saveCount);
    for (const auto& [what, bytes] : {std::pair{"load of a one-record file, bytes allocated", loadBytes},
                                      std::pair{"save of a one-record file, bytes allocated", saveBytes}}) {
      const bool met = bytes < kGoal;
      allMet = allMet && met;
      results.push_back(Result(what, std::to_string(bytes) + " B", "-", 0, "< 65536 B", met));
    }
  }

  for (const std::string& line : results) std::fputs(line.c_str(), stdout);
  return allMet ? 0 : 1;
}
