// The line reader's rules at the edges of its room, and the count of the
// lines it passes over.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include "driver/input.h"

namespace {

struct Read {
  std::vector<std::string> lines;
  int passed_over = 0;
};

Read ReadAll(const std::string &input, int room) {
  std::FILE *in = fmemopen(const_cast<char *>(input.data()), input.size(), "rb");
  std::vector<char> line(room);
  Read read;
  while (ReadLine(line.data(), room, in, &read.passed_over)) read.lines.emplace_back(line.data());
  std::fclose(in);
  return read;
}

TEST(DriverInputTest, LinesAtTheRoomsEdgeAndBeyond) {
  const std::string fits(LINE_ROOM - 2, 'a'), full(LINE_ROOM - 1, 'b'), over(LINE_ROOM, 'c');
  Read read = ReadAll(fits + "\n" + full + "\n" + over + "\nping\n" + over, LINE_ROOM);
  // A full line leaves its line feed behind as an empty line; a longer one
  // goes whole and is counted, the last one without a line feed too.
  std::vector<std::string> expected = {fits + "\n", full, "\n", "ping\n"};
  EXPECT_EQ(read.lines, expected);
  EXPECT_EQ(read.passed_over, 2);
  // The UCI room takes them all.
  read = ReadAll(fits + "\n" + full + "\n" + over + "\n", 65536);
  EXPECT_EQ(read.lines.size(), 3u);
  EXPECT_EQ(read.passed_over, 0);
}

}  // namespace
