#!/usr/bin/env python3
"""Checks that every source file includes only headers of its own layer or the layers below it,
and that every source file of a layer is in its library's source list.

The libraries link in the same order (src/CMakeLists.txt), so a call upwards already fails to
link; this check also catches a header-only use and names the file and line. Exit code 1 and
one line per broken rule.
"""
import pathlib
import re
import sys

CORE = ["foundation", "model", "formats", "import", "storage", "flash", "publish", "online", "languages", "pageeditor", "workspace"]

# What the non-window code of each folder below src/ may include.
ALLOWED = {
    "foundation": {"foundation"},
    "model": {"foundation", "model"},
    "formats": {"foundation", "model", "formats"},
    "converters": {"foundation", "model", "formats", "converters"},
    "import": {"foundation", "model", "formats", "import"},
    "storage": {"foundation", "model", "formats", "import", "storage"},
    "flash": {"foundation", "model", "flash"},
    "publish": {"foundation", "model", "formats", "import", "publish"},
    "online": {"foundation", "model", "online"},
    # Book language files and flags: above storage and publish, below workspace.
    "languages": {"foundation", "model", "formats", "import", "storage", "publish", "languages"},
    "pageeditor": {"foundation", "model", "formats", "import", "storage", "flash", "pageeditor"},
    "workspace": set(CORE),
    "catalogue": {"foundation", "model", "catalogue"},
    "app": set(CORE),
    # The converter programs and the projector (which reads the book at its own tail).
    "tools": {"foundation", "model", "formats", "converters", "publish"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/([^"]+)"')


def allowed_for(parts):
    layer = parts[0]
    # The page editor's property panels are windows too.
    if "ui" in parts[1:-1] or layer == "app" or tuple(parts[:2]) == ("pageeditor", "panels"):
        # Windows may use every core layer and every other subsystem's windows.
        return set(CORE) | {"catalogue", "ui"}
    return ALLOWED.get(layer)


def unlisted_sources(src):
    """Sources of a layer missing from the list in its CMakeLists.txt (windows: src/CMakeLists.txt)."""
    listed = {}
    for cmake in [src / "CMakeLists.txt", *src.glob("*/CMakeLists.txt")]:
        words = re.findall(r"[\w./-]+\.cpp", cmake.read_text(encoding="utf-8"))
        listed.update({(cmake.parent / word).resolve(): cmake for word in words})
    problems = []
    for path in sorted(src.rglob("*.cpp")):
        if path.relative_to(src).parts[0] in {"tools", "app"}:
            continue  # programs: each lists its own files
        if path.resolve() not in listed:
            problems.append(f"{path}: not in the source list of its library")
    return problems


def main(root):
    src = pathlib.Path(root) / "src"
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"}:
            continue
        parts = path.relative_to(src).parts
        allowed = allowed_for(parts)
        if allowed is None:
            problems.append(f"{path}: folder '{parts[0]}' has no layer rule in scripts/check-layers.py")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            layer, rest = match.groups()
            if rest.startswith("ui/") and "ui" in allowed:
                continue
            if layer not in allowed or rest.startswith("ui/"):
                problems.append(f"{path}:{number}: {parts[0]} may not include {layer}/{rest}")
    problems += unlisted_sources(src)
    for problem in problems:
        print(problem)
    print(f"layers: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent))
