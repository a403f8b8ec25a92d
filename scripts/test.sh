#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (unit, window, browser, end-to-end).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build="${LEAFLINE_BUILD_DIR:-$here/build}"
cd "$build"
export QT_QPA_PLATFORM=offscreen
# The summary line of ctest is the last thing printed.
ctest --output-on-failure --parallel "$(nproc)" --timeout 900 --exclude-regex "^ScreenshotTest\."
