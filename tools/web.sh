#!/usr/bin/env bash
# Builds Velkor for the browser: installs Emscripten and what it needs, builds the libraries from
# Debian's sources once (tools/web_deps.sh, cached in build/web/deps), then the game into
# build/web/game. The desktop build is untouched.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten nodejs tcl dpkg-dev ninja-build cmake ccache)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

export NODE_PATH=/usr/share/nodejs
bash tools/web_deps.sh
prefix="$PWD/build/web/deps/prefix"
emcmake cmake -S . -B build/web/game -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DVELKOR_WERROR=ON >/dev/null
cmake --build build/web/game -j "$(nproc)"
# The page alone, for `velkor server --play-dir build/web/page` (or to open from files).
mkdir -p build/web/page
cp build/web/game/bin/velkor.html build/web/game/bin/velkor.js build/web/game/bin/velkor.wasm build/web/game/bin/velkor.data build/web/page/
