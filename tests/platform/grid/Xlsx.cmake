# Excel workbooks (the XLSX side, and the format and formula translations both sides share) and
# delimited text, and the formulas of both kinds of workbook opened into the grid: real files
# written and read back, outside readers (openpyxl) as oracles.
file(GLOB xlsx_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/excel/Xlsx*Test.cpp ${CMAKE_CURRENT_LIST_DIR}/excel/ExcelFormulasOpenTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/excel/NumberFormatsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/excel/FormulaTextTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/excel/DelimitedTextTest.cpp ${CMAKE_CURRENT_LIST_DIR}/excel/ExcelTestSupport.*)
qorh_test(platform_grid_xlsx_tests
  SOURCES ${xlsx_test_sources}
  DEPS platform_grid)
