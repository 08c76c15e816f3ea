#!/usr/bin/env bash
# The browser's page tested in headless Chromium against a real velkor server: builds the page
# (tools/web.sh) and velkor-server, installs Chromium and playwright-core, then runs
# tests/web/page_test.js. Screenshots land in build/web/test/; the figures (first frame, frame
# times, heap, the download's size) are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web.sh
bash tools/deps.sh headless
export CCACHE_DIR="${CCACHE_DIR:-${HOME:-/tmp}/.cache/velkor-ccache}" CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
cmake --preset server >/dev/null
cmake --build --preset server -j "$(nproc)" --target velkor-server

if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq chromium >/dev/null
fi
mkdir -p build/web/node build/web/test
[ -d build/web/node/node_modules/playwright-core ] || (cd build/web/node && npm install --no-save --silent playwright-core@1 >/dev/null)

data="$(mktemp -d)"
log="$data/server.log"
build/server/bin/velkor-server server --data-dir "$data/store" --port 0 --play-dir build/web/page >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$data"' EXIT
port=""
for _ in $(seq 1 600); do
  port="$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$log")"
  [ -n "$port" ] && break
  kill -0 $server 2>/dev/null || { cat "$log"; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "velkor-server did not start" >&2; exit 1; }

NODE_PATH="$PWD/build/web/node/node_modules" node tests/web/page_test.js "http://127.0.0.1:$port/play/" build/web/test \
  build/server/bin/velkor-server | tee "$data/test.log"

# The figures: the first frame, frames and heap in a match at both sizes, the download.
figures="$(sed -n 's/^velkor-web-figures //p' "$data/test.log")"
node -e '
const f = JSON.parse(process.argv[1]);
console.log("first frame: " + f.firstFrameMs + " ms after the page opened");
for (const k of ["phoneMatch", "desktopMatch", "phoneTitle", "desktop"]) {
  const s = f[k];
  if (s) console.log(k + " (" + s.width + "x" + s.height + "): frame median " + s.medianMs + " ms, p95 " + s.p95Ms + " ms, own " + s.ownMs + " ms, heap " + s.heapMiB + " MiB (" + s.usedMiB + " in use)");
}' "$figures"
total=0
for f in velkor.wasm velkor.data velkor.js velkor.html; do
  gz="$(gzip -9 -c build/web/page/$f | wc -c)"
  total=$((total + gz))
  printf '%s: %d bytes, %d gzipped\n' "$f" "$(stat -c %s build/web/page/$f)" "$gz"
done
printf 'download: %d bytes gzipped in all\n' "$total"
