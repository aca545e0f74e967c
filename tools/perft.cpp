// velmor-perft [-t N] [--hash MB] [--list] DEPTH [FEN] [MOVE...]: counts the
// leaf positions of the legal move tree per root move, in the manner of the
// perftree debugger, with the engine's own set-up, generators, make and
// unmake. -t N shares the tree out to N threads (each with its own
// position), --hash MB keeps a table of subtree counts that all threads
// share, and --list counts the last ply by the length of the move lists
// instead of from the target sets.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "board/perft.h"
#include "board/perft_table.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "driver/startup.h"
#include "search/init.h"

namespace {

const int MAX_WORKERS = 1024;
// The perft table may be far larger than the search's.
const int LARGEST_PERFT_TABLE_MB = 65536;
// Enough pieces of work per worker that the last ones to finish leave
// the others little idle time.
const int JOBS_PER_WORKER = 24;
const int MAX_SPLIT_PLIES = 4;

struct Options {
  int depth = 0;
  int workers = 1;
  int hash_mb = 0;
  PerftLeaves leaves = COUNT_LEAVES;
  const char *fen = nullptr;
  std::vector<std::string> moves;
};

// A piece of work: the subtree after `path`, whose first move is root
// move `root`.
struct Job {
  int root;
  int length;
  Move path[MAX_SPLIT_PLIES];
};

// What the workers share: every job's count (each written by the one
// worker that takes the job, read once all have finished), and the
// number of the next job to take.
struct Shared {
  std::vector<u64> counts;
  std::atomic<size_t> next{0};
};

[[noreturn]] void Fail(const char *what, const char *detail) {
  std::fprintf(stderr, "velmor-perft: %s: %s\n", what, detail);
  std::exit(2);
}

int ReadNumber(const char *text, int low, int high, const char *what) {
  char *end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) Fail(what, text);
  return (int)value;
}

// Options may stand anywhere; of the other arguments the first is the
// depth, the second the FEN, and the rest are moves, as separate arguments
// or as one space-separated argument.
Options ReadOptions(int argc, char **argv) {
  Options options;
  std::vector<const char *> rest;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "-t" || arg == "--hash") && i + 1 >= argc) Fail("missing number after", argv[i]);
    if (arg == "-t")
      options.workers = ReadNumber(argv[++i], 1, MAX_WORKERS, "-t takes a number of workers from 1 to 1024");
    else if (arg == "--hash")
      options.hash_mb = ReadNumber(argv[++i], 0, LARGEST_PERFT_TABLE_MB, "--hash takes megabytes from 0 to 65536");
    else if (arg == "--list")
      options.leaves = LIST_LEAVES;
    else
      rest.push_back(argv[i]);
  }
  if (rest.empty()) {
    std::fprintf(stderr, "usage: velmor-perft [-t N] [--hash MB] [--list] DEPTH [FEN] [MOVE...]\n");
    std::exit(2);
  }
  options.depth = ReadNumber(rest[0], 1, 20, "depth must be a number from 1 to 20");
  options.fen = rest.size() > 1 ? rest[1] : START_FEN;
  for (size_t i = 2; i < rest.size(); ++i) {
    const char *p = rest[i];
    while (*p) {
      while (*p == ' ') ++p;
      const char *start = p;
      while (*p && *p != ' ') ++p;
      if (p > start) options.moves.emplace_back(start, p);
    }
  }
  return options;
}

// Every path of `plies` moves from the position at ply, below root move
// `root`; `job` holds the moves so far.
void CollectJobs(int plies, int ply, Job &job, std::vector<Job> &jobs) {
  if (job.length == plies) {
    jobs.push_back(job);
    return;
  }
  s_move *list = move_stack + ply * MAX_MOVES;
  s_move *end = GenLegal(list, ply);
  for (s_move *m = list; m < end; ++m) {
    job.path[job.length++] = m->move;
    MakeMove(m->move, ply);
    CollectJobs(plies, ply + 1, job, jobs);
    UnmakeMove(m->move, ply);
    --job.length;
  }
}

// The root moves' subtrees, split a ply deeper as long as there are too
// few pieces for the workers; a finished line counts as an empty piece.
std::vector<Job> SplitTree(int depth, int workers) {
  std::vector<Job> jobs;
  for (int plies = 1;; ++plies) {
    jobs.clear();
    for (int i = 0; i < root_list.count; ++i) {
      Job job{i, 1, {root_list.moves[i].move}};
      MakeMove(job.path[0], 0);
      CollectJobs(plies, 1, job, jobs);
      UnmakeMove(job.path[0], 0);
    }
    if (workers == 1 || (int)jobs.size() >= JOBS_PER_WORKER * workers || plies + 1 >= depth ||
        plies == MAX_SPLIT_PLIES)
      return jobs;
  }
}

void RunJobs(const Options &options, const std::vector<Job> &jobs, Shared &shared, PerftTable *table) {
  for (;;) {
    size_t j = shared.next.fetch_add(1, std::memory_order_relaxed);
    if (j >= jobs.size()) return;
    const Job &job = jobs[j];
    for (int p = 0; p < job.length; ++p) MakeMove(job.path[p], p);
    int rest = options.depth - job.length;
    u64 count = rest > 0 ? Perft(rest, job.length, move_stack, options.leaves, table) : 1;
    for (int p = job.length - 1; p >= 0; --p) UnmakeMove(job.path[p], p);
    shared.counts[j] = count;
  }
}

// Starts the workers beside this thread, which works too; each takes the
// game position into its own and jobs until none is left. As many as can
// be started: the jobs are shared out whatever their number.
void RunWorkers(const Options &options, const std::vector<Job> &jobs, Shared &shared, PerftTable *table) {
  const Board root = pos;
  std::vector<std::thread> workers;
  for (int w = 1; w < options.workers; ++w) {
    try {
      workers.emplace_back([&] {
        pos = root;
        RunJobs(options, jobs, shared, table);
      });
    } catch (const std::system_error &) {
      break;
    }
  }
  RunJobs(options, jobs, shared, table);
  for (std::thread &worker : workers) worker.join();
}

}  // namespace

int main(int argc, char **argv) {
  Options options = ReadOptions(argc, argv);
  InitEngine(4, FIXED_KEY_SEED);
  if (!SetFen(options.fen)) Fail("invalid FEN", fen_error);
  for (const std::string &text : options.moves) {
    Move m = TextToMove(text.c_str());
    if (!m) Fail("not a legal move", text.c_str());
    game_state = MakeGameMove(m);
  }
  PerftTable table;
  if (options.hash_mb > 0 && !MakePerftTable(table, options.hash_mb))
    Fail("no memory for the table", std::to_string(options.hash_mb).c_str());

  auto start = std::chrono::steady_clock::now();
  std::vector<Job> jobs;
  if (options.depth > 1) jobs = SplitTree(options.depth, options.workers);
  Shared shared;
  shared.counts.assign(jobs.size(), 0);
  RunWorkers(options, jobs, shared, table.entries ? &table : nullptr);

  std::vector<u64> per_root(root_list.count, options.depth > 1 ? 0 : 1);
  for (size_t j = 0; j < jobs.size(); ++j) per_root[jobs[j].root] += shared.counts[j];
  u64 total = 0;
  for (int i = 0; i < root_list.count; ++i) {
    total += per_root[i];
    std::printf("%s %llu\n", MoveToText(root_list.moves[i].move).text, per_root[i]);
  }
  std::printf("\n%llu\n", total);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "nodes %llu time %.0f ms nps %.0f\n", total, ms,
               ms > 0 ? total * 1000.0 / ms : 0.0);
  return 0;
}
