# The README's commands. CMake does the building; this file only names the
# builds and the runs.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
# The instruction set (README, "Building for the machine at hand").
ARCH ?= portable

.PHONY: all run build build32 test bench book

all: build

build:
	cmake -S . -B build $(CMAKE_FLAGS) -DVELMOR_ARCH=$(ARCH) >/dev/null
	cmake --build build -j $(JOBS)

build32:
	cmake -S . -B build32 $(CMAKE_FLAGS) -DVELMOR_ARCH=$(ARCH) -DCMAKE_CXX_FLAGS=-m32 >/dev/null
	cmake --build build32 -j $(JOBS)

run: build
	./build/velmor

test: build build32
	cd build && ctest -j $(JOBS) --output-on-failure
	cd build32 && ctest -j $(JOBS) --output-on-failure

bench: build
	tools/bench.sh
	tools/search_bench.sh

book:
	cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target velmor-bookgen
	./build/velmor-bookgen src/book/book.txt > src/book/book_data.cpp.new
	mv src/book/book_data.cpp.new src/book/book_data.cpp

# Real-world checks: xboard games, sanitizers, valgrind, fuzzing; install.
.PHONY: test-gui match test-sanitize test-valgrind fuzz fuzz-build install uninstall

# A few short games inside xboard against Fairy-Max (needs xboard, xvfb
# and fairymax); `make match` plays the longer match (GAMES, MATCH_ARGS:
# velmor's own arguments).
GAMES ?= 50
MATCH_ARGS ?=
test-gui: build
	python3 tests/gui/xboard_match.py --velmor build/velmor suite

match: build
	python3 tests/gui/xboard_match.py --velmor build/velmor match --games $(GAMES) -- $(MATCH_ARGS)

# The whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a game under valgrind's memcheck.
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
test-sanitize:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest -j $(JOBS) --output-on-failure
	$(MAKE) test-valgrind

test-valgrind: build
	python3 tests/robustness/memcheck.py build/velmor

# libFuzzer targets (clang), each run for FUZZ_SECONDS from the committed
# seeds in fuzz/corpus/; new inputs collect in build-fuzz/corpus/, faults
# in build-fuzz/artifacts/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fen movetext commands
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
fuzz-build:
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" -DVELMOR_TESTS=OFF -DVELMOR_FUZZ=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS) $(FUZZ_TARGETS:%=--target velmor-fuzz-%)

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
DESTDIR ?=
BINDIR = $(PREFIX)/games
MANDIR = $(PREFIX)/share/man/man6
install: build
	install -d $(DESTDIR)$(BINDIR) $(DESTDIR)$(MANDIR)
	install -m 755 build/velmor $(DESTDIR)$(BINDIR)/velmor
	install -m 644 doc/velmor.6 $(DESTDIR)$(MANDIR)/velmor.6

uninstall:
	rm -f $(DESTDIR)$(BINDIR)/velmor $(DESTDIR)$(MANDIR)/velmor.6
