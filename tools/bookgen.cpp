// velmor-bookgen BOOK.TXT > book_data.cpp: turns the readable opening book
// into the compiled-in tables.
//
// Each line of the source names a position by the moves that reach it from
// the start position and gives that position's book moves with their
// percentages:
//
//   e4 e5 Nf3 : Nc6 44, Nf6 26, d6 16, f5 14
//
// Moves are SAN (O-O, exd5, Nbd7, e8=Q; a trailing + or # is ignored) or
// coordinates (e2e4). The moves are played through the engine's own set-up
// and legal move generator, so castling rights and en passant squares are
// exactly what the engine records. Every move of a path must be a book move
// of the position it is played in, so each entry can be reached from the
// start by book moves. A position reached by more than one path is one entry
// and is given on one line only.
//
// The key table is splitmix64 from the seed below; it is written with the
// entries so that keys and table always belong together.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/gen.h"
#include "board/tables.h"
#include "book/book.h"
#include "driver/fen.h"
#include "driver/game.h"
#include "driver/movetext.h"
#include "driver/startup.h"
#include "search/init.h"

namespace {

const u64 KEY_SEED = 0x76656C6D6F72ULL;  // "velmor"
const int MINIMUM_MEN = 25;

struct Candidate {
  unsigned short move;
  int weight;
};

struct Entry {
  u64 key;
  BookPosition position;
  int line;
  std::string path;
  std::vector<Candidate> moves;
};

// A path move: in the position with this key, this book move was played.
struct Step {
  u64 key;
  unsigned short move;
  int line;
  std::string path;
};

const char *source_name = "book";
u64 keys[1024];

[[noreturn]] void Fail(int line, const std::string &message) {
  std::fprintf(stderr, "%s:%d: %s\n", source_name, line, message.c_str());
  std::exit(1);
}

u64 SplitMix64(u64 &state) {
  u64 z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::string Trim(const std::string &text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

std::vector<std::string> Words(const std::string &text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string SquareName(int s) { return {(char)('a' + s % 8), (char)('1' + s / 8)}; }

// SAN of a legal move of the game position, disambiguated against
// root_list.moves; no check sign.
std::string San(Move m) {
  static const char LETTER[] = " PKN BRQ";
  if (MoveKind(m) == CASTLE_SHORT) return "O-O";
  if (MoveKind(m) == CASTLE_LONG) return "O-O-O";
  int from = MoveFrom(m), to = MoveTo(m), type = TypeOf(MoveMover(m));
  std::string san;
  if (type == PAWN) {
    if (MoveCaptured(m)) san += {(char)('a' + from % 8), 'x'};
    san += SquareName(to);
    if (MovePromo(m)) san += {'=', LETTER[MovePromo(m)]};
    return san;
  }
  san += LETTER[type];
  bool rivals = false, same_file = false, same_rank = false;
  for (int i = 0; i < root_list.count; ++i) {
    Move other = root_list.moves[i].move;
    if (other == m || MoveMover(other) != MoveMover(m) || MoveTo(other) != to) continue;
    rivals = true;
    if (MoveFrom(other) % 8 == from % 8) same_file = true;
    if (MoveFrom(other) / 8 == from / 8) same_rank = true;
  }
  if (rivals) {
    if (!same_file)
      san += (char)('a' + from % 8);
    else if (!same_rank)
      san += (char)('1' + from / 8);
    else
      san += SquareName(from);
  }
  if (MoveCaptured(m)) san += 'x';
  return san + SquareName(to);
}

// The legal move of the game position that the word names, or 0.
Move ReadMove(std::string word) {
  while (!word.empty() && std::strchr("+#!?", word.back())) word.pop_back();
  if (word == "0-0") word = "O-O";
  if (word == "0-0-0") word = "O-O-O";
  for (int i = 0; i < root_list.count; ++i) {
    Move m = root_list.moves[i].move;
    if (San(m) == word || MoveToText(m).text == word) return m;
  }
  return 0;
}

unsigned short BookMoveOf(Move m) {
  static const int PROMOTION_CODE[8] = {0, 0, 0, 2, 0, 3, 4, 5};
  return (unsigned short)(MoveFrom(m) | MoveTo(m) << 6 | PROMOTION_CODE[MovePromo(m)] << 12);
}

std::string BookMoveText(unsigned short m) {
  return SquareName(m & 63) + SquareName((m >> 6) & 63);
}

int Men(const BookPosition &position) {
  int men = 0;
  for (int s = 0; s < 64; ++s) men += position.square[s] != 0;
  return men;
}

BookPosition Mirrored(const BookPosition &position) {
  BookPosition mirror;
  for (int s = 0; s < 64; ++s) {
    int t = (7 - s / 8) * 8 + s % 8;
    mirror.square[t] = position.square[s] ? position.square[s] ^ 8 : 0;
  }
  mirror.ep = position.ep >= 16 && position.ep <= 47 ? (unsigned char)((7 - position.ep / 8) * 8 + position.ep % 8) : 0;
  mirror.side = position.side == 0 ? 1 : 0;
  return mirror;
}

std::vector<Candidate> ReadCandidates(const std::string &text, int line) {
  std::vector<Candidate> moves;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::vector<std::string> words = Words(text.substr(start, comma - start));
    if (words.size() != 2) Fail(line, "expected \"MOVE WEIGHT\", got \"" + Trim(text.substr(start, comma - start)) + "\"");
    Move m = ReadMove(words[0]);
    if (m == 0) Fail(line, "book move " + words[0] + " is not legal here");
    char *end = nullptr;
    long weight = std::strtol(words[1].c_str(), &end, 10);
    if (*end != '\0' || weight < 1 || weight > 100) Fail(line, "weight of " + words[0] + " must be 1..100");
    for (const Candidate &c : moves)
      if (c.move == BookMoveOf(m)) Fail(line, "book move " + words[0] + " given twice");
    moves.push_back({BookMoveOf(m), (int)weight});
    start = comma + 1;
  }
  if (moves.size() > (size_t)BOOK_SLOTS) Fail(line, "more than 32 book moves");
  int sum = 0;
  for (const Candidate &c : moves) sum += c.weight;
  if (sum > 100) Fail(line, "weights add up to more than 100");
  return moves;
}

void ReadSource(const char *name, std::vector<Entry> &entries, std::vector<Step> &steps) {
  std::ifstream in(name);
  if (!in) {
    std::fprintf(stderr, "velmor-bookgen: cannot read %s\n", name);
    std::exit(1);
  }
  std::map<u64, size_t> by_key;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    text = Trim(text.substr(0, text.find('#')));
    if (text.empty()) continue;
    size_t colon = text.find(':');
    if (colon == std::string::npos) Fail(line, "no ':' between the path and the book moves");
    std::string path = Trim(text.substr(0, colon));

    SetFen(START_FEN);
    for (const std::string &word : Words(path)) {
      Move m = ReadMove(word);
      if (m == 0) Fail(line, "path move " + word + " is not legal here");
      steps.push_back({BookKey(GamePosition(), keys), BookMoveOf(m), line, path});
      MakeGameMove(m);
    }
    Entry entry{BookKey(GamePosition(), keys), GamePosition(), line, path.empty() ? "start" : path,
                ReadCandidates(text.substr(colon + 1), line)};
    if (Men(entry.position) < MINIMUM_MEN) Fail(line, "fewer than 25 men: the book would never be asked here");
    auto found = by_key.find(entry.key);
    if (found != by_key.end()) {
      const Entry &other = entries[found->second];
      if (std::memcmp(&other.position, &entry.position, sizeof entry.position) != 0)
        Fail(line, "key collision with line " + std::to_string(other.line));
      Fail(line, "same position as line " + std::to_string(other.line) + " (" + other.path + ")");
    }
    by_key[entry.key] = entries.size();
    entries.push_back(entry);
  }

  for (const Step &step : steps) {
    auto found = by_key.find(step.key);
    if (found == by_key.end())
      Fail(step.line, "the path " + step.path + " passes a position that is not in the book");
    const Entry &entry = entries[found->second];
    bool listed = false;
    for (const Candidate &c : entry.moves) listed |= c.move == step.move;
    if (!listed)
      Fail(step.line, "path move " + BookMoveText(step.move) + " is not a book move of line " +
                          std::to_string(entry.line));
  }
}

void PrintSummary(const std::vector<Entry> &entries) {
  int lengths[BOOK_SLOTS + 1] = {0};
  int full = 0, ninety = 0, other = 0, fewest = 64, mirrored = 0, moves = 0, en_passant = 0;
  std::map<u64, bool> stored;
  for (const Entry &e : entries) stored[e.key] = true;
  for (const Entry &e : entries) {
    int sum = 0;
    for (const Candidate &c : e.moves) sum += c.weight;
    ++lengths[e.moves.size()];
    moves += (int)e.moves.size();
    if (sum == 100)
      ++full;
    else if (sum == 90 && e.moves.size() == 1)
      ++ninety;
    else
      ++other;
    fewest = std::min(fewest, Men(e.position));
    mirrored += stored.count(BookKey(Mirrored(e.position), keys)) ? 1 : 0;
    en_passant += e.position.ep != 0;
  }
  std::fprintf(stderr, "%zu entries, %d moves; by number of moves:", entries.size(), moves);
  for (int i = 1; i <= BOOK_SLOTS; ++i)
    if (lengths[i]) std::fprintf(stderr, " %d:%d", i, lengths[i]);
  std::fprintf(stderr, "\nweights 100: %d, single move of 90: %d, other: %d\n", full, ninety, other);
  std::fprintf(stderr, "fewest men %d; with an en passant square: %d; whose colour-reversed mirror is stored too: %d\n",
               fewest, en_passant, mirrored);
}

void PutLittleEndian(unsigned char *p, u64 value, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = (unsigned char)(value >> (8 * i));
}

void PrintRecord(const unsigned char *record) {
  for (int i = 0; i < BOOK_RECORD_SIZE; ++i) std::printf("%s%d,", i ? "" : "  ", record[i]);
  std::printf("\n");
}

void WriteData(const std::vector<Entry> &entries) {
  std::printf("// Generated by velmor-bookgen from src/book/book.txt (make book); do not edit.\n");
  std::printf("#include \"book/book.h\"\n\n");
  std::printf("// splitmix64 from the seed 0x%llX, its first 1024 outputs.\n", (unsigned long long)KEY_SEED);
  std::printf("const u64 book_keys[1024] = {\n");
  for (int i = 0; i < 1024; i += 4)
    std::printf("  0x%016llXULL, 0x%016llXULL, 0x%016llXULL, 0x%016llXULL,\n", (unsigned long long)keys[i],
                (unsigned long long)keys[i + 1], (unsigned long long)keys[i + 2], (unsigned long long)keys[i + 3]);
  std::printf("};\n\n");

  std::printf("// The header, then one record per position, by key; each is preceded by the\n");
  std::printf("// moves that reach its position.\n");
  std::printf("const unsigned char book_table[%zu * %d] = {\n", entries.size() + 1, BOOK_RECORD_SIZE);
  unsigned char record[BOOK_RECORD_SIZE] = {0};
  PutLittleEndian(record, entries.size(), 8);
  PutLittleEndian(record + BOOK_MINIMUM_AT, MINIMUM_MEN, 2);
  std::printf("  // %zu entries, consulted with at least %d men on the board\n", entries.size(), MINIMUM_MEN);
  PrintRecord(record);
  for (const Entry &e : entries) {
    std::memset(record, 0, sizeof record);
    PutLittleEndian(record, e.key, 8);
    // ReadCandidates has bounded the list; the bound here is for the compiler.
    for (size_t i = 0; i < e.moves.size() && i < (size_t)BOOK_SLOTS; ++i) {
      record[BOOK_WEIGHTS_AT + i] = (unsigned char)e.moves[i].weight;
      PutLittleEndian(record + BOOK_MOVES_AT + 2 * i, e.moves[i].move, 2);
    }
    std::printf("  // %s\n", e.path.c_str());
    PrintRecord(record);
  }
  std::printf("};\n\n");
  std::printf("extern const unsigned book_table_size = sizeof book_table;\n");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmor-bookgen BOOK.TXT > book_data.cpp\n");
    return 2;
  }
  source_name = argv[1];
  u64 state = KEY_SEED;
  for (u64 &key : keys) key = SplitMix64(state);

  // The engine's own keys play no part in the book: its entries are keyed
  // with the table above. No transposition table either.
  InitEngine(0, FIXED_KEY_SEED);

  std::vector<Entry> entries;
  std::vector<Step> steps;
  ReadSource(argv[1], entries, steps);
  std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.key < b.key; });
  PrintSummary(entries);
  WriteData(entries);
  return 0;
}
