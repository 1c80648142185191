#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Packages already present are skipped, so running it again is cheap.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  nlohmann-json3-dev zlib1g-dev libgif-dev libzip-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-material-design-icons-iconfont fonts-noto-color-emoji fonts-dejavu-core
  python3 qrencode
  xvfb xauth x11-apps imagemagick
  libdeflate-dev # deflates PNG image data and ZIP entries several times faster than zlib
  pngcheck python3-pil unzip # third readers the tests open every written PNG and ZIP with
  # the export text's code forms are compiled or run by their own tools in the tests
  lua5.4 mono-mcs mono-runtime godot3-server nodejs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm comes with some builds of nodejs; Debian's own nodejs needs its npm package beside it.
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends npm
fi

# The game engines' atlas parsers the tests run (tests/engines), installed as locked.
engines="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/engines"
if [ ! -f "$engines/node_modules/.package-lock.json" ] ||
   [ "$engines/package-lock.json" -nt "$engines/node_modules/.package-lock.json" ]; then
  (cd "$engines" && npm ci --no-audit --no-fund)
fi
