// Sorting what comes nearly in order, as the words of most lists do (a
// dictionary sorted with its capitals apart, say): the stretches already in
// order are found and merged two by two, in a few passes; a sequence in no
// particular order is sorted as usual.  Stable when the stretches are merged.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lexigrid::filler {

template <typename T, typename Less>
void SortNearlySorted(std::vector<T>& items, Less less) {
  const std::size_t n = items.size();
  std::vector<std::size_t> runs{0};  // where each stretch in order starts
  for (std::size_t i = 1; i < n; ++i)
    if (less(items[i], items[i - 1])) {
      runs.push_back(i);
      if (runs.size() > n / 16 + 1) {
        std::sort(items.begin(), items.end(), less);
        return;
      }
    }
  runs.push_back(n);
  if (runs.size() <= 2) return;
  std::vector<T> other(n);
  auto at = [](std::vector<T>& v, std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
  while (runs.size() > 2) {
    std::vector<std::size_t> merged{0};
    std::size_t r = 0;
    for (; r + 2 < runs.size(); r += 2) {
      std::merge(at(items, runs[r]), at(items, runs[r + 1]), at(items, runs[r + 1]), at(items, runs[r + 2]),
                 at(other, runs[r]), less);
      merged.push_back(runs[r + 2]);
    }
    if (r + 1 < runs.size()) {
      std::copy(at(items, runs[r]), at(items, n), at(other, runs[r]));
      merged.push_back(n);
    }
    items.swap(other);
    runs = std::move(merged);
  }
}

}  // namespace lexigrid::filler
