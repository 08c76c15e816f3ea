#!/usr/bin/env bash
# Installs the Debian packages Velkor builds with, if any is missing (`headless`: only those
# velkor-server needs).
set -euo pipefail

# What velkor-server builds and runs with: no window, GL, sound or font library.
headless=(
  cmake ninja-build g++ ccache pkg-config
  libbox2d-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libglm-dev libsqlite3-dev
  libcurl4-openssl-dev libboost-dev libssl-dev libpq-dev libhiredis-dev
)
# Everything else the game, its tests and its benchmarks need (the cluster tests start their own
# PostgreSQL and Redis).
shown=(
  postgresql-15 redis-server
  clang-format libgtest-dev libgmock-dev libbenchmark-dev libnotify-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev libgl1-mesa-dri libegl-mesa0
  libtweeny-dev libimgui-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-wqy-microhei fonts-font-awesome
)
# `tools/deps.sh headless`: the server's set alone.
if [ "${1:-}" = "headless" ]; then
  packages=("${headless[@]}")
else
  packages=("${headless[@]}" "${shown[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
