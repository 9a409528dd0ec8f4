#!/usr/bin/env bash
# Installs what is missing, builds the spreadsheet editor QO-S8 and starts it; arguments go to
# the editor (a workbook file for the main workbook).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
source "$top/scripts/compiler-cache.sh"
build="${QORH_BUILD_DIR:-$top/build-editor}"
cmake -S "$top" -B "$build" -G Ninja -DQORH_TESTS=OFF "${compiler_cache[@]}"
cmake --build "$build" --parallel "$(nproc)" --target QO-S8
exec "$build/editor/QO-S8" "$@"
