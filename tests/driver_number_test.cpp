// The number reader as level reads its values: as C's %d would, out to
// the numbers beyond 64 bits, where the reading is bounded before it is
// cut to 32.
#include <gtest/gtest.h>

#include "driver/number.h"

namespace {

TEST(DriverNumberTest, ScanIntReadsAsPercentD) {
  const struct {
    const char *text;
    bool read;
    int value;
    int used;  // the characters up to the digits' end
  } cases[] = {
      {"40 5 0", true, 40, 2},
      {" \t+7:", true, 7, 4},
      {"-30", true, -30, 3},
      {":30", false, 0, 0},
      {"- 5", false, 0, 0},
      {"+-3", false, 0, 0},
      {"", false, 0, 0},
      {"4294967297", true, 1, 10},
      {"-2147483649", true, 2147483647, 11},
      {"9223372036854775807", true, -1, 19},
      {"99999999999999999999", true, -1, 20},
      {"-9223372036854775808", true, 0, 20},
      {"-99999999999999999999", true, 0, 21},
  };
  for (const auto &c : cases) {
    int value = 12345;
    const char *end = nullptr;
    ASSERT_EQ(ScanInt(c.text, value, end), c.read) << c.text;
    EXPECT_EQ(value, c.read ? c.value : 12345) << c.text;
    if (c.read) {
      EXPECT_EQ(end - c.text, c.used) << c.text;
    }
  }
}

}  // namespace
