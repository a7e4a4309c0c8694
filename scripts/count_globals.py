#!/usr/bin/env python3
"""Counts the references to `g_` globals per folder and holds each count at or below its baseline.

A reference is a `g_<name>` token in code (comments and string literals do not count). The folders are
those two levels down (src/state, tests/shell, tools/setups) and fuzz/; the baseline is
tests/layout/globals_baseline.txt. A folder whose count grew fails; one whose count fell passes and says
so, and `--write` writes the present counts as the new baseline.

    scripts/count_globals.py [ROOT]            check against the baseline
    scripts/count_globals.py [ROOT] --write    write the present counts as the baseline
"""
import pathlib
import re
import sys

BASELINE = "tests/layout/globals_baseline.txt"
TOP_FOLDERS = ("src", "tests", "tools", "bench", "fuzz")
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
REFERENCE = re.compile(r"\bg_\w+")
# Comments, string and character literals, in one pass so that a quote inside a comment (or "//" inside a
# string) is read as what it is.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def folder_of(relative):
    parts = relative.parts
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def counts(root):
    found = {}
    for top in TOP_FOLDERS:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            code = NOT_CODE.sub(" ", path.read_text(encoding="latin-1"))
            number = len(REFERENCE.findall(code))
            if number:
                folder = folder_of(path.relative_to(root))
                found[folder] = found.get(folder, 0) + number
    return found


def read_baseline(path):
    baseline = {}
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            folder, number = line.split()
            baseline[folder] = int(number)
    return baseline


def main():
    arguments = [a for a in sys.argv[1:] if a != "--write"]
    root = pathlib.Path(arguments[0] if arguments else ".").resolve()
    baseline_path = root / BASELINE
    present = counts(root)
    if "--write" in sys.argv[1:]:
        lines = ["# g_ references per folder; scripts/count_globals.py --write rewrites it."]
        lines += [f"{folder} {present[folder]}" for folder in sorted(present)]
        baseline_path.write_text("\n".join(lines) + "\n")
        print(f"wrote {BASELINE}: {sum(present.values())} references in {len(present)} folders")
        return 0
    baseline = read_baseline(baseline_path)
    grew, fell = [], []
    for folder in sorted(set(present) | set(baseline)):
        now, allowed = present.get(folder, 0), baseline.get(folder, 0)
        if now > allowed:
            grew.append(f"{folder}: {now} g_ references, {now - allowed} more than the baseline's {allowed}")
        elif now < allowed:
            fell.append(f"{folder}: {now} g_ references, down from {allowed}")
    for line in fell:
        print(line)
    if fell and not grew:
        print(f"fewer globals: lower the baseline with `scripts/count_globals.py --write` ({BASELINE})")
    for line in grew:
        print(line)
    if grew:
        print("a folder uses more globals than before: pass the state down instead of adding a g_ reference")
        print(f"(if the baseline itself is out of date, `scripts/count_globals.py --write` rewrites {BASELINE})")
        return 1
    print(f"globals held: {sum(present.values())} references in {len(present)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
