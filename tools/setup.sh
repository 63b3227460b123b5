#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages, as root or through sudo), then configures
# and builds into build/. Used by tools/run.sh and tools/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-image-formats-plugins libgl-dev
  libcurl4-openssl-dev ca-certificates
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-roboto-unhinted
  adb openssl python3 python3-pil
  g++-mingw-w64-x86-64-posix
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q "${missing[@]}"
fi

# The distribution's bridge program goes into build/bin beside the program; its digest becomes
# the built-in one, so the program accepts it as present.
bridge=$(readlink -f "$(command -v adb)")
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFONWICK_BRIDGE_PROGRAM="$bridge"
cmake --build build -j "$(nproc)"
