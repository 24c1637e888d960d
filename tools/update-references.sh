#!/usr/bin/env bash
# Rewrites the reference pictures of the end-to-end suite (tests/endtoend/fixtures/references)
# from the screenshots of a headless run, after an intended change of look. Look at what
# changed (git diff --stat, an image viewer) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
MW_UPDATE_REFERENCES=1 SDL_AUDIODRIVER=dummy ctest --test-dir build -R '^PlayThroughTest\.' --output-on-failure
git status --short tests/endtoend/fixtures/references
