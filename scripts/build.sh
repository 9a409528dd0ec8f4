#!/usr/bin/env bash
# Installs what is missing and builds both programs (tests and benchmarks left out).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
source "$top/scripts/compiler-cache.sh"
build="${QORH_BUILD_DIR:-$top/build}"
cmake -S "$top" -B "$build" -G Ninja "${compiler_cache[@]}"
cmake --build "$build" --parallel "$(nproc)"
