#!/usr/bin/env bash
# Style checked by tools, as CI runs it:
#   clang-format  every C++ file of the project is formatted as .clang-format says
#   clang-tidy    the C++ sources changed by the last commit (or since STYLE_BASE, e.g.
#                 STYLE_BASE=main) pass the checks of .clang-tidy, their own headers included
# clang-tidy reads the compile commands of the sanitizer build (build-asan/), which clang made,
# so that it sees the files as they are compiled; that build must exist.
#   bash tools/check-style.sh            both
#   bash tools/check-style.sh --fix      formats every file in place instead of checking it
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}

sources() { git ls-files -- "*.cpp" "*.h"; }

if [[ "${1:-}" == "--fix" ]]; then
  sources | xargs -r clang-format -i
  exit 0
fi

echo "style: clang-format on $(sources | wc -l) files"
sources | xargs -r clang-format --dry-run -Werror

base=${STYLE_BASE:-HEAD~1}
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  echo "style: no commit $base to compare with; clang-tidy checks nothing"
  exit 0
fi
mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" HEAD -- '*.cpp')
if ((${#changed[@]} == 0)); then
  echo "style: no C++ source changed since $base; clang-tidy checks nothing"
  exit 0
fi
[[ -f build-asan/compile_commands.json ]] || { echo "style: build-asan/compile_commands.json is missing; run bash tools/build.sh sanitize" >&2; exit 1; }
echo "style: clang-tidy on ${#changed[@]} sources changed since $base"
run-clang-tidy -p build-asan -j "$JOBS" -quiet "${changed[@]/#/$PWD/}"
