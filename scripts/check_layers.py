#!/usr/bin/env python3
"""Fails when a source file includes a header from a floor above its own.

The floors, lowest first: platform; state; sensors and analysis; acquisition and display; the science
tools and the side programs; tools/ (which may check the side programs' files); shell. A file may include its own folder and any lower floor,
never a folder beside it on the same floor. fuzz/, bench/ and tests/ may include every floor.
"""
import pathlib
import re
import sys

FLOORS = {
    "src/platform": 0,
    "src/state": 1,
    "src/sensors": 2,
    "src/analysis": 2,
    "src/acquisition": 3,
    "src/display": 3,
    "src/tools": 4,
    "src/file_transfer": 4,
    "src/file_association": 4,
    "src/firmware_download": 4,
    "tools": 5,
    "src/shell": 6,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The floor folder a file lies in ("src/state", "tools"), or None outside the floors."""
    parts = path.parts
    if len(parts) >= 2 and parts[0] == "src":
        return "src/" + parts[1]
    if parts and parts[0] == "tools":
        return "tools"
    return None


def included_folder(header):
    """The floor folder of an include "x/y.h" (resolved against src/), or None for other headers."""
    first = header.split("/", 1)[0]
    key = "src/" + first
    return key if key in FLOORS and "/" in header else None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    for path in sorted(list(root.glob("src/**/*")) + list(root.glob("tools/**/*"))):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc", ".c") or not path.is_file():
            continue
        relative = path.relative_to(root)
        own = folder_of(relative)
        if own is None or own not in FLOORS:
            problems.append(f"{relative}: folder not on any floor; give it one in {sys.argv[0]}")
            continue
        for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            other = included_folder(match.group(1))
            if other is None or other == own:
                continue
            if FLOORS[other] >= FLOORS[own]:
                problems.append(f"{relative}:{number}: includes {match.group(1)} ({other} is not below {own})")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the floors")
        return 1
    print("floors hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
