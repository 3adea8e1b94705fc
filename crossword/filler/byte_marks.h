// Marks of the bytes of a word list's text, 64 bytes at a time, a bit a byte
// (the first byte's the lowest), for the passes that look for lines and letters
// without looking at every byte one by one: with AVX2 where the processor has
// it, else with SSE2, else byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexigrid::filler {

// For each block of 64 bytes from `p` (the bytes up to 2 past the last block
// are read), 2 + `slots` words: the line ends; the bytes that are neither
// letters (A to Z, a to z) nor line ends, leaving out the apostrophe of a line
// ending in "'s"; then, for each k, where wanted[k] stands once the case bit
// (0x20) is set in both, so that a small letter stands for both cases.
using MarkFunction = void (*)(const char* p, std::size_t blocks, const char* wanted, std::size_t slots,
                              std::uint64_t* out);

// How the bytes are marked: the quickest way the processor has, or one chosen
// (what the processor lacks falls back to the next).
enum class Marking { kQuickest, kSse2, kByteByByte };
MarkFunction ChooseMarks(Marking marking = Marking::kQuickest);

}  // namespace lexigrid::filler
