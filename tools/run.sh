#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: `tools/run.sh [sub-command] [options]`.
# With no arguments it runs the main job, the game itself (`velkor play`, from the title screen);
# with no display that says so in one line and names `velkor sim`, the headless job.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash tools/deps.sh
export CCACHE_DIR="${CCACHE_DIR:-${HOME:-/tmp}/.cache/velkor-ccache}"
# Paths relative to the checkout, so a fresh clone in another folder still finds its cached objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target velkor velkor_settings >/dev/null
[ $# -eq 0 ] && set -- play
exec "$root/build/dev/bin/velkor" "$@"
