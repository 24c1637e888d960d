#!/usr/bin/env bash
# Builds everything and runs every test (tests that need a display start their own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
# The include graph first: runtime folders in a circle or engine/ reaching into game/ fail here.
python3 tools/check-includes.py
bash tools/build.sh
export SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j "$(nproc)"
