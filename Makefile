# The README's commands. CMake does the building; this file only names the
# builds and the runs.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
# The build directory (a check of its own builds elsewhere).
BUILD_DIR ?= build
# The instruction set, and PGO=1 for a build optimised from a profile of
# the bench and perft (doc/development.md). Both default to what the build
# directory was last configured with, so that a later `make build` keeps
# them; ARCH=portable and PGO=0 go back.
BUILT_ARCH := $(shell sed -n 's/^VELMOR_ARCH:[A-Z]*=//p' $(BUILD_DIR)/CMakeCache.txt 2>/dev/null)
BUILT_PGO := $(shell sed -n 's/^VELMOR_PGO:[A-Z]*=//p' $(BUILD_DIR)/CMakeCache.txt 2>/dev/null)
ARCH ?= $(or $(BUILT_ARCH),portable)
PGO ?= $(if $(filter use,$(BUILT_PGO)),1,0)
KIWIPETE = r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1
SHELL = /bin/bash

# Quiet by default: the build's warnings and errors (and its progress on a
# terminal), each failing test with its output, and the summaries. V=1
# shows the rest: CMake's configuring, every compiler command, make's
# directory lines and every test's line.
V ?= 0
ifeq ($(V),0)
MAKEFLAGS += --no-print-directory
Q = @
CONFIGURED = >/dev/null
PASSED_TESTS = | grep -v -E '^ *(Start +[0-9]+: |[0-9]+/[0-9]+ Test +\#[0-9]+: .* Passed +[0-9.]+ sec$$)'
PROGRESS = ^\[ *[0-9]+%\] (Building|Linking|Built target|Generating)|^(Consolidate compiler generated dependencies|Scanning dependencies) of target
# A build directory's given targets built (the progress lines on a terminal
# only, so that a log keeps to what matters).
BUILD = if [ -t 1 ]; then cmake --build $(1) -j $(JOBS) $(2); \
  else set -o pipefail; cmake --build $(1) -j $(JOBS) $(2) | { grep -v -E '$(PROGRESS)' || true; }; fi
else
Q =
CONFIGURED =
PASSED_TESTS =
BUILD = cmake --build $(1) -j $(JOBS) --verbose $(2)
endif
# A build directory configured, its tests run.
CONFIGURE = cmake -S . -B $(1) $(CMAKE_FLAGS) $(2) $(CONFIGURED)
CTEST = cd $(1) && set -o pipefail && ctest -j $(JOBS) --output-on-failure --no-tests=error $(PASSED_TESTS)

.PHONY: all run build programs build32 test packages bench bench-against book

all: build

# The programs only: the engine and its tools, no tests. With PGO=1 they
# are first built in build-pgo to record the profile of a short bench and
# perft run, then in build from that profile.
PGO_BUILD = $(abspath $(BUILD_DIR))-pgo
ifeq ($(PGO),1)
PGO_FLAGS = -DVELMOR_PGO=use -DVELMOR_PGO_DIR=$(PGO_BUILD)/profile
build:
	$(Q)$(call CONFIGURE,$(PGO_BUILD),-DVELMOR_ARCH=$(ARCH) -DCMAKE_CXX_FLAGS= -DVELMOR_TESTS=OFF -DVELMOR_PGO=generate -DVELMOR_PGO_DIR=$(PGO_BUILD)/profile)
	$(Q)$(call BUILD,$(PGO_BUILD),--target velmor-bench velmor-perft)
	$(Q)rm -rf $(PGO_BUILD)/profile
	$(Q)$(PGO_BUILD)/velmor-bench 6 >/dev/null
	$(Q)$(PGO_BUILD)/velmor-perft 5 >/dev/null 2>&1
	$(Q)$(PGO_BUILD)/velmor-perft 4 "$(KIWIPETE)" >/dev/null 2>&1
	$(Q)$(call CONFIGURE,$(BUILD_DIR),-DVELMOR_ARCH=$(ARCH) $(PGO_FLAGS))
	$(Q)$(call BUILD,$(BUILD_DIR))
else
PGO_FLAGS = -DVELMOR_PGO=off
build:
	$(Q)$(call CONFIGURE,$(BUILD_DIR),-DVELMOR_ARCH=$(ARCH) $(PGO_FLAGS))
	$(Q)$(call BUILD,$(BUILD_DIR))
endif

# The programs that make build made, for install, run and bench: brought up
# to date with the settings they were configured with, never configured
# again (which would rebuild them portable, or without the profile); a
# missing build is made with the defaults. Another user than the build's
# owner (sudo make install) compiles nothing in the owner's tree: the build
# is taken as it is, or refused when older than the sources.
programs:
	$(Q)if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then \
	  $(MAKE) build; \
	elif [ "$$(stat -c %u $(BUILD_DIR))" = "$$(id -u)" ]; then \
	  $(call BUILD,$(BUILD_DIR)); \
	elif [ ! -x $(BUILD_DIR)/velmor ] || [ -n "$$(find src CMakeLists.txt -newer $(BUILD_DIR)/velmor -print -quit)" ]; then \
	  echo "$(BUILD_DIR)/velmor is missing or older than the sources: run make build as the owner of $(BUILD_DIR) first" >&2; \
	  exit 1; \
	fi

run: programs
	$(BUILD_DIR)/velmor

# The packages the tests need, installed where they are missing; then the
# x86-64 target is built and tested, then the i386 one (-m32).
test: packages
	@echo "== x86-64: the programs and the tests"
	$(Q)$(call CONFIGURE,build,-DVELMOR_ARCH=$(ARCH) -DVELMOR_PGO=off)
	$(Q)$(call BUILD,build,--target all velmor-tests)
	$(Q)$(call CTEST,build)
	@echo "== make install: the build installed as make build made it"
	$(Q)JOBS=$(JOBS) tests/install_check.sh
	@echo "== i386 (-m32): the programs and the tests"
	$(Q)$(call CONFIGURE,build32,-DVELMOR_ARCH=$(ARCH) -DCMAKE_CXX_FLAGS=-m32)
	$(Q)$(call BUILD,build32,--target all velmor-tests)
	$(Q)$(call CTEST,build32)

packages:
	@tools/packages.sh test

build32:
	$(Q)$(call CONFIGURE,build32,-DVELMOR_ARCH=$(ARCH) -DCMAKE_CXX_FLAGS=-m32)
	$(Q)$(call BUILD,build32)

bench: programs
	tools/bench.sh $(BUILD_DIR)/velmor-perft
	tools/search_bench.sh $(BUILD_DIR)

# make bench with revision REV's build beside, in one run.
REV ?= main
bench-against: programs
	tools/bench_against.sh $(REV)

book:
	$(Q)$(call CONFIGURE,build)
	$(Q)$(call BUILD,build,--target velmor-bookgen)
	./build/velmor-bookgen src/book/book.txt > src/book/book_data.cpp.new
	mv src/book/book_data.cpp.new src/book/book_data.cpp

# Real-world checks: xboard games, sanitizers, valgrind, fuzzing; install.
.PHONY: test-gui match test-sanitize test-tsan test-valgrind soak fuzz fuzz-build install uninstall

# A few short games inside xboard against Fairy-Max (needs xboard, xvfb
# and fairymax); `make match` plays the longer match (GAMES, MATCH_ARGS:
# velmor's own arguments).
GAMES ?= 50
MATCH_ARGS ?=
test-gui: programs
	$(Q)python3 tests/gui/xboard_match.py --velmor $(BUILD_DIR)/velmor suite

match: programs
	python3 tests/gui/xboard_match.py --velmor $(BUILD_DIR)/velmor match --games $(GAMES) -- $(MATCH_ARGS)

# The whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a game under valgrind's memcheck.
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
test-sanitize:
	$(Q)cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
	  -DVELMOR_SLOW_CHECKS=ON $(CONFIGURED)
	$(Q)$(call BUILD,build-asan,--target all velmor-tests)
	$(Q)export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1; \
	  $(call CTEST,build-asan)
	$(Q)$(MAKE) test-valgrind

# The searches and perft on several threads built with ThreadSanitizer:
# the transcripts of searches on threads (stopped and ended while they
# think) and perft on 4 threads with and without its table. Any report
# fails the run. (The unit tests replace malloc, which ThreadSanitizer's
# start-up cannot take.)
TSAN_FLAGS = -fsanitize=thread -fno-omit-frame-pointer
test-tsan:
	$(Q)cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)" $(CONFIGURED)
	$(Q)$(call BUILD,build-tsan,--target velmor velmor-perft)
	$(Q)export TSAN_OPTIONS=halt_on_error=1:exitcode=66; set -e; \
	  python3 tests/protocol/run_transcripts.py build-tsan/velmor tests/protocol/threads.txt; \
	  for table in 0 16; do \
	    build-tsan/velmor-perft -t 4 --hash $$table 5 >/dev/null; \
	    build-tsan/velmor-perft -t 4 --hash $$table 4 "$(KIWIPETE)" >/dev/null; \
	  done; \
	  echo "ThreadSanitizer: no reports"

test-valgrind: programs
	$(Q)python3 tests/robustness/memcheck.py $(BUILD_DIR)/velmor

# Random protocol runs against the ASan and UBSan build for SOAK_SECONDS,
# Stockfish judging every move velmor plays and every result it prints;
# the input of each faulty run is kept in build-asan/soak-faults/.
SOAK_SECONDS ?= 600
STOCKFISH ?= /usr/games/stockfish
soak:
	$(Q)cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" $(CONFIGURED)
	$(Q)$(call BUILD,build-asan,--target velmor)
	$(Q)python3 tests/soak/soak.py build-asan/velmor --seconds $(SOAK_SECONDS) --stockfish $(STOCKFISH) \
	  --faults build-asan/soak-faults

# libFuzzer targets (clang), each run for FUZZ_SECONDS from the committed
# seeds in fuzz/corpus/; new inputs collect in build-fuzz/corpus/, faults
# in build-fuzz/artifacts/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fen movetext commands uci
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
fuzz-build:
	$(Q)cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" -DVELMOR_TESTS=OFF -DVELMOR_FUZZ=ON -DVELMOR_SLOW_CHECKS=ON $(CONFIGURED)
	$(Q)$(call BUILD,build-fuzz,$(FUZZ_TARGETS:%=--target velmor-fuzz-%))

fuzz: fuzz-build
	@mkdir -p build-fuzz/artifacts
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$target; \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  ./build-fuzz/velmor-fuzz-$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -artifact_prefix=build-fuzz/artifacts/$$target- -print_final_stats=1 \
	    build-fuzz/corpus/$$target fuzz/corpus/$$target 2>build-fuzz/$$target.log \
	    || { tail -60 build-fuzz/$$target.log; exit 1; }; \
	  grep -E '^(stat::number_of_executed_units|Done)' build-fuzz/$$target.log; \
	done

# The program and its manual page, where Debian puts its chess engines.
# The tools (velmor-perft, velmor-bench, velmor-bookgen) are for working on
# the engine and stay in build/. The directories that install makes are
# noted in build/, so that uninstall removes those again (when empty) and
# no others.
DESTDIR ?=
BINDIR = $(PREFIX)/games
MANDIR = $(PREFIX)/share/man/man6
MADE_DIRS = $(BUILD_DIR)/install-made-dirs
install: programs
	@for dir in "$(DESTDIR)$(BINDIR)" "$(DESTDIR)$(MANDIR)"; do \
	  while [ ! -d "$$dir" ]; do echo "$$dir"; dir=$$(dirname "$$dir"); done; \
	done >> $(MADE_DIRS)
	install -d $(DESTDIR)$(BINDIR) $(DESTDIR)$(MANDIR)
	install -m 755 $(BUILD_DIR)/velmor $(DESTDIR)$(BINDIR)/velmor
	install -m 644 doc/velmor.6 $(DESTDIR)$(MANDIR)/velmor.6

uninstall:
	rm -f $(DESTDIR)$(BINDIR)/velmor $(DESTDIR)$(MANDIR)/velmor.6
	@if [ -f $(MADE_DIRS) ]; then \
	  sort -ru $(MADE_DIRS) | while read -r dir; do \
	    if rmdir "$$dir" 2>/dev/null; then echo "rmdir $$dir"; fi; \
	  done; \
	  rm -f $(MADE_DIRS); \
	fi
