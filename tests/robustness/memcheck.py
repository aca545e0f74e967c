#!/usr/bin/env python3
"""A scripted game under valgrind's memcheck: no memory error, and after
`quit` (and at the end of input) every heap block is released but the
input reader's, which is never destroyed: the reader may still be taking
a line as the process ends.

  memcheck.py VELMOR
"""

import os
import re
import subprocess
import sys
import tempfile

GAME = """xboard
protover 2
new
post
sd 3
e2e4
d2d4
force
g8f6
go
unmove
unmove
setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1
go
setboard 8/8/8/8/8/8/8/8 w - - 0 1
analyze
exit
board
ping 1
"""


def Memcheck(velmor, text, status_wanted):
    # A thread still running at the exit keeps the block of its
    # thread-local data, which glibc made when it started: the reader's.
    suppressions = os.path.join(tempfile.mkdtemp(), "threads.supp")
    with open(suppressions, "w") as out:
        out.write("{\n  a running thread's thread-local data\n  Memcheck:Leak\n"
                  "  match-leak-kinds: possible\n  fun:calloc\n  ...\n  fun:_dl_allocate_tls\n}\n")
    command = ["valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=all",
               "--errors-for-leak-kinds=definite,indirect,possible", "--error-exitcode=99",
               "--suppressions=" + suppressions, velmor, "4"]
    proc = subprocess.run(command, input=text.encode(), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=600)
    report = proc.stderr.decode(errors="replace")
    errors = re.search(r"ERROR SUMMARY: (\d+) errors", report)
    # Each block left is one of the reader's, reached from its start or
    # its loop.
    records = re.split(r"\n==\d+== \n", report)
    left = [r for r in records if re.search(r"bytes in \d+ blocks are", r)]
    readers = [r for r in left if re.search(r"StartInputReader|ReadLines", r)]
    freed = ("All heap blocks were freed -- no leaks are possible" in report or
             (len(readers) == len(left) and "definitely lost: 0 bytes" in report and
              "indirectly lost: 0 bytes" in report and "possibly lost: 0 bytes" in report))
    moves = len(re.findall(r"^move ", proc.stdout.decode(errors="replace"), re.M))
    ok = proc.returncode == status_wanted and errors and errors.group(1) == "0" and freed and moves
    label = "after quit" if status_wanted == 0 else "at the end of input"
    print("%s: exit status %d, %s errors, %s, %d engine moves" %
          (label, proc.returncode, errors.group(1) if errors else "?",
           "all heap blocks freed but the reader's" if freed else "heap blocks left", moves))
    if not ok:
        sys.stdout.write(report)
    return bool(ok)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    results = [Memcheck(sys.argv[1], GAME + "quit\n", 0), Memcheck(sys.argv[1], GAME, 1)]
    print("%d passed, %d failed" % (results.count(True), results.count(False)))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
