#include "driver/input.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include "driver/commands.h"

namespace {

// A UCI client sends the whole game with every move: room for about ten
// thousand moves. A longer line is passed over whole, as in the xboard
// mode.
const int UCI_LINE_ROOM = 65536;

// The reader may still be taking a line while the process ends: the queue
// and its guards are never destroyed, so that it never meets them gone.
// They are made only when UCI mode starts the reader, so that the xboard
// mode allocates nothing beyond its tables.
struct Queue {
  std::mutex lock;
  std::condition_variable line_came;
  std::deque<std::string> lines;  // guarded by lock
};
Queue *queue = nullptr;
std::atomic<bool> unseen{false};  // a line or the end came since the last look
std::atomic<bool> ended{false};

void ReadLines() {
  static char text[UCI_LINE_ROOM];
  while (ReadLine(text, UCI_LINE_ROOM, stdin)) {
    std::lock_guard<std::mutex> hold(queue->lock);
    queue->lines.emplace_back(text);
    unseen = true;
    queue->line_came.notify_one();
  }
  std::lock_guard<std::mutex> hold(queue->lock);
  ended = true;
  unseen = true;
  queue->line_came.notify_one();
}

}  // namespace

void StartInputReader() {
  queue = new Queue;
  // Never joined: the process ends while the reader waits for input.
  std::thread(ReadLines).detach();
}

bool TakeLine(std::string &line) {
  std::unique_lock<std::mutex> hold(queue->lock);
  queue->line_came.wait(hold, [] { return !queue->lines.empty() || ended; });
  if (queue->lines.empty()) return false;
  line = std::move(queue->lines.front());
  queue->lines.pop_front();
  return true;
}

bool TakeUrgentLine(bool (*urgent)(const std::string &line, bool behind_search),
                    bool (*starts)(const std::string &line), std::string &line) {
  if (!unseen.load(std::memory_order_relaxed)) return false;
  std::lock_guard<std::mutex> hold(queue->lock);
  bool behind_search = false;
  for (auto at = queue->lines.begin(); at != queue->lines.end(); ++at) {
    if (urgent(*at, behind_search)) {
      line = std::move(*at);
      queue->lines.erase(at);
      return true;
    }
    behind_search = behind_search || starts(*at);
  }
  unseen = false;
  return false;
}

void WaitForInput() {
  std::unique_lock<std::mutex> hold(queue->lock);
  queue->line_came.wait(hold, [] { return unseen.load(); });
}

bool InputEnded() { return ended; }

bool SearchWaits(bool (*starts)(const std::string &line)) {
  std::lock_guard<std::mutex> hold(queue->lock);
  for (const std::string &line : queue->lines)
    if (starts(line)) return true;
  return false;
}
