#!/usr/bin/env bash
# Installs what is missing and builds both programs (tests and benchmarks left out).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="${QORH_BUILD_DIR:-$top/build}"
cmake -S "$top" -B "$build" -G Ninja
cmake --build "$build" --parallel "$(nproc)"
