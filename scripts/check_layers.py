#!/usr/bin/env python3
"""Fails when a source file reaches a floor above its own.

The floors, lowest first: platform; state; sensors and analysis; acquisition and display; the science
tools and the side programs; tools/ (which may check the side programs' files); shell. A file may include its own folder and any lower floor,
never a folder beside it on the same floor. fuzz/, bench/ and tests/ may include every floor.

Three ways up are caught: an include by quotes or angle brackets ("shell/x.h", <shell/x.h>), an include by
a relative path ("../shell/x.h"), and an `extern` declaration of a variable or function that a file of a
floor above (or beside) defines, which reaches it without any include.

Some folders may not reach the program's state through `Program()` at all: their code is handed the state
it reads or changes by its caller.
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
# Folders whose code takes the program's state by reference instead of calling Program().
STATE_BY_REFERENCE = ("src/acquisition", "src/analysis", "src/display", "src/sensors", "src/state", "src/tools")
PROGRAM_CALL = re.compile(r"\bProgram\s*\(\s*\)")
# The one definition of Program() is no reach of it.
PROGRAM_DEFINITION = re.compile(r"\bProgramState\s*&\s*Program\s*\(\s*\)\s*\{")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
EXTERN = re.compile(r'^\s*extern\s+(?!"C")(.*)$')
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")


def folder_of(path):
    """The floor folder a file lies in ("src/state", "tools"), or None outside the floors."""
    parts = path.parts
    if len(parts) >= 2 and parts[0] == "src":
        return "src/" + parts[1]
    if parts and parts[0] == "tools":
        return "tools"
    return None


def included_folder(root, including, header, quoted):
    """The floor folder of an included header, or None for headers outside the floors (the system's, wx).

    A quoted include is looked up beside the including file first, as the compiler does, so a relative
    path ("../shell/x.h") counts as the folder it lands in; otherwise the header is resolved against src/.
    """
    if quoted:
        beside = (including.parent / header).resolve()
        if beside.is_file():
            try:
                own = folder_of(beside.relative_to(root))
            except ValueError:
                return None
            return own if own in FLOORS else None
    first = header.split("/", 1)[0]
    key = "src/" + first
    return key if key in FLOORS and "/" in header else None


def without_comments(text):
    """The text with // and /* */ comments blanked, line breaks kept."""
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def declared_names(declaration):
    """The names an `extern` declaration declares: `int a, b[3];` gives a and b, `int f(int x);` gives f."""
    declaration = declaration.split(";", 1)[0]
    if "(" in declaration and not declaration.lstrip().startswith("std::function"):
        names = IDENTIFIER.findall(declaration.split("(", 1)[0])
        return names[-1:]
    depth = 0
    pieces, current = [], ""
    for char in declaration:
        depth += char in "<([{"
        depth -= char in ">)]}"
        if char == "," and depth == 0:
            pieces.append(current)
            current = ""
        else:
            current += char
    pieces.append(current)
    names = []
    for piece in pieces:
        piece = re.sub(r"\[[^\]]*\]", "", piece.split("=", 1)[0])
        piece = re.sub(r"<[^<>]*>", "", re.sub(r"<[^<>]*>", "", piece))
        found = IDENTIFIER.findall(piece)
        if found:
            names.append(found[-1])
    return names


def definitions(sources):
    """Which floor folders define each name at file scope: a line at column 0, no `extern` declaration,
    on which the name follows only a type and earlier names of the same declaration (`int a, b = 1;`)
    and comes before `=`, `;`, `,`, `[`, `{` or, for a function, `(` on a line that does not end in `;`."""
    defined = {}
    declarator = re.compile(r"([A-Za-z_]\w*)\s*(=|;|,|\[|\{|\()")
    for relative, folder, lines in sources:
        if relative.suffix not in (".cpp", ".cc", ".c"):
            continue
        for line in lines:
            if not line or line[0] in " \t#}" or line.startswith(("extern", "using", "namespace", "return")):
                continue
            stripped = line.rstrip()
            for match in declarator.finditer(stripped):
                if not re.fullmatch(r"[\w:<>,\s\*&]*", stripped[:match.start()]):
                    break
                if match.group(2) == "(" and stripped.endswith(";"):
                    continue
                defined.setdefault(match.group(1), set()).add(folder)
    return defined


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    sources = []
    for path in sorted(list(root.glob("src/**/*")) + list(root.glob("tools/**/*"))):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root)
        own = folder_of(relative)
        if own is None or own not in FLOORS:
            problems.append(f"{relative}: folder not on any floor; give it one in {sys.argv[0]}")
            continue
        text = path.read_text(encoding="latin-1")
        sources.append((relative, own, without_comments(text).splitlines()))
        if own in STATE_BY_REFERENCE:
            for number, line in enumerate(without_comments(text).splitlines(), 1):
                if PROGRAM_CALL.search(line) and not PROGRAM_DEFINITION.search(line):
                    problems.append(f"{relative}:{number}: calls Program(); {own} takes the state from its caller")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1) or match.group(2)
            other = included_folder(root, path, header, match.group(1) is not None)
            if other is None or other == own:
                continue
            if FLOORS[other] >= FLOORS[own]:
                problems.append(f"{relative}:{number}: includes {header} ({other} is not below {own})")
    defined = definitions(sources)
    for relative, own, lines in sources:
        for number, line in enumerate(lines, 1):
            match = EXTERN.match(line)
            if not match:
                continue
            for name in declared_names(match.group(1)):
                for other in sorted(defined.get(name, set()) - {own}):
                    if FLOORS[other] >= FLOORS[own]:
                        problems.append(f"{relative}:{number}: declares extern {name}, which {other} defines "
                                        f"({other} is not below {own})")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} reference(s) break the floors")
        return 1
    print("floors hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
