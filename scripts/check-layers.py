#!/usr/bin/env python3
"""Checks that every source file includes only headers of its own layer or the layers below it.

The libraries link in the same order (src/CMakeLists.txt), so a call upwards already fails to
link; this check also catches a header-only use and names the file and line. Exit code 1 and
one line per wrong include when a rule is broken.
"""
import pathlib
import re
import sys

CORE = ["foundation", "model", "formats", "import", "storage", "flash", "publish", "workspace"]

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
    "workspace": set(CORE),
    "catalogue": {"foundation", "model", "catalogue"},
    "app": set(CORE),
    # The converter programs and the projector (which reads the book at its own tail).
    "tools": {"foundation", "model", "formats", "converters", "publish"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/([^"]+)"')


def allowed_for(parts):
    layer = parts[0]
    if "ui" in parts[1:-1] or layer == "app":
        # Windows may use every core layer and every other subsystem's windows.
        return set(CORE) | {"catalogue", "ui"}
    return ALLOWED.get(layer)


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
    for problem in problems:
        print(problem)
    print(f"layers: {len(problems)} wrong includes")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent))
