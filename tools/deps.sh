#!/usr/bin/env bash
# Installs the Debian packages Velkor builds with, if any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config clang-format
  libbox2d-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libglm-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libnotify-dev libboost-dev libssl-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev libgl1-mesa-dri libegl-mesa0
  libtweeny-dev libimgui-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-wqy-microhei fonts-font-awesome
)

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
