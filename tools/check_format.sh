#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file is not as .clang-format would write it.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done < <(git ls-files '*.cpp' '*.h')
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted (run: clang-format -i FILE): ${unformatted[*]}" >&2
  exit 1
fi
