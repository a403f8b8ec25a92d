#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: bug-prone and performance checks) over every program source
# of the repository compiled in the build folder; fails on any finding.
#   scripts/check-tidy.sh [BUILD_DIR] [FILE_REGEX]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${LEAFLINE_BUILD_DIR:-$here/build}}"
# Only the repository's own sources: the build's generated files (moc) are not ours.
filter="${2:-^$here/src/}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "$filter" >"$log" 2>&1 || status=$?
# Keep the findings and the lines that show them; drop the per-file noise.
grep -E -A3 "(warning|error): " "$log" | sed 's/\x1b\[[0-9;]*m//g' || true
files=$(grep -c "^clang-tidy" "$log" || true)
if [ "$status" -ne 0 ]; then
  echo "tidy: findings in the $files files checked (see above)"
  exit 1
fi
echo "tidy: $files files without findings"
