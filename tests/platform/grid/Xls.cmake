# Excel's binary workbooks and the Office encryptions, checked against the shared fixtures and
# read back by python3-xlrd as an outside oracle.
qorh_test(platform_grid_xls_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OfficeCryptoTest.cpp
  DEPS platform_grid_excel)
