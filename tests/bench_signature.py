#!/usr/bin/env python3
"""Runs velmor-bench at its default depth and compares the total node count
with the signature recorded beside this script. The count follows from
everything the search does, so any change to its behaviour shows here; a
change meant to alter the search records the new count in the same commit.

    tests/bench_signature.py PATH-TO-velmor-bench [SIGNATURE-FILE]
"""

import os
import re
import subprocess
import sys


def main():
    bench = sys.argv[1]
    signature_file = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "bench_signature.txt")
    with open(signature_file) as f:
        expected = int(f.read().split()[0])
    run = subprocess.run([bench], capture_output=True, text=True, timeout=600)
    sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    if run.returncode != 0:
        print("velmor-bench failed with status %d" % run.returncode)
        return 1
    found = re.search(r"^Nodes searched: (\d+)$", run.stdout, re.M)
    if not found:
        print("no 'Nodes searched' line in the bench output")
        return 1
    nodes = int(found.group(1))
    if nodes != expected:
        print("bench signature %d, recorded %d (%s)" % (nodes, expected, signature_file))
        return 1
    print("bench signature %d matches" % nodes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
