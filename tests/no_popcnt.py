#!/usr/bin/env python3
"""The default build on a processor without the population count
instruction: velmor-perft and velmor-bench run under an emulated CPU that
lacks it (qemu's user mode) and must print the same counts as on this
machine. Skipped, with the package to install, where qemu is missing.

    tests/no_popcnt.py PATH-TO-velmor-perft PATH-TO-velmor-bench SIGNATURE-FILE
"""

import re
import shutil
import subprocess
import sys

SKIP = 77
# (name, FEN, depth, total): the usual positions at depths that take
# under a second emulated.
PERFT_CASES = [
    ("start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609),
    ("Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603),
    ("position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 11030083),
    ("position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333),
    ("position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487),
]


def emulator(binary):
    """qemu's command for the binary's word size, on a CPU without popcnt."""
    with open(binary, "rb") as f:
        elf_class = f.read(5)[4]
    if elf_class == 1:
        return "qemu-i386", ["-cpu", "qemu32,-popcnt"]
    return "qemu-x86_64", ["-cpu", "qemu64,-popcnt"]


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=600)
    return result.returncode, result.stdout


def main():
    perft, bench, signature_file = sys.argv[1:4]
    qemu, cpu = emulator(perft)
    path = shutil.which(qemu)
    if not path:
        print(f"SKIPPED: no {qemu} here, so no run without popcnt (Debian package qemu-user)")
        return SKIP
    emulated = [path, *cpu]
    failures = []
    for name, fen, depth, total in PERFT_CASES:
        command = [perft, str(depth), fen]
        native_status, native = run(command)
        status, output = run(emulated + command)
        lines = output.split("\n")
        if status != 0:
            failures.append(f"perft {name}: exit status {status} under {qemu}")
        elif output != native or native_status != 0:
            failures.append(f"perft {name}: the counts differ from this machine's")
        elif lines[-2] != str(total):
            failures.append(f"perft {name}: total {lines[-2]}, not {total}")
        else:
            print(f"perft {name} depth {depth}: {total} under {qemu} {' '.join(cpu)}")

    with open(signature_file) as f:
        signature = int(f.read().split()[0])
    status, output = run(emulated + [bench])
    native_status, native = run([bench])
    per_position = lambda text: re.findall(r"^Position .*$", text, re.M)
    found = re.search(r"^Nodes searched: (\d+)$", output, re.M)
    if status != 0 or not found:
        failures.append(f"bench: exit status {status} under {qemu}, no node count")
    elif per_position(output) != per_position(native) or native_status != 0:
        failures.append("bench: the positions' node counts differ from this machine's")
    elif int(found.group(1)) != signature:
        failures.append(f"bench: {found.group(1)} nodes, the signature is {signature}")
    else:
        print(f"bench: {signature} nodes under {qemu} {' '.join(cpu)}")

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
