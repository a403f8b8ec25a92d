#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program's main job:
# with a display, the desktop program; without one, the command line turns the bundled
# sample document into a published book and prints where it is.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
bin="${LEAFLINE_BUILD_DIR:-$here/build}/bin"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/leafline" "$@"
fi
out="${LEAFLINE_OUTPUT:-$HOME/Leafline/sample-book}"
sample="$here/appdata/data/samples/sample.pdf"
echo "No display: publishing the bundled sample with leafline-cli."
"$bin/leafline-cli" publish "$sample" -o "$out"
echo "Open $out/index.html in a browser to read the book."
