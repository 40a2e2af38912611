#!/usr/bin/env bash
# Fails, naming the findings, when clang-tidy 14 (the checks of the root
# .clang-tidy) finds something in the C++ files this branch changes: those
# that differ from the merge base with main (origin/main when there is one),
# committed or not, new ones too. A changed header is checked through its
# source file of the same name, or else through one source that includes it.
# The whole tree takes about ten minutes of CPU, too long for every test run.
#   scripts/check-tidy.sh BUILD_DIR              the changed files
#   scripts/check-tidy.sh BUILD_DIR FILE...      these files
#   TIDY_ALL=1 scripts/check-tidy.sh BUILD_DIR   every file the build compiles
# BUILD_DIR holds compile_commands.json (every configure preset writes it).
# TIDY_BASE=REF compares with REF instead of main; JOBS=N runs N at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ]; then
  echo "usage: check-tidy.sh BUILD_DIR [FILE...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
shift
database="$build/compile_commands.json"
if [ ! -f "$database" ]; then
  echo "check-tidy: $database missing: configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON (the presets do)" >&2
  exit 1
fi
tidy=${CLANG_TIDY:-}
if [ -z "$tidy" ]; then
  for candidate in clang-tidy-14 clang-tidy; do
    if command -v "$candidate" >/dev/null 2>&1; then
      tidy=$candidate
      break
    fi
  done
fi
if [ -z "$tidy" ]; then
  echo "check-tidy: clang-tidy is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
jobs=${JOBS:-2}
cd "$root"

# The project's own sources in the build, relative to the root.
declare -A compiled=()
while IFS= read -r file; do
  compiled[$file]=1
done < <(python3 - "$database" "$root" "$build" <<'EOF'
import json, os, sys
database, root, build = sys.argv[1:]
for entry in json.load(open(database)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root + os.sep) and not path.startswith(build + os.sep):
        print(os.path.relpath(path, root))
EOF
)

# The source that stands for a changed file, if the build compiles one.
source_for() {
  local file=$1 stem candidate
  case "$file" in
    *.cpp | *.cc | *.c)
      [ -n "${compiled[$file]:-}" ] && echo "$file"
      return 0
      ;;
    *.h | *.hpp) ;;
    *) return 0 ;;
  esac
  stem=${file%.*}
  for candidate in "$stem.cpp" "$stem.cc" "$stem.c"; do
    if [ -n "${compiled[$candidate]:-}" ]; then
      echo "$candidate"
      return 0
    fi
  done
  local name pattern
  name=$(basename "$file")
  pattern="#include \"([^\"]*/)?${name//./\\.}\""
  while IFS= read -r candidate; do
    if [ -n "${compiled[$candidate]:-}" ]; then
      echo "$candidate"
      return 0
    fi
  done < <(git grep -l -E "$pattern" -- '*.cpp' '*.cc' '*.c' 2>/dev/null || true)
}

files=()
if [ $# -gt 0 ]; then
  files=("$@")
elif [ -n "${TIDY_ALL:-}" ]; then
  mapfile -t files < <(printf '%s\n' "${!compiled[@]}" | sort)
else
  base=""
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    for ref in ${TIDY_BASE:-} origin/main main; do
      if git rev-parse --verify -q "$ref^{commit}" >/dev/null; then
        base=$(git merge-base HEAD "$ref")
        break
      fi
    done
  fi
  if [ -z "$base" ]; then
    echo "check-tidy: no main branch to compare with, nothing checked (TIDY_ALL=1 checks every file)"
    exit 0
  fi
  declare -A chosen=()
  while IFS= read -r changed; do
    [ -f "$changed" ] || continue
    source=$(source_for "$changed")
    [ -n "$source" ] && chosen[$source]=1
  done < <(git diff --name-only --diff-filter=d "$base" --; git ls-files --others --exclude-standard)
  mapfile -t files < <(printf '%s\n' "${!chosen[@]}" | sed '/^$/d' | sort)
  echo "check-tidy: ${#files[@]} files changed since $(git rev-parse --short "$base")"
fi
if [ ${#files[@]} -eq 0 ]; then
  exit 0
fi

# Each file's report is printed whole, and only when it has findings.
status=0
# shellcheck disable=SC2016  # the inner script expands its own arguments
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" bash -c '
  if ! report=$("$0" -p "$1" --config-file="$2" --extra-arg=-Wno-sign-conversion --quiet "$3" 2>&1); then
    printf "%s\n" "$report" | grep -v -E "^[0-9]+ warnings? generated|^Suppressed [0-9]+ warnings|^Use -header-filter"
    exit 1
  fi' "$tidy" "$build" "$root/.clang-tidy" || status=$?
if [ "$status" -ne 0 ]; then
  echo "check-tidy: clang-tidy found the faults above (checks: .clang-tidy)" >&2
  exit 1
fi
