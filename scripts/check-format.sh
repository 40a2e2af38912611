#!/usr/bin/env bash
# Fails, naming the lines, when a C++ file is not in the root .clang-format
# style (clang-format 14), or when shellcheck finds a fault in a shell script
# of scripts/ or Tests/ (silence a code only inline, with the reason).
#   scripts/check-format.sh            every such file of the tree (tracked or new)
#   scripts/check-format.sh FILE...    these files (*.sh to shellcheck, the rest to clang-format)
# To format: clang-format -i FILE...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
formatter=${CLANG_FORMAT:-clang-format}
files=()
scripts=()
if [ $# -gt 0 ]; then
  for file in "$@"; do
    case "$file" in
      /*) ;;
      *) file="$PWD/$file" ;;
    esac
    case "$file" in
      *.sh) scripts+=("$file") ;;
      *) files+=("$file") ;;
    esac
  done
  cd "$root"
else
  cd "$root"
  patterns=('*.cpp' '*.h' '*.cc' '*.hpp' '*.c')
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r file; do
      [ -f "$file" ] && files+=("$file")
    done < <(git ls-files --cached --others --exclude-standard -- "${patterns[@]}")
    while IFS= read -r file; do
      [ -f "$file" ] && scripts+=("$file")
    done < <(git ls-files --cached --others --exclude-standard -- 'scripts/*.sh' 'Tests/*.sh')
  else
    while IFS= read -r file; do
      files+=("$file")
    done < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' -o -name '*.c' \) -print)
    while IFS= read -r file; do
      scripts+=("$file")
    done < <(find scripts Tests -path '*/node_modules' -prune -o -type f -name '*.sh' -print)
  fi
  if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no C++ files found" >&2
    exit 1
  fi
fi
status=0
if [ ${#files[@]} -gt 0 ] &&
  ! "$formatter" --style="file:$root/.clang-format" --dry-run --Werror "${files[@]}"; then
  echo "check-format: run clang-format -i on the files named above" >&2
  status=1
fi
if [ ${#scripts[@]} -gt 0 ]; then
  if ! command -v shellcheck >/dev/null 2>&1; then
    echo "check-format: shellcheck is not installed (scripts/setup.sh installs it)" >&2
    status=1
  # From the root, where the scripts' `source` paths start; -x follows them.
  elif ! shellcheck -x "${scripts[@]}"; then
    echo "check-format: shellcheck found the faults above" >&2
    status=1
  fi
fi
exit "$status"
