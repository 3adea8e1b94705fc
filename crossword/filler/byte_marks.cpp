#include "crossword/filler/byte_marks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LEXIGRID_X86 1
#include <cpuid.h>
#endif

namespace lexigrid::filler {
namespace {

bool IsLetter(char c) {
  const unsigned char l = static_cast<unsigned char>(c) | 0x20;
  return l >= 'a' && l <= 'z';
}

// The marks of the 64 bytes at `p`, a bit a byte, the first byte's the lowest:
// out[0] the line ends; out[1] the bytes that are neither letters nor line ends,
// leaving out the apostrophe of a line ending in "'s" (the whole line is
// skipped, as the line's end shows); out[2 + k] where the letter wanted[k] (a
// small letter) stands, in either case.
void PortableBlock(const char* p, const char* wanted, std::size_t slots, std::uint64_t* out) {
  std::uint64_t nl = 0, other = 0;
  for (std::size_t k = 0; k < slots; ++k) out[2 + k] = 0;
  for (int i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    const char c = p[i];
    const char l = static_cast<char>(c | 0x20);
    if (c == '\n')
      nl |= bit;
    else if (!IsLetter(c) && !(c == '\'' && (p[i + 1] | 0x20) == 's' && p[i + 2] == '\n'))
      other |= bit;
    for (std::size_t k = 0; k < slots; ++k)
      if (l == wanted[k]) out[2 + k] |= bit;
  }
  out[0] = nl;
  out[1] = other;
}

#if defined(LEXIGRID_X86)
// The same 16 bytes at a time (every x86-64 has SSE2).
__attribute__((target("sse2"), always_inline)) inline void Sse2Block(const char* p, const char* wanted,
                                                                     std::size_t slots, std::uint64_t* out) {
  std::uint64_t nl = 0, keep = 0;
  for (std::size_t k = 0; k < slots; ++k) out[2 + k] = 0;
  const __m128i caseBit = _mm_set1_epi8(0x20);
  for (int q = 0; q < 4; ++q) {
    const char* b = p + 16 * q;
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    // With the case bit set a letter lies in 0x61 to 0x7A; a byte of 0x80 or
    // more is negative as a signed byte and falls outside.
    const __m128i y = _mm_or_si128(x, caseBit);
    const __m128i letter =
        _mm_and_si128(_mm_cmpgt_epi8(y, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(y, _mm_set1_epi8('z' + 1)));
    const __m128i lineEnd = _mm_cmpeq_epi8(x, _mm_set1_epi8('\n'));
    const __m128i s1 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 1)), caseBit);
    const __m128i n2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2));
    const __m128i possessive = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\'')), _mm_cmpeq_epi8(s1, _mm_set1_epi8('s'))),
        _mm_cmpeq_epi8(n2, _mm_set1_epi8('\n')));
    const int shift = 16 * q;
    nl |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lineEnd))) << shift;
    keep |= static_cast<std::uint64_t>(static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, lineEnd), possessive))))
            << shift;
    for (std::size_t k = 0; k < slots; ++k)
      out[2 + k] |= static_cast<std::uint64_t>(
                        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(y, _mm_set1_epi8(wanted[k])))))
                    << shift;
  }
  out[0] = nl;
  out[1] = ~keep;
}

// And 32 bytes at a time where the processor has AVX2.
__attribute__((target("avx2"), always_inline)) inline void Avx2Block(const char* p, const char* wanted,
                                                                     std::size_t slots, std::uint64_t* out) {
  std::uint64_t nl = 0, keep = 0;
  for (std::size_t k = 0; k < slots; ++k) out[2 + k] = 0;
  const __m256i caseBit = _mm256_set1_epi8(0x20);
  for (int q = 0; q < 2; ++q) {
    const char* b = p + 32 * q;
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    const __m256i y = _mm256_or_si256(x, caseBit);
    const __m256i letter = _mm256_and_si256(_mm256_cmpgt_epi8(y, _mm256_set1_epi8('a' - 1)),
                                            _mm256_cmpgt_epi8(_mm256_set1_epi8('z' + 1), y));
    const __m256i lineEnd = _mm256_cmpeq_epi8(x, _mm256_set1_epi8('\n'));
    const __m256i s1 = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 1)), caseBit);
    const __m256i n2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 2));
    const __m256i possessive =
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8('\'')),
                                          _mm256_cmpeq_epi8(s1, _mm256_set1_epi8('s'))),
                         _mm256_cmpeq_epi8(n2, _mm256_set1_epi8('\n')));
    const int shift = 32 * q;
    nl |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(lineEnd))) << shift;
    keep |= static_cast<std::uint64_t>(static_cast<unsigned>(
                _mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(letter, lineEnd), possessive))))
            << shift;
    for (std::size_t k = 0; k < slots; ++k)
      out[2 + k] |= static_cast<std::uint64_t>(static_cast<unsigned>(
                        _mm256_movemask_epi8(_mm256_cmpeq_epi8(y, _mm256_set1_epi8(wanted[k])))))
                    << shift;
  }
  out[0] = nl;
  out[1] = ~keep;
}
#endif

// The marks of `blocks` blocks of 64 bytes from `p`, 2 + `slots` words a block.
void PortableMarks(const char* p, std::size_t blocks, const char* wanted, std::size_t slots,
                   std::uint64_t* out) {
  for (std::size_t b = 0; b < blocks; ++b) PortableBlock(p + 64 * b, wanted, slots, out + (2 + slots) * b);
}
#if defined(LEXIGRID_X86)
__attribute__((target("sse2"))) void Sse2Marks(const char* p, std::size_t blocks, const char* wanted,
                                               std::size_t slots, std::uint64_t* out) {
  for (std::size_t b = 0; b < blocks; ++b) Sse2Block(p + 64 * b, wanted, slots, out + (2 + slots) * b);
}
__attribute__((target("avx2"))) void Avx2Marks(const char* p, std::size_t blocks, const char* wanted,
                                               std::size_t slots, std::uint64_t* out) {
  for (std::size_t b = 0; b < blocks; ++b) Avx2Block(p + 64 * b, wanted, slots, out + (2 + slots) * b);
}
#endif

#if defined(LEXIGRID_X86)
// Whether the processor and the system both take AVX2, asked only when a list
// is read: the compiler's own run-time test would bring a constructor that
// queries the processor at every start of every program, the interactive ones
// included.
bool HasAvx2() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  const bool osSavesYmm = (c & bit_OSXSAVE) != 0 && (c & bit_AVX) != 0;
  if (!osSavesYmm) return false;
  unsigned lo = 0, hi = 0;
  __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  if ((lo & 0x6) != 0x6) return false;  // the XMM and YMM registers are saved
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
  return (b & bit_AVX2) != 0;
}
#endif

}  // namespace

MarkFunction ChooseMarks(Marking marking) {
#if defined(LEXIGRID_X86)
  static const bool avx2 = HasAvx2();
  if (marking == Marking::kQuickest && avx2) return Avx2Marks;
#if defined(__SSE2__)
  // Every x86-64 processor has SSE2.
  if (marking != Marking::kByteByByte) return Sse2Marks;
#else
  if (marking != Marking::kByteByByte && __builtin_cpu_supports("sse2")) return Sse2Marks;
#endif
#else
  (void)marking;
#endif
  return PortableMarks;
}

}  // namespace lexigrid::filler
