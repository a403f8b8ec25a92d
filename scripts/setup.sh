#!/usr/bin/env bash
# Installs everything Leafline Maker needs to build, run and test on Debian 12.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config git ccache python3 clang-format clang-tidy
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
  qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev
  qt6-httpserver-dev qt6-websockets-dev qt6-multimedia-dev qt6-svg-dev
  qt6-image-formats-plugins qt6-l10n-tools libgl-dev
  # libraries
  libpoppler-qt6-dev libzip-dev libcurl4-openssl-dev libsodium-dev zlib1g-dev libjpeg-dev libpng-dev
  # the Windows projector LlmPlayer.exe (cross-compiled) and Wine, which runs it in tests
  g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64
  # tests and tools the program drives
  libgtest-dev libgmock-dev xvfb xauth chromium ffmpeg
  libreoffice-writer-nogui libreoffice-impress-nogui libreoffice-calc-nogui
  # metafile pictures (.emf, .wmf) are drawn by LibreOffice Draw
  libreoffice-draw-nogui
  qpdf poppler-utils fonts-dejavu-core vsftpd zip unzip curl
  python3-pyftpdlib python3-openssl openssl lftp
)

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! command -v node >/dev/null 2>&1; then missing+=(nodejs npm); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages of the HTML5 runtime (its tests drive Debian's chromium)
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -f "$here/web/package.json" ]; then
  (cd "$here/web" && if [ -f package-lock.json ]; then npm ci --no-audit --no-fund --loglevel=error; else npm install --no-audit --no-fund --loglevel=error; fi)
fi
echo "setup: done"
