#!/usr/bin/env python3
"""The committed book table is what velmor-bookgen makes of the committed
book source.

book_generated.py VELMOR-BOOKGEN BOOK.TXT BOOK_DATA.CPP
"""
import difflib
import subprocess
import sys


def main():
    bookgen, source, data = sys.argv[1:4]
    result = subprocess.run([bookgen, source], capture_output=True, text=True)
    if result.returncode != 0:
        print(result.stderr, end="")
        print("FAIL: velmor-bookgen rejected the source")
        return 1
    with open(data) as f:
        committed = f.read()
    if result.stdout == committed:
        return 0
    diff = difflib.unified_diff(committed.splitlines(), result.stdout.splitlines(), data, "generated",
                                lineterm="", n=1)
    for i, line in enumerate(diff):
        if i == 40:
            print("...")
            break
        print(line)
    print("FAIL: the table is not the generator's output; run make book")
    return 1


if __name__ == "__main__":
    sys.exit(main())
