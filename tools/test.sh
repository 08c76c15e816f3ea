#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything with warnings as errors and
# runs the whole test suite, then builds it again under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer and runs it once more: any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/check_format.sh
export CCACHE_DIR="${CCACHE_DIR:-${HOME:-/tmp}/.cache/velkor-ccache}"
# Paths relative to the checkout, so a fresh clone in another folder still finds its cached objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
jobs="$(nproc)"

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
