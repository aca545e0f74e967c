#include "driver/input.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <poll.h>
#include <unistd.h>

namespace {

// The line reader over any source of bytes with Get (EOF at the end) and
// Unget of the byte just got.
template <class Source>
bool ReadLineFrom(char *line, int room, Source &in, int *passed_over) {
  for (;;) {
    int n = 0, c = 0;
    while (n < room - 1 && (c = in.Get()) != EOF) {
      line[n++] = (char)c;
      if (c == '\n') break;
    }
    line[n] = '\0';
    if (n < room - 1 || line[n - 1] == '\n') return n > 0;
    // A full buffer fits when the line feed or the end comes next; the
    // line feed stays for the next read, an empty line as it always was.
    c = in.Get();
    if (c == '\n') in.Unget();
    if (c == EOF || c == '\n') return true;
    // Longer: no part of it may act, not even a tail that reads as a
    // command.
    while (c != EOF && c != '\n') c = in.Get();
    if (passed_over) ++*passed_over;
  }
}

struct FileBytes {
  std::FILE *file;
  int Get() { return std::getc(file); }
  void Unget() { std::ungetc('\n', file); }
};

// A UCI client sends the whole game with every move: room for about ten
// thousand moves. A longer line is passed over whole, as in the xboard
// mode.
const int UCI_LINE_ROOM = 65536;

// A flood of input is passed on in parts, so that the engine never waits
// for its end.
const size_t BATCH_ROOM = 256;

struct Entry {
  std::string text;
  int passed_over;  // lines passed over before this one, from the start
};

// The reader may still be taking a line while the process ends: the queue
// and its guards are never destroyed, so that it never meets them gone.
struct Queue {
  std::mutex lock;
  std::condition_variable line_came;
  std::deque<Entry> lines;  // guarded by lock
  int passed_over = 0;      // guarded by lock
};
Queue *queue = nullptr;
std::atomic<bool> unseen{false};  // a line or the end came since the last look
std::atomic<bool> ended{false};
std::atomic<unsigned> arrivals{0};
int passed_over_taken = 0;  // the main thread's

// Standard input read by the reader's own buffer rather than stdio's, so
// that it knows whether more has come than it has made into lines: in its
// buffer or still in the pipe.
struct InputBytes {
  char data[4096];
  int at = 0, end = 0;
  int Get() {
    if (at == end) {
      ssize_t n;
      do n = read(STDIN_FILENO, data, sizeof data);
      while (n < 0 && errno == EINTR);
      if (n <= 0) return EOF;
      at = 0;
      end = (int)n;
    }
    return (unsigned char)data[at++];
  }
  void Unget() { --at; }
  bool MoreWaiting() {
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    return at < end || poll(&in, 1, 0) == 1;
  }
};

// Lines that arrive together, as one write of the GUI, are queued
// together: moves sent at once during analysis are all taken before the
// next search starts, whatever the threads' timing.
void Push(std::vector<Entry> &batch, int passed_over, bool end = false) {
  std::lock_guard<std::mutex> hold(queue->lock);
  queue->passed_over = passed_over;
  for (Entry &entry : batch) queue->lines.push_back(std::move(entry));
  // The end of input counts as an arrival of its own.
  arrivals += (unsigned)batch.size() + (end ? 1 : 0);
  batch.clear();
  if (end) ended = true;
  unseen = true;
  queue->line_came.notify_one();
}

void ReadLines(bool (*wide)(const char *first_line)) {
  static char text[UCI_LINE_ROOM];
  static InputBytes bytes;
  std::vector<Entry> batch;
  int passed_over = 0;
  if (ReadLineFrom(text, LINE_ROOM, bytes, &passed_over)) {
    batch.push_back(Entry{text, passed_over});
    if (!bytes.MoreWaiting()) Push(batch, passed_over);
    int room = wide(text) ? UCI_LINE_ROOM : LINE_ROOM;
    while (ReadLineFrom(text, room, bytes, &passed_over)) {
      batch.push_back(Entry{text, passed_over});
      if (batch.size() >= BATCH_ROOM || !bytes.MoreWaiting()) Push(batch, passed_over);
    }
  }
  Push(batch, passed_over, true);
}

}  // namespace

bool ReadLine(char *line, int room, std::FILE *in, int *passed_over) {
  FileBytes bytes{in};
  return ReadLineFrom(line, room, bytes, passed_over);
}

// Out of line, so that the leak check can tell the reader's blocks by
// this name when the build inlines across files.
__attribute__((noinline)) void StartInputReader(bool (*wide)(const char *first_line)) {
  queue = new Queue;
  // Never joined: the process ends while the reader waits for input.
  std::thread(ReadLines, wide).detach();
}

bool TakeLine(std::string &line) {
  std::unique_lock<std::mutex> hold(queue->lock);
  queue->line_came.wait(hold, [] { return !queue->lines.empty() || ended; });
  if (queue->lines.empty()) {
    passed_over_taken = queue->passed_over;
    return false;
  }
  line = std::move(queue->lines.front().text);
  passed_over_taken = queue->lines.front().passed_over;
  queue->lines.pop_front();
  // The lines behind it were looked at for a search that has ended; the
  // next search must look at them afresh (a stop behind its go is its).
  if (!queue->lines.empty()) unseen = true;
  return true;
}

int LinesPassedOver() { return passed_over_taken; }

bool TakeUrgentLine(bool (*urgent)(const std::string &line, bool behind_search),
                    bool (*starts)(const std::string &line), std::string &line) {
  if (!unseen.load(std::memory_order_relaxed)) return false;
  std::lock_guard<std::mutex> hold(queue->lock);
  bool behind_search = false;
  for (auto at = queue->lines.begin(); at != queue->lines.end(); ++at) {
    if (urgent(at->text, behind_search)) {
      line = std::move(at->text);
      queue->lines.erase(at);
      return true;
    }
    behind_search = behind_search || starts(at->text);
  }
  unseen = false;
  return false;
}

bool TakeFirstLine(bool (*take)(const std::string &line), std::string &line) {
  if (!queue) return false;
  std::lock_guard<std::mutex> hold(queue->lock);
  if (queue->lines.empty() || !take(queue->lines.front().text)) return false;
  line = std::move(queue->lines.front().text);
  queue->lines.pop_front();
  return true;
}

void WaitForInput() {
  std::unique_lock<std::mutex> hold(queue->lock);
  queue->line_came.wait(hold, [] { return unseen.load(); });
}

bool InputEnded() { return ended; }

bool LineWaits(bool (*match)(const std::string &line), std::string *found) {
  if (!queue) return false;
  std::lock_guard<std::mutex> hold(queue->lock);
  for (const Entry &entry : queue->lines) {
    if (match(entry.text)) {
      if (found) *found = entry.text;
      return true;
    }
  }
  return false;
}

bool ReadingInput() { return queue != nullptr; }

bool LinesWaiting() {
  if (!queue) return false;
  std::lock_guard<std::mutex> hold(queue->lock);
  return !queue->lines.empty();
}

unsigned InputArrivals() { return arrivals.load(std::memory_order_relaxed); }

void WaitForArrival(unsigned seen) {
  std::unique_lock<std::mutex> hold(queue->lock);
  queue->line_came.wait(hold, [seen] { return arrivals.load() != seen; });
}
