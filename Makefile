# The README's commands. CMake does the building; this file only names the
# builds and the runs.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: all run build build32 test bench book

all: build

build:
	cmake -S . -B build $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)

build32:
	cmake -S . -B build32 $(CMAKE_FLAGS) -DCMAKE_CXX_FLAGS=-m32 >/dev/null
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
	./build/velmor-bookgen src/book/book.txt > src/book/book_data.cpp
