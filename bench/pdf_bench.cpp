// `lexigrid pdf` of a full-size puzzle (23 x 23, 150 clues, so that the clues
// run on to a second page) as a whole process: start, fonts, the document and
// its atomic write.  Goal: under 50 ms.  Usage: pdf_bench [LEXIGRID] [RUNS].

#include <cstdlib>
#include <filesystem>

#include "bench/print_bench_puzzle.h"

int main(int argc, char** argv) {
  const std::string lexigrid = bench::LexigridPath(argc, argv);
  const int runs = argc > 2 ? std::atoi(argv[2]) : 30;
  const std::string folder = bench::PrepareFolder("pdf_bench");
  if (folder.empty()) return 1;
  int status =
      bench::Measure("lexigrid pdf, 23 x 23, 150 clues", {lexigrid, "pdf", "bench.xwd", "out.pdf"}, runs, 50);
  status |= bench::Measure("the same with --solution",
                           {lexigrid, "pdf", "bench.xwd", "out.pdf", "--solution"}, runs, 50);
  std::filesystem::remove_all(folder);
  return status;
}
