#!/usr/bin/env bash
# Installs what is missing, builds the converter, writes a demonstration payroll and
# human-resources installation and starts the converter on it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
source "$top/scripts/compiler-cache.sh"
build="${QORH_BUILD_DIR:-$top/build-converter}"
cmake -S "$top" -B "$build" -G Ninja -DQORH_TESTS=OFF "${compiler_cache[@]}"
cmake --build "$build" --parallel "$(nproc)" --target Qo-RH-Dadiduvuz Qo-RH-Dadiduvuz-Demo
demo="$build/demo"
"$build/converter/Qo-RH-Dadiduvuz-Demo" "$demo"
exec "$build/converter/Qo-RH-Dadiduvuz"
