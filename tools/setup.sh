#!/usr/bin/env bash
# Installs the Debian packages this project builds and runs with, only when some are missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  clang libclang-rt-14-dev llvm clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libsdl2-dev libsdl2-mixer-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev libfreetype-dev
  libpugixml-dev libcurl4-openssl-dev libsodium-dev nlohmann-json3-dev libcpp-httplib-dev libsndfile1-dev libzstd-dev
  ca-certificates openssl
  xvfb xauth xdotool imagemagick xdg-utils
  fonts-dejavu-core fonts-liberation2
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
