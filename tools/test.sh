#!/usr/bin/env bash
# Builds everything and runs every test, stage by stage, printing the time of each:
#   setup             the Debian packages (tools/setup.sh)
#   includes          the include graph: no runtime folders in a circle, no game/ header in
#                     engine/ (tools/check-includes.py, the circle printed when it fails)
#   build, suite      the ordinary build in build/ and the whole suite
#   sanitizer-build, sanitizer-suite
#                     the sanitizer build in build-asan/ and the whole suite again under it
#   style             clang-format on every C++ file, clang-tidy on the sources the last commit
#                     changed (tools/check-style.sh; it reads build-asan's compile commands)
#   fuzz              every fuzz target for a fixed number of runs (tools/fuzz.sh)
#   bench             every benchmark program once, short, its table printed (never fails)
#   bash tools/test.sh                 every stage
#   bash tools/test.sh build suite     only the stages named
# Tests that need a display start their own Xvfb. JOBS sets how many compilations, tests and
# fuzz targets run at once (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
export JOBS=${JOBS:-$(nproc)}
export SDL_AUDIODRIVER=dummy
ALL=(setup includes build suite sanitizer-build style sanitizer-suite fuzz bench)
stages=("$@")
((${#stages[@]})) || stages=("${ALL[@]}")

run_stage() {
  case "$1" in
    setup) bash tools/setup.sh ;;
    includes) python3 tools/check-includes.py ;;
    build) bash tools/build.sh ;;
    suite) ctest --test-dir build --output-on-failure -j "$JOBS" ;;
    sanitizer-build) bash tools/build.sh sanitize ;;
    style) bash tools/check-style.sh ;;
    sanitizer-suite) ctest --test-dir build-asan --output-on-failure -j "$JOBS" ;;
    fuzz) bash tools/fuzz.sh ;;
    bench) bash tools/bench.sh --short --no-build ;;
    *) echo "test: unknown stage \"$1\" (${ALL[*]})" >&2; return 2 ;;
  esac
}

# Microseconds since the epoch, from bash itself.
now() { echo "${EPOCHREALTIME//[!0-9]/}"; }
seconds() { printf '%d.%d' $(($1 / 1000000)) $(($1 % 1000000 / 100000)); }

summary=()
began=$(now)
report() {
  echo
  echo "== stage times"
  for line in "${summary[@]}"; do echo "   $line"; done
  printf '   %-16s %7s s\n' total "$(seconds $(($(now) - began)))"
}
trap report EXIT
for stage in "${stages[@]}"; do
  echo "== stage $stage"
  start=$(now)
  status=0
  run_stage "$stage" || status=$?
  took=$(seconds $(($(now) - start)))
  if ((status)); then
    summary+=("$(printf '%-16s %7s s  FAILED' "$stage" "$took")")
    exit "$status"
  fi
  summary+=("$(printf '%-16s %7s s' "$stage" "$took")")
done
