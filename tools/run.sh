#!/usr/bin/env bash
# Builds and starts the host with the sample game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display (DISPLAY is not set); start an X server or run the tests instead" >&2
  exit 1
fi
exec build/out/host "$@"
