#!/usr/bin/env bash
# A longer soak than the suite runs: the soak tests with MW_SOAK_EVENTS random events each
# (default 200000; the suite runs 20000) in the sanitizer build when there is one, then the
# memory soak benchmark of the ordinary build with as many. Both run the host inside their own
# program with a recording link opener: the links random play clicks never start a browser.
#   tools/soak.sh [EVENTS]
set -euo pipefail
cd "$(dirname "$0")/.."
export MW_SOAK_EVENTS="${1:-200000}" SDL_AUDIODRIVER=dummy
build=build
[ -d build-asan ] && build=build-asan
echo "soak: $MW_SOAK_EVENTS events a run in $build" >&2
ctest --test-dir "$build" -R 'SoakTest' --output-on-failure --timeout 36000
build/out/soak_bench
