#include "driver/engine_move.h"

#include "board/board.h"
#include "book/book.h"
#include "driver/budget.h"
#include "driver/commands.h"
#include "driver/gui_gone.h"
#include "driver/output.h"
#include "driver/settings.h"
#include "driver/startup.h"
#include "search/think.h"

int last_score = 0;

Move EngineMove() {
  engine_side = side;
  if (book_on) {
    Move m = book.BookMove();
    if (m) {
      PrintLine("0 0 0 0 (Book)");
      return m;
    }
  }
  SearchLimits limits = {TimeBudget(), max_depth, 0, false};
  SearchResult result = Think(limits, post ? PrintThinking : nullptr, GuiGone);
  // A search the GUI's leaving ended has no one to answer: the run ends as
  // at the end of its input.
  if (GuiGone()) Shutdown(1);
  last_score = result.score;
  return result.move;
}
