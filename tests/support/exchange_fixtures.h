// Crossword files of other programs for tests, made from the formats' own rules
// (not by the code under test): Across Lite .puz files with their checksums, and
// ipuz crosswords as JSON.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace lexigrid::testing {

// The .puz checksum: rotate the 16-bit sum right by one, then add the byte.
inline std::uint16_t FixtureSum(std::string_view bytes, std::uint16_t sum = 0) {
  for (unsigned char byte : bytes) {
    sum = static_cast<std::uint16_t>(((sum & 1u) << 15) | (sum >> 1));
    sum = static_cast<std::uint16_t>(sum + byte);
  }
  return sum;
}

inline std::uint16_t ShortAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// An extra section: name, data length, data checksum, data, NUL.
inline std::string PuzSection(std::string_view name, std::string_view data) {
  std::string out(name);
  const std::uint16_t sum = FixtureSum(data);
  out += static_cast<char>(data.size() & 0xFF);
  out += static_cast<char>(data.size() >> 8);
  out += static_cast<char>(sum & 0xFF);
  out += static_cast<char>(sum >> 8);
  out += data;
  out += '\0';
  return out;
}

// A .puz file: the grid as rows of letters with '.' for blocks, the texts in
// the file's own bytes (ISO-8859-1), clues in file order.
struct PuzFixture {
  std::vector<std::string> rows;
  std::string title, author, copyright, notes;
  std::vector<std::string> clues;
  std::string version = "1.3";
  std::uint16_t scrambled = 0;
  bool notesInSums = true;
  std::string sections;

  int Width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  int Height() const { return static_cast<int>(rows.size()); }

  std::string Bytes() const {
    std::string solution, state;
    for (const std::string& row : rows) {
      solution += row;
      for (char c : row) state += c == '.' ? '.' : '-';
    }
    std::string cib;
    cib += static_cast<char>(Width());
    cib += static_cast<char>(Height());
    cib += static_cast<char>(clues.size() & 0xFF);
    cib += static_cast<char>(clues.size() >> 8);
    cib += std::string("\x01\x00", 2);
    cib += static_cast<char>(scrambled & 0xFF);
    cib += static_cast<char>(scrambled >> 8);

    const auto texts = [&](std::uint16_t sum) {
      for (const std::string* s : {&title, &author, &copyright})
        if (!s->empty()) sum = FixtureSum(std::string_view(s->c_str(), s->size() + 1), sum);
      for (const std::string& clue : clues) sum = FixtureSum(clue, sum);
      if (notesInSums && !notes.empty())
        sum = FixtureSum(std::string_view(notes.c_str(), notes.size() + 1), sum);
      return sum;
    };
    const std::uint16_t cibSum = FixtureSum(cib);
    const std::uint16_t overall = texts(FixtureSum(state, FixtureSum(solution, cibSum)));
    const std::uint16_t parts[4] = {cibSum, FixtureSum(solution), FixtureSum(state), texts(0)};
    const char* mask = "ICHEATED";

    std::string file;
    file += static_cast<char>(overall & 0xFF);
    file += static_cast<char>(overall >> 8);
    file += std::string("ACROSS&DOWN\0", 12);
    file += static_cast<char>(cibSum & 0xFF);
    file += static_cast<char>(cibSum >> 8);
    for (int i = 0; i < 4; ++i) file += static_cast<char>(mask[i] ^ (parts[i] & 0xFF));
    for (int i = 0; i < 4; ++i) file += static_cast<char>(mask[i + 4] ^ (parts[i] >> 8));
    std::string v = version;
    v.resize(4, '\0');
    file += v;
    file += std::string(0x2C - file.size(), '\0');
    file += cib;
    file += solution + state;
    for (const std::string* s : {&title, &author, &copyright}) file += *s + '\0';
    for (const std::string& clue : clues) file += clue + '\0';
    file += notes + '\0';
    file += sections;
    return file;
  }
};

// The clue numbers of a grid given as rows with '#' (or '.') for blocks: a white
// cell starting a run of two or more across or down takes the next number.
inline std::vector<std::vector<int>> FixtureNumbers(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = h ? static_cast<int>(rows[0].size()) : 0;
  auto white = [&](int r, int c) {
    return r >= 0 && c >= 0 && r < h && c < w && rows[r][c] != '#' && rows[r][c] != '.';
  };
  std::vector<std::vector<int>> numbers(h, std::vector<int>(w, 0));
  int next = 1;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (white(r, c) && ((!white(r, c - 1) && white(r, c + 1)) || (!white(r - 1, c) && white(r + 1, c))))
        numbers[r][c] = next++;
  return numbers;
}

// An ipuz crossword with the grid given as rows with '#' for blocks, and clues
// as [number, text].
inline nlohmann::json IpuzFixture(const std::vector<std::string>& rows,
                                  const std::vector<std::pair<int, std::string>>& across,
                                  const std::vector<std::pair<int, std::string>>& down,
                                  const std::string& title = "Fixture") {
  const auto numbers = FixtureNumbers(rows);
  nlohmann::json puzzle = nlohmann::json::array(), solution = nlohmann::json::array();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    nlohmann::json prow = nlohmann::json::array(), srow = nlohmann::json::array();
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == '#') {
        prow.push_back("#");
        srow.push_back("#");
      } else {
        prow.push_back(numbers[r][c]);
        srow.push_back(std::string(1, rows[r][c]));
      }
    }
    puzzle.push_back(prow);
    solution.push_back(srow);
  }
  nlohmann::json a = nlohmann::json::array(), d = nlohmann::json::array();
  for (const auto& [n, text] : across) a.push_back({n, text});
  for (const auto& [n, text] : down) d.push_back({n, text});
  return {{"version", "http://ipuz.org/v2"},
          {"kind", {"http://ipuz.org/crossword#1"}},
          {"title", title},
          {"dimensions", {{"width", rows.empty() ? 0 : rows[0].size()}, {"height", rows.size()}}},
          {"puzzle", puzzle},
          {"solution", solution},
          {"clues", {{"Across", a}, {"Down", d}}}};
}

}  // namespace lexigrid::testing
