// The command-line arguments, the decimal reader and the line writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "driver/number.h"
#include "driver/output.h"
#include "driver/startup.h"

namespace {

// A minus sign must stand directly before the digits and a plus sign is not accepted; where no
// digit can be read the value is 0.
TEST(DriverParseIntTest, ReadsLeadingDecimalDigits) {
  const struct {
    const char *text;
    int value;
  } cases[] = {
      {"42", 42},
      {" \t\n\v\f\r42", 42},
      {"-17", -17},
      {"48abc", 48},
      {"+32", 0},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"--5", 0},
      {"7 8", 7},
      {"2147483647", 2147483647},
      {"2147483648", -2147483647 - 1},
      {"4294967296", 0},
      {"4294967301", 5},
      {"-4294967295", 1},
      // The 64-bit accumulator wraps; its low 32 bits are the value.
      {"99999999999999999999", 1661992959},
  };
  for (const auto &c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

struct Arguments {
  std::vector<std::string> words;
  int megabytes;
  bool book;
};

// Without arguments the size is 16; otherwise the first word is read and held between 4 and 2048,
// so a word that is no number gives 4. The limits apply before the value is cut to 32 bits:
// 4294967300 would be 4 in its low 32 bits but gives 2048. The switch counts only as the last word
// and in lower case.
const Arguments ARGUMENTS[] = {
    {{}, 16, false},
    {{"64", "-book"}, 64, true},
    {{"-book"}, 4, true},
    {{"-book", "64"}, 4, false},
    {{"3"}, 4, false},
    {{"100"}, 100, false},
    {{"48abc"}, 48, false},
    {{"+32"}, 4, false},
    {{"-5"}, 4, false},
    {{"0"}, 4, false},
    {{"5"}, 5, false},
    {{"2048"}, 2048, false},
    {{"4096"}, 2048, false},
    {{"100000"}, 2048, false},
    {{"4294967300"}, 2048, false},
    {{"9223372036854775808"}, 2048, false},
    {{"-9223372036854775809"}, 4, false},
    {{" 12"}, 12, false},
    {{"64", "-BOOK"}, 64, false},
    {{"64", "-book", "x"}, 64, false},
    {{"64", "x", "-book"}, 64, true},
};

TEST(DriverArgumentsTest, HashSizeFromTheFirstBookSwitchFromTheLast) {
  for (const Arguments &c : ARGUMENTS) {
    std::vector<char *> argv{const_cast<char *>("velmor")};
    std::string shown;
    for (const std::string &w : c.words) {
      // The pointers refer to the strings in ARGUMENTS, which outlive both calls.
      argv.push_back(const_cast<char *>(w.c_str()));
      shown += " " + w;
    }
    // As for main, a null pointer ends the list and argc leaves it out.
    argv.push_back(nullptr);
    int argc = (int)argv.size() - 1;
    EXPECT_EQ(HashRequest(argc, argv.data()), c.megabytes) << shown;
    EXPECT_EQ(BookRequested(argc, argv.data()), c.book) << shown;
  }
}

TEST(DriverPrintLineTest, EndsTheLineAndCutsWhatExceedsTheBuffer) {
  ::testing::internal::CaptureStdout();
  // PrintLine adds its own line feed, so one in the format gives an empty line after the text.
  PrintLine("%d mb hash\n", 16);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "16 mb hash\n\n");

  // With "pong " this makes 5 + 506 = 511 characters, the longest text printed whole.
  std::string longest(506, 'x');
  ::testing::internal::CaptureStdout();
  PrintLine("pong %s", longest.c_str());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "pong " + longest + "\n");

  std::string longer(2000, 'y');
  ::testing::internal::CaptureStdout();
  PrintLine("pong %s", longer.c_str());
  // Of the 2005 characters the first 511 are kept, and the line feed still follows them.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "pong " + longer.substr(0, 506) + "\n");
}

}  // namespace
