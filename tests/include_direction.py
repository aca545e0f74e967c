#!/usr/bin/env python3
"""Checks that the includes between the rooms of src/ run one way:
board <- eval <- search <- driver <- xboard, uci, and book <- driver (the
book may use the board); xboard and uci never include each other, and only
main, which chooses between them, knows both. Usage: include_direction.py
SRC_DIR

Every quoted include, and every one in angle brackets that names a room,
must name a room ("room/file.h") that the including file's room may use;
the files in a room's subdirectories count as the room's. A room missing
from the table fails too, so that a new one (a third protocol's front
end, say) states its place. The table is checked first on small trees of
its own, so that a checker that lets everything through fails as well.
"""
import os
import re
import sys
import tempfile

# The rooms each room may include from, itself among them.
ALLOWED = {
    "board": {"board"},
    "eval": {"board", "eval"},
    "search": {"board", "eval", "search"},
    "book": {"board", "book"},
    "driver": {"board", "eval", "search", "book", "driver"},
    "xboard": {"board", "eval", "search", "book", "driver", "xboard"},
    "uci": {"board", "eval", "search", "book", "driver", "uci"},
    "main": {"board", "eval", "search", "book", "driver", "xboard", "uci", "main"},
}

# A quoted include, or one in angle brackets: with src/ on the include
# path, <driver/game.h> reaches the driver as well as "driver/game.h" does.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def Target(match):
    """The room an include names; "" for a quoted one that names none, None
    for a header from outside src/ (<cstdio>, <sys/mman.h>)."""
    quoted, angled = match.groups()
    name = quoted if quoted is not None else angled
    room = name.split("/")[0] if "/" in name else ""
    if quoted is None and room not in ALLOWED:
        return None
    return room


def Spelled(match):
    quoted, angled = match.groups()
    return f'"{quoted}"' if quoted is not None else f"<{angled}>"


def SourceFiles(folder):
    """The room's sources, those in its subdirectories too, relative to it."""
    for parent, _, names in os.walk(folder):
        for name in names:
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(parent, name), folder)


def Violations(src):
    found = []
    for room in sorted(os.listdir(src)):
        folder = os.path.join(src, room)
        if not os.path.isdir(folder):
            continue
        for name in sorted(SourceFiles(folder)):
            path = os.path.join(folder, name)
            if room not in ALLOWED:
                found.append(f"{room}/{name}: the room {room} is not in the table")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = Target(m)
                    if target is not None and target not in ALLOWED[room]:
                        found.append(f"{room}/{name}:{number}: includes {Spelled(m)}")
    return found


# (file, its include, whether that is allowed); an include in angle
# brackets is written with them, any other is quoted.
CASES = [
    ("search/think.cpp", "board/board.h", True),
    ("search/think.cpp", "eval/eval.h", True),
    ("search/think.cpp", "driver/output.h", False),
    ("eval/eval.cpp", "search/order.h", False),
    ("board/gen.cpp", "eval/eval.h", False),
    ("book/book.cpp", "board/root.h", True),
    ("book/book.cpp", "driver/movetext.h", False),
    ("book/book.cpp", "search/think.h", False),
    ("search/think.cpp", "book/book.h", False),
    ("driver/budget.cpp", "book/book.h", True),
    ("driver/budget.cpp", "search/think.h", True),
    ("board/gen.cpp", "gen.h", False),
    ("driver/budget.cpp", "uci/go.h", False),
    ("driver/startup.cpp", "xboard/settings.h", False),
    ("xboard/commands.cpp", "uci/uci.h", False),
    ("uci/go.cpp", "xboard/settings.h", False),
    ("uci/go.cpp", "driver/budget.h", True),
    ("xboard/commands.cpp", "search/think.h", True),
    ("search/think.cpp", "uci/go.h", False),
    ("main/main.cpp", "xboard/commands.h", True),
    ("main/main.cpp", "uci/uci.h", True),
    ("xboard/commands.cpp", "main/main.h", False),
    ("proto/loop.cpp", "board/board.h", False),
    ("search/think.cpp", "<driver/output.h>", False),
    ("search/think.cpp", "<board/board.h>", True),
    ("board/gen.cpp", "<sys/mman.h>", True),
    ("search/deep/think.cpp", "driver/output.h", False),
]


def SelfTest():
    failures = []
    for file, include, allowed in CASES:
        with tempfile.TemporaryDirectory() as src:
            os.makedirs(os.path.join(src, os.path.dirname(file)))
            with open(os.path.join(src, file), "w") as f:
                spelled = include if include.startswith("<") else f'"{include}"'
                f.write(f"#include <cstdio>\n#include {spelled}\n")
            if (not Violations(src)) != allowed:
                failures.append(f"{file} including {include}: expected {'allowed' if allowed else 'refused'}")
    return failures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    failures = SelfTest()
    for failure in failures:
        print("checker fault:", failure)
    violations = Violations(sys.argv[1])
    for violation in violations:
        print("wrong way:", violation)
    if failures or violations:
        sys.exit(1)
    print(f"includes run one way ({len(CASES)} checker cases)")


if __name__ == "__main__":
    main()
