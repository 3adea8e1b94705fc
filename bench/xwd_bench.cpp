// Loads and saves a .Xwd file of 1,000,000 records through the real file layer and
// prints wall time, peak resident memory and the records kept.  Goal: load and
// save each under a second, memory in proportion to the records kept rather than
// to the file.  Usage: xwd_bench [records] (default 1000000).

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/posix_file_system.h"
#include "crossword/puzzle/puzzle_state.h"
#include "crossword/puzzle/xwd_file.h"

namespace {

using lexigrid::kWordRecBytes;
using lexigrid::PuzzleState;
using lexigrid::WordRec;

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Writes `records` records, made by `make`, in chunks so that the generator itself
// holds little memory.
template <typename Make>
bool WriteFile(host::FileSystem& files, const std::string& name, long records, Make make) {
  std::unique_ptr<host::File> file;
  if (files.Create(name, file) != host::kDosOk) return false;
  std::vector<std::uint8_t> chunk;
  chunk.reserve(4096 * kWordRecBytes);
  for (long n = 0; n < records; ++n) {
    std::uint8_t bytes[kWordRecBytes];
    lexigrid::EncodeWordRec(make(), 0, bytes);
    chunk.insert(chunk.end(), bytes, bytes + kWordRecBytes);
    if (chunk.size() == chunk.capacity() || n + 1 == records) {
      if (file->Write(chunk.data(), chunk.size()) != host::kDosOk) return false;
      chunk.clear();
    }
  }
  return file->Close() == host::kDosOk;
}

struct Run {
  const char* what;
  double loadMs, saveMs;
  long rssAfterLoadKiB, rssAfterSaveKiB;
  std::size_t across, down, moved;
};

bool Measure(host::FileSystem& files, const std::string& in, const std::string& out, Run& run) {
  PuzzleState state;
  std::unique_ptr<host::File> file;
  if (files.Open(in, host::OpenMode::kReadOnly, file) != host::kDosOk) return false;
  auto start = std::chrono::steady_clock::now();
  const int loadError = lexigrid::LoadPuzzle(state, *file).readError;
  file->Close();
  run.loadMs = MillisecondsSince(start);
  run.rssAfterLoadKiB = PeakRssKiB();
  if (loadError != host::kDosOk) return false;
  run.across = state.AcrossList.Count();
  run.down = state.DownList.Count();
  run.moved = state.MoveList.Count();

  if (files.Create(out, file) != host::kDosOk) return false;
  start = std::chrono::steady_clock::now();
  const int saveError = lexigrid::SavePuzzle(state, *file);
  const int closeError = file->Close();
  run.saveMs = MillisecondsSince(start);
  run.rssAfterSaveKiB = PeakRssKiB();
  return saveError == host::kDosOk && closeError == host::kDosOk;
}

void Report(const Run& run) {
  std::printf("%-34s load %8.1f ms  save %8.1f ms  peak RSS %7ld KiB after load, %7ld KiB after save\n",
              run.what, run.loadMs, run.saveMs, run.rssAfterLoadKiB, run.rssAfterSaveKiB);
  std::printf("%-34s kept: %zu across (header included), %zu down, %zu on the move list = %zu\n", "",
              run.across, run.down, run.moved, run.across + run.down + run.moved);
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::string dirTemplate = (std::filesystem::temp_directory_path() / "xwd_bench.XXXXXX").string();
  if (mkdtemp(dirTemplate.data()) == nullptr) {
    std::fprintf(stderr, "xwd_bench: cannot make a temporary directory\n");
    return 1;
  }
  const std::string dir = dirTemplate;
  host::PosixFileSystem files;
  std::printf("records per file: %ld (%ld bytes)\nbaseline peak RSS: %ld KiB\n", records,
              records * static_cast<long>(kWordRecBytes), PeakRssKiB());

  // First a file that keeps almost nothing (every record rewrites one cell), so
  // that the memory a load takes is seen apart from the file's size.
  const std::string sameCell = dir + "/same_cell.xwd";
  const std::string mixed = dir + "/mixed.xwd";
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  bool ok = WriteFile(files, sameCell, records, [&] {
    WordRec rec;
    rec.Kind = 'A';
    rec.Row = 5;
    rec.Col = 5;
    rec.Len = static_cast<std::uint8_t>(1 + byte(random) % 23);
    rec.SetWord(std::string(rec.Len, 'S'));
    return rec;
  });

  // Then the mixed file: 35% across, 35% down, 20% move entries, 10% other kinds;
  // any cell from 0 to 255, one word in ten of length 0 (a rubout).
  ok = ok && WriteFile(files, mixed, records, [&] {
         WordRec rec;
         const int pick = byte(random) % 20;
         rec.Kind = pick < 7    ? 'A'
                    : pick < 14 ? 'D'
                    : pick < 18 ? 'M'
                                : static_cast<std::uint8_t>(byte(random));
         rec.Row = static_cast<std::uint8_t>(byte(random));
         rec.Col = static_cast<std::uint8_t>(byte(random));
         rec.Len = byte(random) % 10 == 0 ? 0 : static_cast<std::uint8_t>(1 + byte(random) % 23);
         rec.SetWord(std::string(rec.Len, static_cast<char>('A' + byte(random) % 26)));
         rec.SetClue(std::string(static_cast<std::size_t>(byte(random) % 64), 'c'));
         return rec;
       });
  if (!ok) {
    std::fprintf(stderr, "xwd_bench: cannot write the test files in %s\n", dir.c_str());
    return 1;
  }

  Run sameRun{"one cell rewritten throughout", 0, 0, 0, 0, 0, 0, 0};
  Run mixedRun{"mixed kinds, cells and lengths", 0, 0, 0, 0, 0, 0, 0};
  ok = Measure(files, sameCell, dir + "/same_cell_saved.xwd", sameRun);
  if (ok) Report(sameRun);
  ok = ok && Measure(files, mixed, dir + "/mixed_saved.xwd", mixedRun);
  if (ok) Report(mixedRun);

  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  if (!ok) {
    std::fprintf(stderr, "xwd_bench: a load or save failed\n");
    return 1;
  }
  return 0;
}
