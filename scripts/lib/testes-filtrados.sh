# Sourced by the scripts that run a test program on a filter of its tests. A filter that selects
# no test (a suite renamed, a parameterised suite's prefix left out) runs nothing and passes:
#   exige_testes PROGRAMA FILTRO
# fails, saying so, unless FILTRO selects at least one test of PROGRAMA.
exige_testes() {
  local programa=$1 filtro=$2 lista
  if ! lista=$("$programa" --gtest_list_tests --gtest_filter="$filtro" 2>/dev/null); then
    echo "$programa não listou seus testes" >&2
    return 1
  fi
  # The listing names each suite at the line's start and each of its tests indented under it.
  if ! grep -q '^  ' <<<"$lista"; then
    echo "o filtro '$filtro' não seleciona nenhum teste de $programa" >&2
    return 1
  fi
}
