#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (offscreen, one process per test).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600
