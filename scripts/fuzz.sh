#!/usr/bin/env bash
# Fuzzes one reader: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan in build-fuzz/ (or
# $QORH_FUZZ_BUILD_DIR), then runs TARGET for SECONDS over its seeds. New inputs go to
# build-fuzz/fuzz/work/TARGET (the checked-in seeds are only read); a crash, leak, hang (over one
# second per input, two for grid_file, ten for jet, five for jet_reader, or $QORH_FUZZ_TIMEOUT)
# or UB report stops the run and leaves its input in build-fuzz/fuzz/found/.
# Targets: grid_file xlsx xls text_import side_text biro configuracao titulo_cabecalho formula
#          jet_reader jet
set -euo pipefail
[ $# -ge 2 ] || { sed -n 2,9p "$0"; exit 2; }
target=$1 seconds=$2
shift 2
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="${QORH_FUZZ_BUILD_DIR:-$top/build-fuzz}"
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -G Ninja -DQORH_TESTS=OFF -DQORH_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "${QORH_JOBS:-$(nproc)}" --target "fuzz_$target"
work="$build/fuzz/work/$target" found="$build/fuzz/found/$target"
mkdir -p "$work" "$found"
# libFuzzer reads folders only: seed files named one by one are copied into one.
single="$build/fuzz/seeds/$target"
rm -rf "$single" && mkdir -p "$single"
seeds=("$single")
while read -r s; do
  [ -n "$s" ] || continue
  if [ -d "$s" ]; then seeds+=("$s"); else cp "$s" "$single/"; fi
done < "$build/fuzz/$target.seeds"
dict=$(cat "$build/fuzz/$target.dictpath")
supp="$top/tests/sanitizers"
# Freed memory is not handed back to the system: on this kind of machine the allocator's periodic
# madvise can stall one input for seconds, which the run would take for a hang.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:allocator_may_return_null=1:allocator_release_to_os_interval_ms=-1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
lsan="$build/fuzz/$target.lsan.supp"
cat "$supp/lsan.supp" > "$lsan"
case $target in xls|xlsx) cat "$supp/lsan-ole2.supp" >> "$lsan" ;; esac
export LSAN_OPTIONS="suppressions=$lsan:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
# libmdb prints page dumps and warnings to stdout and stderr on damaged files, millions of lines a
# run: the Jet target's own output is closed, and the sanitizers write their reports to
# found/jet/report.PID instead. A sanitizer error in one of the reader's children leaves its input
# there as crash-* but does not stop the run (the parent sees a damaged file): look in found/jet
# after a run. Each input starts a child per table read; under ASan a valid file takes up to ~0.9 s
# of processor time that way, which a machine whose every core is shared three ways stretches past
# 3 s, so its time per input is 10 s (a child stuck inside libmdb is stopped by its stall limit).
# A damaged record that claims tens of megabytes makes SQLite set that much memory aside and fill
# it; under ASan that alone takes 0.3-0.7 s of a grid file's load (natively no longer than a
# valid file), so the grid file has 2 s.
# jet_reader does the children's reading in process: libmdb's remarks go to a stream in memory
# that writes nothing, each table is copied whole and in one part, and libmdb's long values are
# gathered in buffers of their size (see tests/fuzz/JetReader.cpp). A valid seed takes 10-50 ms
# of processor time under ASan and the slowest inputs of a run under 0.1 s, which a machine whose
# every core is shared three ways can stretch tenfold and more: it keeps 5 s. libmdb's property
# reading is kept off the blocks it loops on; another loop inside libmdb (which the children are
# stopped for) shows here as a timeout.
quiet=() timeout=1
case $target in
  jet|jet_reader)
    quiet=(-close_fd_mask=3) timeout=10
    [ "$target" = jet_reader ] && timeout=5
    export ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$found/report" UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$found/report"
    ;;
  grid_file) timeout=2 ;;
esac
cd "$found"
exec "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="${QORH_FUZZ_TIMEOUT:-$timeout}" "${quiet[@]}" -rss_limit_mb=2560 -malloc_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$found/" ${dict:+-dict="$dict"} "$@" "$work" "${seeds[@]}"
