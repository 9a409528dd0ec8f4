# The grid window's tests: real widgets offscreen, real key and mouse events; again under C.UTF-8,
# whose separators are not the programs'.
qorh_test(platform_grid_view_tests
  SOURCES GridViewTest.cpp GridViewScreenshotTest.cpp
  DEPS platform_grid ALSO_UNDER_C)
