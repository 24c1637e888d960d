#!/usr/bin/env bash
# Builds everything and runs every test (tests that need a display start their own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
export SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j "$(nproc)"
