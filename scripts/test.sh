#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Extra arguments go to ctest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
source "$top/scripts/compiler-cache.sh"
build="${QORH_BUILD_DIR:-$top/build}"
cmake -S "$top" -B "$build" -G Ninja -DQORH_TESTS=ON "${compiler_cache[@]}"
cmake --build "$build" --parallel "$(nproc)"
"$top/scripts/run-suite.sh" "$build" "$(nproc)" "$@"
