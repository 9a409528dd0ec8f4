# Printing, pagination and the preview control: PDFs checked with poppler's pdftotext/pdfinfo;
# again under C.UTF-8, whose separators are not the programs'.
qorh_test(platform_grid_print_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintLayoutTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PrintPdfTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PreviewWidgetTest.cpp
  DEPS platform_grid ALSO_UNDER_C)
