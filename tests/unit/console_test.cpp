#include "common/console.h"

#include <gtest/gtest.h>

#include "common/scripted_terminal.h"

namespace host {
namespace {

TEST(ConvertNumber, AcceptsSignsBlanksAndHex) {
  struct Case {
    const char* text;
    bool ok;
    long value;
  } cases[] = {
      {"13", true, 13},   {"  13", true, 13},        {"+13", true, 13}, {"-7", true, -7},
      {"$1F", true, 31},  {"-$10", true, -16},       {"13 ", false, 0}, {"", false, 0},
      {"+", false, 0},    {"$", false, 0},           {"1x", false, 0},  {"$G", false, 0},
      {" + 1", false, 0}, {"99999999999", false, 0},
  };
  for (const Case& c : cases) {
    long value = 0;
    EXPECT_EQ(ConvertNumber(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace host
