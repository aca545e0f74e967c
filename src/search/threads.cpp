#include "search/threads.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "board/board.h"
#include "board/history.h"
#include "board/root.h"
#include "search/hash.h"
#include "search/state.h"
#include "search/think.h"

namespace {

struct Helper {
  std::thread thread;
  // Its search's nodes, as of its last clock check.
  std::atomic<unsigned long long> nodes{0};
};

// What the helpers wait on, and the root they copy in.
struct Pool {
  std::mutex mutex;
  std::condition_variable wake;  // a new search, or the end
  std::condition_variable idle;  // the last helper of a search has stopped
  unsigned long long searches = 0;
  int running = 0;
  bool ending = false;
  Board root;
  GameLine line;
  RootList moves;
  std::vector<std::unique_ptr<Helper>> helpers;
};

Pool *pool = nullptr;
int thread_count = 1;
bool helped = false;
// Read at every helper's clock check.
std::atomic<bool> stop_helpers{false};
thread_local Helper *own = nullptr;

bool HelperStops() {
  own->nodes.store(search.nodes, std::memory_order_relaxed);
  return stop_helpers.load(std::memory_order_relaxed);
}

// Helpers differ in where they start: the odd ones an iteration deeper,
// so that the threads are soon at different depths.
void HelperLoop(Pool *p, int index) {
  own = p->helpers[index - 1].get();
  unsigned long long seen = 0;
  std::unique_lock<std::mutex> lock(p->mutex);
  for (;;) {
    p->wake.wait(lock, [&] { return p->ending || p->searches != seen; });
    if (p->ending) return;
    seen = p->searches;
    pos = p->root;
    game_line = p->line;
    root_list = p->moves;
    lock.unlock();
    HelperThink(1 + index % 2, HelperStops);
    own->nodes.store(search.nodes, std::memory_order_relaxed);
    lock.lock();
    if (--p->running == 0) p->idle.notify_one();
  }
}

void EndPool() {
  if (!pool) return;
  stop_helpers.store(true, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(pool->mutex);
    pool->ending = true;
  }
  pool->wake.notify_all();
  for (auto &h : pool->helpers) h->thread.join();
  delete pool;
  pool = nullptr;
  helped = false;
}

}  // namespace

void SetSearchThreads(int count) {
  assert(count >= 1 && count <= MAX_SEARCH_THREADS && !helped);
  if (count == thread_count) return;
  EndPool();
  if ((count > 1) != (thread_count > 1)) ShareTable(count > 1);
  thread_count = count;
  if (count == 1) return;
  static bool registered = false;
  // A run that ends while helpers search stops them before the program's
  // data goes.
  if (!registered) registered = std::atexit(EndSearchThreads) == 0;
  pool = new Pool;
  for (int i = 1; i < count; ++i) pool->helpers.push_back(std::make_unique<Helper>());
  for (int i = 1; i < count; ++i) pool->helpers[i - 1]->thread = std::thread(HelperLoop, pool, i);
}

int SearchThreads() { return thread_count; }

void EndSearchThreads() {
  EndPool();
  thread_count = 1;
}

void StartHelpers() {
  assert(pool && !helped);
  stop_helpers.store(false, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(pool->mutex);
    pool->root = pos;
    pool->line = game_line;
    pool->moves = root_list;
    for (auto &h : pool->helpers) h->nodes.store(0, std::memory_order_relaxed);
    pool->running = (int)pool->helpers.size();
    ++pool->searches;
  }
  pool->wake.notify_all();
  helped = true;
}

void StopHelpers() {
  assert(helped);
  stop_helpers.store(true, std::memory_order_relaxed);
  std::unique_lock<std::mutex> lock(pool->mutex);
  pool->idle.wait(lock, [] { return pool->running == 0; });
  helped = false;
}

bool Helped() { return helped; }

unsigned long long SearchedNodes() {
  unsigned long long sum = search.nodes;
  if (pool)
    for (auto &h : pool->helpers) sum += h->nodes.load(std::memory_order_relaxed);
  return sum;
}

int LegalLength(const Move *line, int length) {
  int legal = 0;
  while (legal < length && legal < MAX_PLY) {
    s_move *end = GenLegal(move_stack, legal);
    s_move *m = move_stack;
    while (m < end && m->move != line[legal]) ++m;
    if (m == end) break;
    MakeMove(line[legal], legal);
    ++legal;
  }
  for (int p = legal - 1; p >= 0; --p) UnmakeMove(line[p], p);
  return legal;
}
