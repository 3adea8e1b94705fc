// `lexigrid print` of all four outputs (puzzle blank, completed blank, clue
// lists, word lists) of a full-size puzzle (23 x 23, 150 clues) into a print
// file, as a whole process, for the draft and a printer-language layout.
// Goal: under 10 ms.  Usage: print_bench [LEXIGRID] [RUNS].

#include <cstdlib>
#include <filesystem>

#include "bench/print_bench_puzzle.h"

int main(int argc, char** argv) {
  const std::string lexigrid = bench::LexigridPath(argc, argv);
  const int runs = argc > 2 ? std::atoi(argv[2]) : 50;
  const std::string folder = bench::PrepareFolder("print_bench");
  if (folder.empty()) return 1;
  int status = 0;
  for (const char* printer : {"draft", "hpl-small"}) {
    const std::string what = std::string("lexigrid print, all four outputs, ") + printer;
    status |=
        bench::Measure(what.c_str(),
                       {lexigrid, "print", "bench.xwd", "--printer", printer, "--output", "blank", "--output",
                        "solution", "--output", "clues", "--output", "words", "-o", "out.prn"},
                       runs, 10);
  }
  std::filesystem::remove_all(folder);
  return status;
}
