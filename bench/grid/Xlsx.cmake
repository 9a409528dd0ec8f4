# XLSX open against LibreOffice's headless conversion of the same book, and XLSX save against
# libxlsxwriter writing the same cells directly.
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
qorh_bench(grid_xlsx_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/XlsxBench.cpp DEPS platform_grid PkgConfig::XLSXWRITER)
target_compile_definitions(grid_xlsx_bench PRIVATE QORH_BENCH_DIR="${CMAKE_CURRENT_LIST_DIR}")
