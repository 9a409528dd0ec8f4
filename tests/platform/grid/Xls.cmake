# Excel's binary workbooks and the Office encryptions: the shared fixtures and their decrypted
# twins, damaged and hostile copies (and the reasons both kinds of book give for them), and our
# files read back by python3-xlrd as an outside oracle, books built in the layouts other writers
# use, the formula tokens to and from their text, and every Excel fixture book, of both kinds,
# saved in the grid's own file and opened again.
file(GLOB xls_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/excel/XlsFileTest.cpp ${CMAKE_CURRENT_LIST_DIR}/excel/ExcelTestSupport.*
     ${CMAKE_CURRENT_LIST_DIR}/excel/OfficeCryptoTest.cpp ${CMAKE_CURRENT_LIST_DIR}/excel/DamagedBookReasonsTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/excel/XlsOutsideBooksTest.cpp ${CMAKE_CURRENT_LIST_DIR}/excel/XlsOtherWritersTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/excel/ExcelBooksAsWorkbookFileTest.cpp ${CMAKE_CURRENT_LIST_DIR}/excel/XlsFormulaTest.cpp)
qorh_test(platform_grid_xls_tests
  SOURCES ${xls_test_sources}
  DEPS platform_grid)
