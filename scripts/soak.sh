#!/usr/bin/env bash
# Runs the editor's random user (the soak test) under AddressSanitizer and UBSan, longer than
# the suite does, and prints what it found.
#
#   scripts/soak.sh [--acoes N | --minutos M] [--semente S] [--paralelos P] [--xvfb]
#
# Each of the P lanes runs seeds S, S+P, S+2P ... one after the other: with --acoes every lane
# runs one seed of N actions; with --minutos a lane keeps taking the next seed (after a fault,
# or when a seed ended its actions) until its M minutes are over. The lanes run on Qt's offscreen
# platform; with --xvfb the first one runs on a real X server instead (Xvfb, 1280 x 1024, with the
# openbox window manager), as on a desktop. Every run's log, with each action before it ran, is
# in build-sanitize/soak/semente-S.log; a seed replays with
#   QORH_SOAK_SEMENTE=S QORH_SOAK_ACOES=N build-sanitize/tests/editor/soak/editor_soak_tests
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/lib/testes-filtrados.sh"
acoes=""
minutos=""
semente=1
paralelos=1
xvfb=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --acoes) acoes="$2"; shift 2 ;;
    --minutos) minutos="$2"; shift 2 ;;
    --semente) semente="$2"; shift 2 ;;
    --paralelos) paralelos="$2"; shift 2 ;;
    --xvfb) xvfb=1; shift ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done
if [[ -z "$acoes" && -z "$minutos" ]]; then acoes=5000; fi

"$top/scripts/install-deps.sh"
source "$top/scripts/compiler-cache.sh"
build="${QORH_SANITIZE_BUILD_DIR:-$top/build-sanitize}"
jobs="${QORH_JOBS:-$(nproc)}"
# The same build as scripts/test-sanitized.sh, so either one's objects serve the other.
cmake -S "$top" -B "$build" -G Ninja -DQORH_TESTS=ON -DQORH_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" "${compiler_cache[@]}" >/dev/null
cmake --build "$build" --target editor_soak_tests --parallel "$jobs"
programa="$build/tests/editor/soak/editor_soak_tests"

supp="$top/tests/sanitizers"
# handle_abort: the watchdog stops a hung run with SIGABRT, and the report shows the main
# thread where it hung.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=0:handle_abort=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
export QORH_SOURCE_DIR="$top"
logs="$build/soak"
mkdir -p "$logs"
rm -f "$logs"/resultado-*.txt

filtro='Soak.*'
exige_testes "$programa" "$filtro"

# Runs a command on an X server of its own (Xvfb) whose windows openbox manages, once openbox
# has taken the screen.
naTelaX() {
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    pronto=$(mktemp -u)
    openbox --startup "touch $pronto" >/dev/null 2>&1 &
    gerenciador=$!
    for _ in $(seq 100); do [[ -e $pronto ]] && break; sleep 0.1; done
    rc=0
    "$@" || rc=$?
    kill "$gerenciador"
    rm -f "$pronto"
    exit "$rc"' naTelaX "$@"
}

# One seed: its log and one line "seed actions seconds outcome" in the lane's results. A lane on
# the X server names its program through naTelaX.
roda() {
  local s="$1" resultado="$2" minutosSemente="$3"
  shift 3
  local log="$logs/semente-$s.log" inicio fim rc=0 quantas
  inicio=$(date +%s)
  if [[ -n "$minutosSemente" ]]; then
    quantas=(QORH_SOAK_MINUTOS="$minutosSemente")
  else
    quantas=(QORH_SOAK_ACOES="$acoes")
  fi
  "$@" env QORH_SOAK_SEMENTE="$s" "${quantas[@]}" "$programa" --gtest_filter="$filtro" >"$log" 2>&1 || rc=$?
  fim=$(date +%s)
  local feitas desfecho
  feitas=$(grep -o '^soak #[0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo 0)
  if grep -q 'soak: PENDURADO' "$log"; then
    desfecho=pendurado
  elif grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$log"; then
    desfecho=relatorio
  elif [[ $rc -ne 0 ]]; then
    desfecho="queda($rc)"
  else
    desfecho=ok
  fi
  echo "$s ${feitas:-0} $((fim - inicio)) $desfecho" >>"$resultado"
  echo "semente $s: ${feitas:-0} ações em $((fim - inicio)) s: $desfecho ($log)"
}

faixa() {
  local n="$1" s=$((semente + $1)) resultado="$logs/resultado-$1.txt" tela=()
  : >"$resultado"
  if [[ -n "$xvfb" && "$n" -eq 0 ]]; then tela=(naTelaX env QT_QPA_PLATFORM=xcb); fi
  if [[ -z "$minutos" ]]; then
    roda "$s" "$resultado" "" "${tela[@]}"
    return
  fi
  local ate=$(( $(date +%s) + ${minutos%.*} * 60 ))
  while (( $(date +%s) < ate - 5 )); do
    local resta
    resta=$(awk -v s=$((ate - $(date +%s))) 'BEGIN { printf "%.2f", s / 60 }')
    roda "$s" "$resultado" "$resta" "${tela[@]}"
    s=$((s + paralelos))
  done
}

for ((i = 0; i < paralelos; i++)); do
  faixa "$i" &
done
wait

cat "$logs"/resultado-*.txt | awk '
  { runs++; acoes += $2; segundos += $3
    if ($4 == "pendurado") hangs++; else if ($4 == "relatorio") reports++; else if ($4 != "ok") crashes++ }
  END {
    printf "soak: %d execuções, %d ações, %.1f minutos de ações\n", runs, acoes, segundos / 60
    printf "soak: quedas %d, relatórios dos sanitizers %d, travamentos %d\n", crashes, reports, hangs
  }'
! grep -qv ' ok$' "$logs"/resultado-*.txt
