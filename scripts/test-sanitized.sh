#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own
# and runs every test there: any memory error, undefined behaviour or leak fails its test.
# Extra arguments go to ctest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
source "$top/scripts/compiler-cache.sh"
build="${QORH_SANITIZE_BUILD_DIR:-$top/build-sanitize}"
jobs="${QORH_JOBS:-$(nproc)}"
# -O1 with line tables only: reports still name file and line, and the build takes half the
# time of -O2 -g, which is what lets CI's two cores run the suite twice.
cmake -S "$top" -B "$build" -G Ninja -DQORH_TESTS=ON -DQORH_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" "${compiler_cache[@]}"
cmake --build "$build" --parallel "$jobs"
supp="$top/tests/sanitizers"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
"$top/scripts/run-suite.sh" "$build" "$jobs" "$@"
