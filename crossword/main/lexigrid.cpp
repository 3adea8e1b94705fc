#include "crossword/main/lexigrid.h"

namespace lexigrid {

int RunLexigrid(LexigridHost& host) {
  (void)host;
  return 0;
}

}  // namespace lexigrid
