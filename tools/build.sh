#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/, the three store
# builds of the host included (build/out/host, host-amazon, host-nook).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMW_STORE_BUILD=ALL >/dev/null
ninja -C build
