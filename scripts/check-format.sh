#!/usr/bin/env bash
# Fails, naming the lines, when a C++ file is not in the root .clang-format
# style (clang-format 14).
#   scripts/check-format.sh            every C++ file of the tree (tracked or new)
#   scripts/check-format.sh FILE...    these files
# To format: clang-format -i FILE...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
formatter=${CLANG_FORMAT:-clang-format}
files=()
if [ $# -gt 0 ]; then
  files=("$@")
else
  cd "$root"
  patterns=('*.cpp' '*.h' '*.cc' '*.hpp' '*.c')
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r file; do
      [ -f "$file" ] && files+=("$file")
    done < <(git ls-files --cached --others --exclude-standard -- "${patterns[@]}")
  else
    while IFS= read -r file; do
      files+=("$file")
    done < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' -o -name '*.c' \) -print)
  fi
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files found" >&2
  exit 1
fi
if ! "$formatter" --style="file:$root/.clang-format" --dry-run --Werror "${files[@]}"; then
  echo "check-format: run clang-format -i on the files named above" >&2
  exit 1
fi
