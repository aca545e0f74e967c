// The commands' effects on the settings and the game, line by line.
#include <gtest/gtest.h>

#include <string>
#include "board/board.h"
#include "driver/budget.h"
#include "xboard/commands.h"
#include "xboard/engine_move.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/startup.h"
#include "uci/go.h"
#include "uci/words.h"
#include "xboard/settings.h"
#include "support.h"

namespace {

// Commands act on global settings, modes and game state, so each test begins from the same keys,
// the starting position and the start-up settings. Should the position be refused, the ASSERT in
// SetUp keeps the test body from running.
class XboardCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTestEngine();
    ASSERT_TRUE(SetFen(START_FEN));
    StartUpSettings();
  }
  // The other tests of the binary expect the settings of a fresh start.
  void TearDown() override { StartUpSettings(); }

  // The book is switched off after the reset, so that a test's go is answered by a search unless
  // the test turns the book on itself.
  static void StartUpSettings() {
    ResetInterpreter();
    engine_options.book_on = false;
  }

  // Runs the lines; what they wrote.
  static std::string Run(std::initializer_list<const char *> lines) {
    ::testing::internal::CaptureStdout();
    // ExecuteLine's result is dropped here, so a test that cares whether the loop goes on has to
    // call ExecuteLine directly.
    for (const char *line : lines) ExecuteLine(line);
    return ::testing::internal::GetCapturedStdout();
  }
};

struct Level {
  const char *line;
  // The values expected after the line. moves_left starts again at moves, and move_time is 0 when
  // the line leaves a usable control, since a move time would beat the level. It is 2, as at
  // start-up, when the control is unusable: no base time for 40 moves, all zeros, or a negative
  // number.
  int moves, minutes, seconds, increment_ms, moves_left, move_time;
};

// Each line runs after the one before it: what a value that is not read
// keeps is the value of the line above.
const Level LEVELS[] = {
    {"level 40 5 0\n", 40, 5, 0, 0, 40, 0},
    {"level 40 0:30 0\n", 40, 0, 30, 0, 40, 0},
    {"level 40 5 0\n", 40, 5, 0, 0, 40, 0},
    {"level 0 2 12\n", 0, 2, 0, 12000, 0, 0},
    {"level 0 1:30 2\n", 0, 1, 30, 2000, 0, 0},
    {"level 30\n", 30, 1, 30, 2000, 30, 0},
    {"level 40 0 3\n", 40, 0, 0, 3000, 40, 2},
    {"level 0 0 1\n", 0, 0, 0, 1000, 0, 0},  // an increment alone is a control
    {"level 0 0 0\n", 0, 0, 0, 0, 0, 2},
    {"level 40 0:00 4\n", 40, 0, 0, 4000, 40, 2},
    {"level 40 0:-30 9\n", 40, 0, 0, 4000, 40, 2},
    {"level 40 0: 30 9\n", 40, 0, 0, 4000, 40, 2},
    {"level 40 5 -1\n", 40, 5, 0, -1000, 40, 2},
    {"level -1 5 0\n", -1, 5, 0, 0, -1, 2},
    {"level x 9 9\n", -1, 5, 0, 0, -1, 2},
    {"level 40 5 0\n", 40, 5, 0, 0, 40, 0},
    {"level 40 0:30 0\n", 40, 0, 30, 0, 40, 0},
    {"level 20 x 0\n", 20, 0, 30, 0, 20, 0},
    {"level\n", 20, 0, 30, 0, 20, 0},
    {"LEVEL 10 3 1\n", 10, 3, 0, 1000, 10, 0},
    // Runners send the increment in seconds with a fraction.
    {"level 0 0:10 0.1\n", 0, 0, 10, 100, 0, 0},
    {"level 0 0:02 0.05\n", 0, 0, 2, 50, 0, 0},
    {"level 0 5 1.5\n", 0, 5, 0, 1500, 0, 0},
    {"level 0 5 0.0625\n", 0, 5, 0, 62, 0, 0},  // to the millisecond
    {"level 0 0 0.5\n", 0, 0, 0, 500, 0, 0},    // a fraction alone is a control
    {"level 0 5 0.\n", 0, 5, 0, 500, 0, 0},
    {"level 0 5 .5\n", 0, 5, 0, 500, 0, 0},
    {"level 0 5 0.1.2\n", 0, 5, 0, 500, 0, 0},
    {"level 0 5 -0.1\n", 0, 5, 0, -100, 0, 2},
};

TEST_F(XboardCommandsTest, LevelReadsMinutesOrMinutesAndSeconds) {
  // Nothing is reset between rows, so their order matters. "level x 9 9" stops at its first word
  // and still expects the -1 moves and 5 minutes of the row above; "level 40 0:-30 9" stops at the
  // time, so the increment stays 4000 and the 9 is not read.
  for (const Level &c : LEVELS) {
    SCOPED_TRACE(c.line);
    ExecuteLine(c.line);
    EXPECT_EQ(settings.level_moves, c.moves);
    EXPECT_EQ(settings.level_minutes, c.minutes);
    EXPECT_EQ(settings.level_seconds, c.seconds);
    EXPECT_EQ(settings.level_increment, c.increment_ms);
    EXPECT_EQ(settings.moves_left, c.moves_left);
    EXPECT_EQ(settings.move_time, c.move_time);
  }
}

// An xboard control gives the budget of the same control sent by UCI.
TEST_F(XboardCommandsTest, LevelBudgetsMatchUciClocks) {
  // The time command counts hundredths of a second and UCI milliseconds, so "time 1000" pairs with
  // wtime 10000. The btime of 1 would give a far smaller budget if the wrong side's clock were
  // taken.
  struct {
    const char *level, *time, *go;
  } cases[] = {
      {"level 0 0:10 0.1\n", "time 1000\n", "go wtime 10000 btime 1 winc 100"},
      {"level 0 0:02 0.05\n", "time 200\n", "go wtime 2000 btime 1 winc 50"},
      {"level 0 5 2\n", "time 30000\n", "go wtime 300000 btime 1 winc 2000"},
      {"level 0 5 2\n", "time 150\n", "go wtime 1500 btime 1 winc 2000"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.level);
    Run({c.level, c.time});
    int uci_budget = 0;
    ASSERT_TRUE(GoBudget(ReadGo(SplitWords(c.go)), WHITE, uci_budget));
    // In the first row both sides give 100 ms of increment plus a hundredth of 10000 ms, 200 in
    // all. In the last, 1500 ms are left and half the clock, 750, caps both.
    EXPECT_EQ(TimeBudget(), uci_budget);
  }
}

TEST_F(XboardCommandsTest, NumericSettings) {
  EXPECT_FALSE(settings.clock_known);
  EXPECT_EQ(Run({"sd 5\n", "st 10\n", "time 12345\n", "otim 999\n", "nopost\n"}), "");
  EXPECT_TRUE(settings.clock_known);
  EXPECT_EQ(settings.max_depth, 5);
  EXPECT_EQ(settings.move_time, 10);
  EXPECT_EQ(settings.engine_clock, 12345);
  EXPECT_FALSE(settings.post);
  // Leading blanks, mixed case and a tab before the number must all be accepted, and a negative st
  // is stored as it is given.
  Run({"  SD 3\n", "St\t-4\n", "post\n"});
  EXPECT_EQ(settings.max_depth, 3);
  EXPECT_EQ(settings.move_time, -4);
  EXPECT_TRUE(settings.post);
}

// A false result is what ends the command loop. Only the whole word counts: text after quit is
// ignored, while quitx and an empty line let the loop go on.
TEST_F(XboardCommandsTest, QuitEndsTheLoopWhateverItsCase) {
  EXPECT_FALSE(ExecuteLine("quit\n"));
  EXPECT_FALSE(ExecuteLine("  QUIT extra\n"));
  EXPECT_TRUE(ExecuteLine("quitx\n"));
  EXPECT_TRUE(ExecuteLine("\n"));
}

TEST_F(XboardCommandsTest, ModesAndTheirCommands) {
  Run({"xboard\n"});
  EXPECT_TRUE(modes.xboard_mode);
  EXPECT_TRUE(modes.force_mode);
  Run({"new\n"});
  EXPECT_FALSE(modes.force_mode);
  Run({"force\n"});
  EXPECT_TRUE(modes.force_mode);
  // Turned on first, so that the check below shows analyze itself switching the book off; exit
  // then leaves it off.
  engine_options.book_on = true;
  Run({"sd 1\n", "nopost\n", "analyze\n"});
  EXPECT_TRUE(modes.analyze_mode);
  EXPECT_TRUE(modes.force_mode);
  EXPECT_FALSE(engine_options.book_on);
  Run({"go\n"});
  EXPECT_FALSE(modes.force_mode);
  EXPECT_EQ(game_line.index, 0);  // analysis plays nothing
  Run({"exit\n"});
  EXPECT_FALSE(modes.analyze_mode);
  EXPECT_TRUE(modes.force_mode);
  EXPECT_FALSE(engine_options.book_on);
  EXPECT_EQ(game_line.index, 0);
}

TEST_F(XboardCommandsTest, MovesToGoCountDownAfterEachEngineMove) {
  Run({"xboard\n", "nopost\n", "sd 1\n", "level 3 5 0\n"});
  // Three moves per control: the count goes 3, 2, 1, and the move that would bring it to 0 starts
  // the next control at 3 instead.
  const int after[] = {2, 1, 3, 2};
  for (int expected : after) {
    std::string out = Run({"go\n"});
    EXPECT_EQ(out.compare(0, 5, "move "), 0) << out;
    EXPECT_EQ(settings.moves_left, expected);
  }
  Run({"level 0 5 0\n"});
  // With no moves per control there is nothing to count, so the value has to stay at 0 and not
  // turn negative.
  Run({"go\n", "go\n"});
  EXPECT_EQ(settings.moves_left, 0);
}

TEST_F(XboardCommandsTest, NoMovesOnceTheGameIsStopped) {
  Run({"xboard\n", "result 1-0\n"});
  EXPECT_EQ(game_state, STOPPED);
  // e2e4 is legal on this board and is refused only because the game is stopped. The exact output
  // also shows that go prints no move.
  EXPECT_EQ(Run({"e2e4\n", "go\n"}), "Illegal move: e2e4\n");
  EXPECT_EQ(game_line.index, 0);
  // Without force the engine would answer e2e4 and the index would be 2, not 1.
  Run({"new\n", "force\n", "e2e4\n"});
  EXPECT_EQ(game_state, IN_PROGRESS);
  EXPECT_EQ(game_line.index, 1);
}

struct TakeBackCase {
  const char *line;
  // Both counts are in plies. With a single ply played, remove must leave it alone, not take back
  // half of what was asked.
  int plies_before, plies_after;
  const char *output;
};

// undo is unmove; remove takes two plies or, with fewer, none.
const TakeBackCase TAKE_BACKS[] = {
    {"undo\n", 0, 0, "Not enough history\n"}, {"undo\n", 1, 0, ""},
    {"UNDO\n", 3, 2, ""},                      {"remove\n", 0, 0, "Not enough history\n"},
    {"remove\n", 1, 1, "Not enough history\n"}, {"remove\n", 2, 0, ""},
    {"remove\n", 3, 1, ""},
};

TEST_F(XboardCommandsTest, UndoAndRemoveAndTheirLimits) {
  const char *const GAME[] = {"e2e4\n", "e7e5\n", "g1f3\n"};
  for (const TakeBackCase &c : TAKE_BACKS) {
    SCOPED_TRACE(c.line);
    Run({"new\n", "force\n"});
    // Plays the first plies_before moves of GAME, so no row may ask for more than its three. The
    // assertion after it makes sure the take-back starts from the intended length.
    for (int i = 0; i < c.plies_before; ++i) ExecuteLine(GAME[i]);
    ASSERT_EQ(game_line.index, c.plies_before);
    EXPECT_EQ(Run({c.line}), c.output);
    EXPECT_EQ(game_line.index, c.plies_after);
  }
}

TEST_F(XboardCommandsTest, UnmoveAndItsLimit) {
  EXPECT_EQ(Run({"force\n", "unmove\n"}), "Not enough history\n");
  // The shortest mate, four plies. Taking back the last one must also clear the mated state, or
  // the game would stay ended at ply 3.
  Run({"f2f3\n", "e7e5\n", "g2g4\n", "d8h4\n"});
  EXPECT_EQ(game_state, WHITE_MATED);
  EXPECT_EQ(Run({"unmove\n"}), "");
  EXPECT_EQ(game_state, IN_PROGRESS);
  EXPECT_EQ(game_line.index, 3);
  EXPECT_TRUE(modes.force_mode);
}

// The resignation rule reads the last search's score: no score of an
// earlier game may survive into a new one, however it is set up.
TEST_F(XboardCommandsTest, EveryNewPositionForgetsTheLastScore) {
  // The fourth field of this list's third line, the colour x, is not valid: a refused setboard
  // must clear the score too, as it also puts up a new position.
  for (const char *line : {"new\n", "setboard 8/8/8/8/8/8/8/K6k w\n", "setboard 8/8/8/8/8/8/8/K6k x\n",
                           "variant nocastle\n", "variant normal\n"}) {
    last_score = -1000;
    Run({line});
    EXPECT_EQ(last_score, 0) << line;
  }
  // The other way round: these three lines start no new game and run no search, so the score has
  // to stay.
  last_score = -1000;
  Run({"variant suicide\n", "force\n", "e2e4\n"});
  EXPECT_EQ(last_score, -1000);
  last_score = 0;
}

TEST_F(XboardCommandsTest, SetboardTakesTheRestOfTheLine) {
  EXPECT_EQ(Run({"setboard 8/8/8/8/8/8/8/K6k b - - 12 40\n"}), "");
  EXPECT_EQ(pos.side, BLACK);
  EXPECT_EQ(pos.fifty[0], 12);
  EXPECT_EQ(Run({"setboard  8/8/8/8/8/8/8/K6k x\n"}), "Error (bad color in fen): setboard\n");
  // White has 20 first moves in the starting position, against 3 for the lone king on a1, so the
  // count shows that a refused FEN leaves the starting position on the board.
  EXPECT_EQ(root_list.count, 20);
  EXPECT_EQ(game_state, IN_PROGRESS);
}

}  // namespace
