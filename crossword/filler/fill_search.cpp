#include "crossword/filler/fill_search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>

namespace lexigrid::filler {
namespace {

using Clock = std::chrono::steady_clock;

struct Cross {
  int pos;       // the cell's place in this run
  int other;     // the run crossing there
  int otherPos;  // the cell's place in that run
  int cell;
};

struct RunVar {
  int length = 0;
  std::size_t blocks = 0;
  std::size_t offset = 0;      // of the domain in the arena
  std::size_t lo = 0, hi = 0;  // the domain's bit words outside [lo, hi) are 0
  std::size_t count = 0;
  const std::uint64_t* const* letterBits = nullptr;  // [position * 26 + letter], see Engine::bitsByLength_
  std::size_t residues = 0;  // of the run's [position * 26 + letter] in Engine::residues_
  std::int64_t word = -1;    // the word given to the run, -1 while it has none
  std::uint64_t stamp = 0;   // the level at which the domain was last saved
  // In halves: 2 at first, 2 more for each dead end the run had, 1 more for each
  // it caused.  Whole numbers, so that the run picked is the same on any machine.
  std::uint64_t weight = 2;
  std::vector<Cross> crosses;
  std::vector<int> sameLength;  // the other runs of this length
};

struct Candidate {
  int score;
  std::int32_t look;  // in 1/65536ths of a bit (see Log2Fixed)
  std::uint32_t tie;
  std::uint32_t word;
};

// Bits set in x.  Written out, as the compiler makes a call of the builtin for
// the baseline x86-64, which has no instruction for it, and the search counts
// bits in its innermost loops.
inline int Ones(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// log2(x) for x >= 1 in fixed point, 16 bits after the point, truncated.  Whole
// integer arithmetic, so the same on every machine and with every compiler (a
// floating-point logarithm from the C library may differ in its last bit between
// versions, and the fill must not): the whole part is the top bit's place, each
// bit after it comes from squaring the mantissa once.
constexpr std::int32_t Log2Fixed(std::uint32_t x) {
  int whole = 31 - __builtin_clz(x);
  std::uint64_t m = std::uint64_t{x} << (31 - whole);  // the mantissa, 1 <= m / 2^31 < 2
  std::int32_t out = whole << 16;
  for (std::int32_t bit = 1 << 15; bit != 0; bit >>= 1) {
    m = (m * m) >> 31;
    if (m >= std::uint64_t{1} << 32) {
      m >>= 1;
      out |= bit;
    }
  }
  return out;
}
static_assert(Log2Fixed(1) == 0 && Log2Fixed(2) == 1 << 16 && Log2Fixed(1024) == 10 << 16);
static_assert(Log2Fixed(3) == 103872);  // log2(3) = 1.58496..., times 65536 is 103872.1

// A crossing letter that leaves its run no word: far below any sum of logarithms
// of the counts of a run's at most 23 crossings, and 23 of them still fit 32 bits.
constexpr std::int32_t kNoWordsLeft = -1000 * (1 << 16);

enum class Status { kFound, kFail, kRestart, kStop };

class Engine {
 public:
  Engine(const FillGrid& grid, const std::vector<GridRun>& runs, const PatternIndex& index,
         const FillOptions& options, bool unique, Clock::time_point start)
      : grid_(grid), runs_(runs), index_(index), options_(options), unique_(unique), start_(start) {
    std::size_t total = 0, residueCount = 0;
    vars_.resize(runs.size());
    std::vector<std::array<int, 2>> cellRuns(grid.cells.size(), {-1, -1});
    std::vector<std::array<int, 2>> cellPos(grid.cells.size(), {-1, -1});
    bitsByLength_.resize(kMaxWordLetters + 1);
    for (std::size_t r = 0; r < runs.size(); ++r) {
      RunVar& v = vars_[r];
      v.length = runs[r].length;
      v.blocks = index.Blocks(v.length);
      v.offset = total;
      total += v.blocks;
      std::vector<const std::uint64_t*>& table = bitsByLength_[static_cast<std::size_t>(v.length)];
      if (table.empty())
        for (int p = 0; p < v.length; ++p)
          for (int l = 0; l < kLetters; ++l) table.push_back(index.LetterBits(v.length, p, l));
      v.letterBits = table.data();
      v.residues = residueCount;
      residueCount += static_cast<std::size_t>(v.length) * kLetters;
      for (int p = 0; p < v.length; ++p) {
        int cell = runs[r].cells[static_cast<std::size_t>(p)];
        int side = runs[r].across ? 0 : 1;
        cellRuns[static_cast<std::size_t>(cell)][static_cast<std::size_t>(side)] = static_cast<int>(r);
        cellPos[static_cast<std::size_t>(cell)][static_cast<std::size_t>(side)] = p;
      }
    }
    arena_.assign(total, 0);
    residues_.assign(residueCount, 0);
    cellMask_.assign(grid.cells.size(), 0);
    for (std::size_t c = 0; c < grid.cells.size(); ++c) {
      char ch = grid.cells[c];
      if (ch == kBlock) continue;
      cellMask_[c] = ch >= 'A' && ch <= 'Z' ? LetterMask{1} << (ch - 'A') : kAllLetters;
      auto [a, d] = cellRuns[c];
      if (a >= 0 && d >= 0) {
        vars_[static_cast<std::size_t>(a)].crosses.push_back(
            {cellPos[c][0], d, cellPos[c][1], static_cast<int>(c)});
        vars_[static_cast<std::size_t>(d)].crosses.push_back(
            {cellPos[c][1], a, cellPos[c][0], static_cast<int>(c)});
      }
    }
    for (std::size_t r = 0; r < runs.size(); ++r)
      for (std::size_t s = 0; s < runs.size(); ++s)
        if (r != s && vars_[r].length == vars_[s].length) vars_[r].sameLength.push_back(static_cast<int>(s));
    // The domains from the fixed letters alone.
    for (std::size_t r = 0; r < runs.size(); ++r) {
      RunVar& v = vars_[r];
      std::vector<LetterMask> masks;
      for (int cell : runs[r].cells) masks.push_back(cellMask_[static_cast<std::size_t>(cell)]);
      WordSet set = index.MatchingMasks(v.length, masks.data());
      if (v.blocks)
        std::memcpy(Dom(static_cast<int>(r)), set.Bits().data(), v.blocks * sizeof(std::uint64_t));
      v.lo = 0;
      v.hi = v.blocks;
      Recount(v);
    }
    inQueue_.assign(runs.size(), false);
    // A run's domain is saved at most once a level and there are no more
    // levels than runs and the root, so the trail never holds more than the arena
    // once a level: room for that much (up to 64 MiB) is set aside now, so that
    // the trail never moves as it grows.  Only the part used is ever touched.
    constexpr std::size_t kMostTrailWords = std::size_t{8} << 20;
    trailData_.reserve(std::min(kMostTrailWords, arena_.size() * (runs.size() + 1)));
  }

  // The first run that no word fits, or -1.
  int EmptyRun() const {
    for (std::size_t r = 0; r < vars_.size(); ++r)
      if (vars_[r].count == 0) return static_cast<int>(r);
    return -1;
  }

  // The first crossing whose two runs, by their fixed letters alone, share no
  // letter: true with the runs and the cell.
  bool DisjointCrossing(int& a, int& b, int& cell) {
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t r = 0; r < vars_.size(); ++r)
      for (const Cross& x : vars_[r].crosses)
        if (runs_[r].across) {
          LetterMask mine = Support(static_cast<int>(r), x.pos, kAllLetters);
          LetterMask theirs = Support(x.other, x.otherPos, kAllLetters);
          if ((mine & theirs) == 0) {
            a = static_cast<int>(r);
            b = x.other;
            cell = x.cell;
            return true;
          }
        }
    return false;
  }

  // Brings the root to arc consistency; false with failRun_, failOther_ and
  // failCell_ set when a run is left without words.
  bool RootPropagate() {
    for (std::size_t r = 0; r < vars_.size(); ++r) Enqueue(static_cast<int>(r));
    return Propagate();
  }

  // Runs of the search, each allowed half as many dead ends again as the one
  // before (64, 96, 144, ...), each with the weights the runs before it learned.
  // A grid with no fill is proved only by a run that goes through its whole
  // tree, and the growth keeps the runs before that one at twice its length at
  // most; a fill is usually found by one of the short runs.
  Status Search() {
    std::uint64_t limit = 64;
    for (std::uint64_t restart = 0;; ++restart) {
      restart_ = restart;
      failures_ = 0;
      failureLimit_ = limit;
      if (limit < std::uint64_t{1} << 60) limit += limit / 2;
      Status s = Solve();
      if (s != Status::kRestart) return s;
      while (!marks_.empty()) Pop();
    }
  }

  // The grid with the words given, after Search found one.
  FillGrid Solution() const {
    FillGrid out = grid_;
    for (std::size_t r = 0; r < vars_.size(); ++r) {
      const RunVar& v = vars_[r];
      std::size_t w = FirstWord(static_cast<int>(r));
      std::string_view word = index_.List().OfLength(v.length).Word(w);
      for (int p = 0; p < v.length; ++p)
        out.cells[static_cast<std::size_t>(runs_[r].cells[static_cast<std::size_t>(p)])] =
            word[static_cast<std::size_t>(p)];
    }
    for (char& c : out.cells)
      if (c == kEmpty) c = 'A';
    return out;
  }

  std::size_t Count(int r) const { return vars_[static_cast<std::size_t>(r)].count; }
  LetterMask CellMask(int cell) const { return cellMask_[static_cast<std::size_t>(cell)]; }
  std::uint64_t Steps() const { return steps_; }
  int failRun_ = -1, failOther_ = -1, failCell_ = -1;

 private:
  std::uint64_t* Dom(int r) { return arena_.data() + vars_[static_cast<std::size_t>(r)].offset; }
  const std::uint64_t* Dom(int r) const { return arena_.data() + vars_[static_cast<std::size_t>(r)].offset; }
  const std::uint64_t* Bits(const RunVar& v, int pos, int letter) const {
    return v.letterBits[pos * kLetters + letter];
  }

  std::size_t FirstWord(int r) const {
    const RunVar& v = vars_[static_cast<std::size_t>(r)];
    const std::uint64_t* d = Dom(r);
    for (std::size_t b = v.lo; b < v.hi; ++b)
      if (d[b]) return b * 64 + static_cast<std::size_t>(__builtin_ctzll(d[b]));
    return 0;
  }

  void Recount(RunVar& v) {
    const std::uint64_t* d = arena_.data() + v.offset;
    while (v.lo < v.hi && d[v.lo] == 0) ++v.lo;
    while (v.hi > v.lo && d[v.hi - 1] == 0) --v.hi;
    std::size_t n = 0;
    for (std::size_t b = v.lo; b < v.hi; ++b) n += static_cast<std::size_t>(Ones(d[b]));
    v.count = n;
  }

  void Save(int r) {
    RunVar& v = vars_[static_cast<std::size_t>(r)];
    if (v.stamp == epoch_) return;
    trail_.push_back({r, v.lo, v.hi, v.count, trailData_.size(), v.stamp});
    const std::uint64_t* d = Dom(r);
    trailData_.insert(trailData_.end(), d + v.lo, d + v.hi);
    v.stamp = epoch_;
  }

  void SaveCell(int cell) { cellTrail_.push_back({cell, cellMask_[static_cast<std::size_t>(cell)]}); }

  void Push() {
    marks_.push_back({trail_.size(), trailData_.size(), cellTrail_.size(), given_.size(), epoch_});
    epoch_ = ++epochs_;
  }

  void Pop() {
    Mark m = marks_.back();
    marks_.pop_back();
    while (trail_.size() > m.trail) {
      const Saved& s = trail_.back();
      RunVar& v = vars_[static_cast<std::size_t>(s.run)];
      std::uint64_t* d = Dom(s.run);
      std::fill(d + v.lo, d + v.hi, 0);
      std::copy(trailData_.begin() + static_cast<std::ptrdiff_t>(s.data),
                trailData_.begin() + static_cast<std::ptrdiff_t>(s.data + (s.hi - s.lo)), d + s.lo);
      v.lo = s.lo;
      v.hi = s.hi;
      v.count = s.count;
      v.stamp = s.stamp;
      trail_.pop_back();
    }
    trailData_.resize(m.data);
    while (cellTrail_.size() > m.cells) {
      cellMask_[static_cast<std::size_t>(cellTrail_.back().first)] = cellTrail_.back().second;
      cellTrail_.pop_back();
    }
    while (given_.size() > m.given) {
      vars_[static_cast<std::size_t>(given_.back())].word = -1;
      given_.pop_back();
    }
    epoch_ = m.epoch;
    for (int r : queue_) inQueue_[static_cast<std::size_t>(r)] = false;
    queue_.clear();
  }

  void Enqueue(int r) {
    if (inQueue_[static_cast<std::size_t>(r)]) return;
    inQueue_[static_cast<std::size_t>(r)] = true;
    queue_.push_back(r);
  }

  // The letters of `within` that some word of r's domain has at `pos`.
  LetterMask Support(int r, int pos, LetterMask within) const {
    const RunVar& v = vars_[static_cast<std::size_t>(r)];
    const std::uint64_t* d = Dom(r);
    LetterMask found = 0;
    if (v.count <= 48) {
      const char* letters = index_.List().OfLength(v.length).letters.data() + pos;
      const std::size_t stride = static_cast<std::size_t>(v.length);
      for (std::size_t b = v.lo; b < v.hi; ++b) {
        for (std::uint64_t m = d[b]; m != 0; m &= m - 1) {
          std::size_t w = b * 64 + static_cast<std::size_t>(__builtin_ctzll(m));
          found |= LetterMask{1} << (letters[w * stride] - 'A');
        }
        if ((found & within) == within) break;
      }
      return found & within;
    }
    // Each letter's last found word is looked at first (it is often still
    // there); only when it is gone are the bit words scanned again.
    std::uint32_t* seen = residues_.data() + v.residues + static_cast<std::size_t>(pos) * kLetters;
    for (LetterMask rest = within; rest != 0; rest &= rest - 1) {
      int l = __builtin_ctz(rest);
      const std::uint64_t* bits = Bits(v, pos, l);
      std::size_t last = seen[l];
      if (last >= v.lo && last < v.hi && (d[last] & bits[last])) {
        found |= LetterMask{1} << l;
        continue;
      }
      for (std::size_t b = v.lo; b < v.hi; ++b)
        if (d[b] & bits[b]) {
          found |= LetterMask{1} << l;
          seen[l] = static_cast<std::uint32_t>(b);
          break;
        }
    }
    return found;
  }

  // Keeps the words of r with a letter of `allowed` at `pos`; `removed` are the
  // letters its words may have there that are no longer allowed.  False when no
  // word is left.
  bool Restrict(int r, int pos, LetterMask allowed, LetterMask removed) {
    RunVar& v = vars_[static_cast<std::size_t>(r)];
    Save(r);
    std::uint64_t* d = Dom(r);
    if (Ones(allowed) <= Ones(removed)) {
      scratch_.assign(v.hi - v.lo, 0);
      for (LetterMask m = allowed; m != 0; m &= m - 1) {
        const std::uint64_t* bits = Bits(v, pos, __builtin_ctz(m));
        for (std::size_t b = v.lo; b < v.hi; ++b) scratch_[b - v.lo] |= bits[b];
      }
      for (std::size_t b = v.lo; b < v.hi; ++b) d[b] &= scratch_[b - v.lo];
    } else {
      for (LetterMask m = removed; m != 0; m &= m - 1) {
        const std::uint64_t* bits = Bits(v, pos, __builtin_ctz(m));
        for (std::size_t b = v.lo; b < v.hi; ++b) d[b] &= ~bits[b];
      }
    }
    Recount(v);
    return v.count > 0;
  }

  bool Propagate() {
    while (!queue_.empty()) {
      int r = queue_.back();
      queue_.pop_back();
      inQueue_[static_cast<std::size_t>(r)] = false;
      for (const Cross& x : vars_[static_cast<std::size_t>(r)].crosses) {
        LetterMask old = cellMask_[static_cast<std::size_t>(x.cell)];
        LetterMask sup = Support(r, x.pos, old);
        if (sup == old) continue;
        SaveCell(x.cell);
        cellMask_[static_cast<std::size_t>(x.cell)] = sup;
        std::size_t before = vars_[static_cast<std::size_t>(x.other)].count;
        if (sup == 0 || !Restrict(x.other, x.otherPos, sup, old & ~sup)) {
          Fail(x.other, r, x.cell);
          return false;
        }
        if (vars_[static_cast<std::size_t>(x.other)].count != before) Enqueue(x.other);
      }
    }
    return true;
  }

  void Fail(int run, int other, int cell) {
    failRun_ = run;
    failOther_ = other;
    failCell_ = cell;
    vars_[static_cast<std::size_t>(run)].weight += 2;
    if (other >= 0) vars_[static_cast<std::size_t>(other)].weight += 1;
  }

  // Gives word w to run r; with unique words, takes it from every other run of
  // that length.
  bool Assign(int r, std::size_t w) {
    RunVar& v = vars_[static_cast<std::size_t>(r)];
    Save(r);
    std::uint64_t* d = Dom(r);
    std::fill(d + v.lo, d + v.hi, 0);
    d[w >> 6] = std::uint64_t{1} << (w & 63);
    v.lo = w >> 6;
    v.hi = v.lo + 1;
    v.count = 1;
    v.word = static_cast<std::int64_t>(w);
    given_.push_back(r);
    Enqueue(r);
    if (!unique_) return true;
    for (int s : v.sameLength) {
      RunVar& o = vars_[static_cast<std::size_t>(s)];
      if (o.word >= 0) continue;
      std::uint64_t* od = Dom(s);
      std::uint64_t bit = std::uint64_t{1} << (w & 63);
      if (!(od[w >> 6] & bit)) continue;
      Save(s);
      od[w >> 6] &= ~bit;
      Recount(o);
      if (o.count == 0) {
        Fail(s, r, -1);
        return false;
      }
      Enqueue(s);
    }
    return true;
  }

  // The open run with the fewest words for its weight (count / weight, compared
  // as count * other weight, in whole numbers).
  int PickRun() const {
    int best = -1;
    std::uint64_t bestCount = 0, bestWeight = 1;
    for (std::size_t r = 0; r < vars_.size(); ++r) {
      const RunVar& v = vars_[r];
      if (v.word >= 0) continue;
      if (v.count == 1) return static_cast<int>(r);
      if (best < 0 || v.count * bestWeight < bestCount * v.weight) {
        best = static_cast<int>(r);
        bestCount = v.count;
        bestWeight = v.weight;
      }
    }
    return best;
  }

  bool ShouldStop() {
    double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    if (options_.cancelled && options_.cancelled()) {
      stopped_ = FillOutcome::kCancelled;
      return true;
    }
    if (options_.timeLimitSeconds > 0 && elapsed >= options_.timeLimitSeconds) {
      stopped_ = FillOutcome::kTimeLimit;
      return true;
    }
    if (options_.progress && elapsed >= nextProgress_) {
      nextProgress_ = elapsed + 0.1;
      options_.progress({static_cast<int>(given_.size()), static_cast<int>(vars_.size()), most_, elapsed});
    }
    return false;
  }

  // The words of run r in the order they are tried.
  void Candidates(int r, std::vector<Candidate>& out) {
    const RunVar& v = vars_[static_cast<std::size_t>(r)];
    const LengthWords& words = index_.List().OfLength(v.length);
    // For each open crossing and letter, how many words the crossing run keeps.
    std::size_t n = v.crosses.size();
    look_.assign(n * kLetters, 0);
    for (std::size_t k = 0; k < n; ++k) {
      const Cross& x = v.crosses[k];
      const RunVar& o = vars_[static_cast<std::size_t>(x.other)];
      if (o.word >= 0) continue;
      const std::uint64_t* od = Dom(x.other);
      for (LetterMask m = cellMask_[static_cast<std::size_t>(x.cell)]; m != 0; m &= m - 1) {
        int l = __builtin_ctz(m);
        const std::uint64_t* bits = Bits(o, x.otherPos, l);
        std::size_t c = 0;
        for (std::size_t b = o.lo; b < o.hi; ++b) c += static_cast<std::size_t>(Ones(od[b] & bits[b]));
        look_[k * kLetters + static_cast<std::size_t>(l)] =
            c ? Log2Fixed(static_cast<std::uint32_t>(c) + 1) : kNoWordsLeft;
      }
    }
    out.clear();
    const std::uint64_t* d = Dom(r);
    std::uint64_t salt =
        Mix(options_.seed * 0x100000001B3ull + restart_ * 7919u + static_cast<std::uint64_t>(r));
    for (std::size_t b = v.lo; b < v.hi; ++b)
      for (std::uint64_t m = d[b]; m != 0; m &= m - 1) {
        std::size_t w = b * 64 + static_cast<std::size_t>(__builtin_ctzll(m));
        std::int32_t look = 0;
        const char* letters = words.letters.data() + w * static_cast<std::size_t>(v.length);
        for (std::size_t k = 0; k < n; ++k)
          look += look_[k * kLetters + static_cast<std::size_t>(letters[v.crosses[k].pos] - 'A')];
        // The seed's share: a word's look-ahead may gain up to one (a factor
        // of two in words left), so that seeds pick among near-equal words.
        const std::uint64_t noise = Mix(salt ^ w);
        look += static_cast<std::int32_t>(noise >> 48);
        out.push_back(
            {words.scores[w], look, static_cast<std::uint32_t>(noise), static_cast<std::uint32_t>(w)});
      }
  }

  static bool Before(const Candidate& a, const Candidate& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.look != b.look) return a.look > b.look;
    if (a.tie != b.tie) return a.tie < b.tie;
    return a.word < b.word;
  }

  Status Solve() {
    if ((++nodes_ & 31) == 1 && ShouldStop()) return Status::kStop;
    int r = PickRun();
    if (r < 0) return Status::kFound;
    std::size_t depth = given_.size();
    if (buffers_.size() <= depth) buffers_.resize(depth + 1);
    std::vector<Candidate>& cands = buffers_[depth];
    Candidates(r, cands);
    // Only the first few are put in order at once: most nodes try one or two.
    std::size_t sorted = std::min<std::size_t>(cands.size(), 8);
    std::partial_sort(cands.begin(), cands.begin() + static_cast<std::ptrdiff_t>(sorted), cands.end(),
                      Before);
    for (std::size_t i = 0; i < cands.size(); ++i) {
      if (i == sorted) {
        std::sort(cands.begin() + static_cast<std::ptrdiff_t>(i), cands.end(), Before);
        sorted = cands.size();
      }
      ++steps_;
      Push();
      if (Assign(r, cands[i].word) && Propagate()) {
        most_ = std::max(most_, static_cast<int>(given_.size()));
        Status s = Solve();
        if (s == Status::kFound) return s;
        if (s != Status::kFail) {
          Pop();
          return s;
        }
      }
      Pop();
      if (++failures_ >= failureLimit_) return Status::kRestart;
    }
    return Status::kFail;
  }

  struct Saved {
    int run;
    std::size_t lo, hi, count, data;
    std::uint64_t stamp;
  };
  struct Mark {
    std::size_t trail, data, cells, given;
    std::uint64_t epoch;
  };

  const FillGrid& grid_;
  const std::vector<GridRun>& runs_;
  const PatternIndex& index_;
  const FillOptions& options_;
  bool unique_;
  Clock::time_point start_;
  std::vector<RunVar> vars_;
  std::vector<std::uint64_t> arena_;
  std::vector<LetterMask> cellMask_;
  std::vector<Saved> trail_;
  std::vector<std::uint64_t> trailData_;
  std::vector<std::pair<int, LetterMask>> cellTrail_;
  std::vector<Mark> marks_;
  std::vector<int> given_;
  std::vector<int> queue_;
  std::vector<bool> inQueue_;
  std::vector<std::uint64_t> scratch_;
  std::vector<std::int32_t> look_;
  // For each length, the index's letter bit sets by position and letter.
  std::vector<std::vector<const std::uint64_t*>> bitsByLength_;
  // For each run, position and letter, the bit word where a word of the run's
  // domain with that letter there was last found: a hint, never undone.
  mutable std::vector<std::uint32_t> residues_;
  // One list of candidates for each depth of the search.  A deque, since a
  // deeper call adds lists while the calls above it still hold theirs: a
  // vector's growth would move those lists away under them.
  std::deque<std::vector<Candidate>> buffers_;
  std::uint64_t epoch_ = 0, epochs_ = 0;
  std::uint64_t restart_ = 0, failures_ = 0, failureLimit_ = 0, nodes_ = 0, steps_ = 0;
  int most_ = 0;
  double nextProgress_ = 1.0;

 public:
  FillOutcome stopped_ = FillOutcome::kTimeLimit;
};

std::string CellName(const FillGrid& grid, int cell) {
  return "row " + std::to_string(cell / grid.cols + 1) + ", column " + std::to_string(cell % grid.cols + 1);
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

// A word that two runs of a filled grid share.
std::string RepeatedWord(const FillGrid& filled, const std::vector<GridRun>& runs) {
  std::vector<std::string> words;
  for (const GridRun& run : runs) {
    std::string w;
    for (int c : run.cells) w.push_back(filled.cells[static_cast<std::size_t>(c)]);
    words.push_back(w);
  }
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t j = i + 1; j < words.size(); ++j)
      if (words[i] == words[j]) return words[i];
  return {};
}

}  // namespace

FillResult FillGridWords(const FillGrid& grid, const PatternIndex& index, const FillOptions& options) {
  Clock::time_point start = Clock::now();
  FillResult result;
  result.grid = grid;
  result.runs = FindRuns(grid);
  auto finish = [&](FillOutcome outcome) {
    result.outcome = outcome;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
  };
  Engine engine(grid, result.runs, index, options, options.uniqueWords, start);
  if (int r = engine.EmptyRun(); r >= 0) {
    result.run = r;
    result.message = "no fill: " + DescribeRun(grid, result.runs[static_cast<std::size_t>(r)]) +
                     ": no word of the list fits";
    return finish(FillOutcome::kNoWordFits);
  }
  int a = -1, b = -1, cell = -1;
  bool pairwise = engine.DisjointCrossing(a, b, cell);
  if (!pairwise && !engine.RootPropagate()) {
    a = engine.failOther_;
    b = engine.failRun_;
    cell = engine.failCell_;
    if (a > b) std::swap(a, b);
  }
  if (cell >= 0) {
    result.run = a;
    result.otherRun = b;
    result.cell = cell;
    result.message = "no fill: " + DescribeRun(grid, result.runs[static_cast<std::size_t>(a)]) + " and " +
                     DescribeRun(grid, result.runs[static_cast<std::size_t>(b)]) +
                     " have no letter in common at " + CellName(grid, cell) +
                     (pairwise ? "" : " once their other crossings are counted");
    return finish(FillOutcome::kNoCommonLetter);
  }
  Status status = engine.Search();
  result.steps = engine.Steps();
  if (status == Status::kFound) {
    result.grid = engine.Solution();
    return finish(FillOutcome::kFilled);
  }
  if (status == Status::kStop) {
    if (engine.stopped_ == FillOutcome::kCancelled) {
      result.message = "the fill was stopped";
      return finish(FillOutcome::kCancelled);
    }
    result.message = "no fill found in " + Seconds(options.timeLimitSeconds) +
                     " s; a larger list, fewer fixed letters or more blocks may help";
    return finish(FillOutcome::kTimeLimit);
  }
  if (options.uniqueWords) {
    // No fill without repeats: is there one with them?
    Engine twice(grid, result.runs, index, options, false, start);
    if (twice.RootPropagate() && twice.Search() == Status::kFound) {
      result.steps += twice.Steps();
      result.word = RepeatedWord(twice.Solution(), result.runs);
      result.message = "no fill: the shape fills only with a word used twice, such as " + result.word;
      return finish(FillOutcome::kRepeatedWord);
    }
    result.steps += twice.Steps();
  }
  result.message = "no fill exists for this shape and list";
  return finish(FillOutcome::kNoFill);
}

GridAnalysis AnalyzeGrid(const FillGrid& grid, const PatternIndex& index) {
  GridAnalysis out;
  out.runs = FindRuns(grid);
  FillOptions options;
  Engine engine(grid, out.runs, index, options, true, Clock::now());
  if (int r = engine.EmptyRun(); r >= 0) {
    out.outcome = FillOutcome::kNoWordFits;
    out.run = r;
    out.message =
        "no fill: " + DescribeRun(grid, out.runs[static_cast<std::size_t>(r)]) + ": no word of the list fits";
  } else if (!engine.RootPropagate()) {
    out.outcome = FillOutcome::kNoCommonLetter;
    out.run = std::min(engine.failRun_, engine.failOther_);
    out.otherRun = std::max(engine.failRun_, engine.failOther_);
    out.cell = engine.failCell_;
    out.message = "no fill: " + DescribeRun(grid, out.runs[static_cast<std::size_t>(out.run)]) + " and " +
                  DescribeRun(grid, out.runs[static_cast<std::size_t>(out.otherRun)]) +
                  " have no letter in common at " + CellName(grid, out.cell);
  }
  for (std::size_t r = 0; r < out.runs.size(); ++r)
    out.candidates.push_back(engine.Count(static_cast<int>(r)));
  for (std::size_t c = 0; c < grid.cells.size(); ++c)
    out.letters.push_back(engine.CellMask(static_cast<int>(c)));
  return out;
}

}  // namespace lexigrid::filler
