#!/usr/bin/env bash
# The full disk-fault sweeps: every write, pwrite, sync, rename and close of the files a program
# keeps failing in turn (a full disk that stays full, a single I/O error), for step 4 on the
# demonstration, the grid's savers, the usage configuration, a database session and the file
# services. CI runs a sample of the same points; this runs all of them (minutes, not seconds)
# and prints each sweep's tally. Builds in build/ (or QORH_BUILD_DIR) first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/lib/testes-filtrados.sh"
build="${QORH_BUILD_DIR:-$top/build}"
cmake -S "$top" -B "$build" -G Ninja -DQORH_TESTS=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target \
  converter_disk_fault_tests platform_grid_save_fault_tests editor_workspace_tests platform_db_tests platform_base_tests
export QORH_VARREDURA_COMPLETA=1 QT_QPA_PLATFORM=offscreen
status=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() {
  local program=$1 filter=$2 start=$SECONDS rc=0
  echo "== $program ($filter)"
  if ! exige_testes "$build/$program" "$filter"; then
    status=1
    return
  fi
  "$build/$program" --gtest_filter="$filter" >"$log" 2>&1 || rc=$?
  grep -E '^(varredura:|\[  (PASSED|FAILED) |.*Failure$)' "$log" || true
  [ "$rc" -eq 0 ] || { status=1; grep -A12 'Failure$' "$log" | head -60; }
  echo "   $((SECONDS - start)) s"
}
run tests/converter/converter_disk_fault_tests 'FalhasDisco.AtEveryFaultPoint*'
run tests/platform/grid/platform_grid_save_fault_tests 'SaveFault.*'
run tests/editor/workspace/editor_workspace_tests 'ConfiguracaoFalhas.*'
run tests/platform/db/platform_db_tests 'Writes/SessionFault.*'
run tests/platform/base/platform_base_tests 'FileReplacement.*'
exit $status
