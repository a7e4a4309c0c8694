#!/usr/bin/env python3
"""Counts each folder's reaches of shared state and holds every count at or below its baseline.

Two kinds are counted in code (comments and string literals do not count):
  state    the process-wide program state named directly: a call of `Program()` or the name
           `theProgramState` (their own declarations and definitions aside). Code below the shell is
           handed the state it uses, so these counts only fall, to zero below the shell.
  globals  a `g_<name>` token: the process services that stay globals (signal flags, the window
           thread's pointers) and constant tables; a new one is a new global.
The folders are those two levels down (src/state, tests/display, bench/display) and fuzz/; the baseline
is tests/layout/state_reaches_baseline.txt, one line per folder and kind. A count that grew fails; one
that fell passes and says so, and `--write` writes the present counts as the new baseline.

    scripts/count_state_reaches.py [ROOT]            check against the baseline
    scripts/count_state_reaches.py [ROOT] --write    write the present counts as the baseline
"""
import pathlib
import re
import sys

BASELINE = "tests/layout/state_reaches_baseline.txt"
TOP_FOLDERS = ("src", "tests", "tools", "bench", "fuzz")
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
# A declaration or definition (`ProgramState& Program()`, `ProgramState theProgramState;`) is no reach.
KINDS = {
    "state": re.compile(r"(?<!ProgramState& )(?<!ProgramState &)\bProgram\s*\(\s*\)"
                        r"|(?<!ProgramState )\btheProgramState\b"),
    "globals": re.compile(r"\bg_\w+"),
}
# Comments, string and character literals, in one pass so that a quote inside a comment (or "//" inside a
# string) is read as what it is.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def folder_of(relative):
    parts = relative.parts
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def count_in(code):
    return {kind: len(pattern.findall(code)) for kind, pattern in KINDS.items()}


def counts(root):
    found = {}
    for top in TOP_FOLDERS:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            code = NOT_CODE.sub(" ", path.read_text(encoding="latin-1"))
            folder = folder_of(path.relative_to(root))
            for kind, number in count_in(code).items():
                if number:
                    found[(folder, kind)] = found.get((folder, kind), 0) + number
    return found


def read_baseline(path):
    baseline = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = line.split()
        if len(fields) != 3 or fields[1] not in KINDS or not fields[2].isdigit():
            raise ValueError(f"{BASELINE}:{number}: expected 'folder kind count', kind one of {', '.join(KINDS)}")
        baseline[(fields[0], fields[1])] = int(fields[2])
    return baseline


def main():
    arguments = [a for a in sys.argv[1:] if a != "--write"]
    root = pathlib.Path(arguments[0] if arguments else ".").resolve()
    baseline_path = root / BASELINE
    present = counts(root)
    if "--write" in sys.argv[1:]:
        lines = ["# Reaches of shared state per folder and kind (see scripts/count_state_reaches.py);",
                 "# `scripts/count_state_reaches.py --write` rewrites it."]
        lines += [f"{folder} {kind} {present[(folder, kind)]}" for folder, kind in sorted(present)]
        baseline_path.write_text("\n".join(lines) + "\n")
        print(f"wrote {BASELINE}: " + ", ".join(
            f"{sum(n for (_, k), n in present.items() if k == kind)} {kind}" for kind in KINDS))
        return 0
    try:
        baseline = read_baseline(baseline_path)
    except (OSError, ValueError) as error:
        print(error)
        return 1
    grew, fell = [], []
    for key in sorted(set(present) | set(baseline)):
        folder, kind = key
        now, allowed = present.get(key, 0), baseline.get(key, 0)
        if now > allowed:
            grew.append(f"{folder}: {now} {kind} reaches, {now - allowed} more than the baseline's {allowed}")
        elif now < allowed:
            fell.append(f"{folder}: {now} {kind} reaches, down from {allowed}")
    for line in fell:
        print(line)
    if fell and not grew:
        print(f"fewer reaches: lower the baseline with `scripts/count_state_reaches.py --write` ({BASELINE})")
    for line in grew:
        print(line)
    if grew:
        print("a folder reaches shared state more than before: pass the state down instead")
        print(f"(if the baseline itself is out of date, `scripts/count_state_reaches.py --write` rewrites {BASELINE})")
        return 1
    print("reaches held: " + ", ".join(
        f"{sum(n for (_, k), n in present.items() if k == kind)} {kind}" for kind in KINDS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
