#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file is not as .clang-format would write it, or
# includes a header by a relative climb ("../").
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
# Headers are named from the project's root: a relative climb would reach past a library's layer.
if climbing=$(git grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' -- '*.cpp' '*.h' '*.in'); then
  echo "Includes that climb out of their folder (name them from the root): $climbing" >&2
  exit 1
fi
