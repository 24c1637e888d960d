#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything, the three store builds of the
# host included (out/host, host-amazon, host-nook):
#   bash tools/build.sh            into build/ (gcc)
#   bash tools/build.sh sanitize   into build-asan/: clang with AddressSanitizer, LeakSanitizer
#                                  and UndefinedBehaviorSanitizer, and the fuzz targets
# JOBS sets how many compilations run at once (ninja's default when unset).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
case "${1:-}" in
  "") dir=build; options=() ;;
  sanitize) dir=build-asan; options=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMW_SANITIZE=ON -DMW_FUZZ=ON) ;;
  *) echo "build: unknown build \"$1\" (none or sanitize)" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMW_STORE_BUILD=ALL "${options[@]}" >/dev/null
ninja -C "$dir" ${JOBS:+-j "$JOBS"}
