# The grid window's tests: real widgets offscreen, real key and mouse events.
qorh_test(platform_grid_view_tests
  SOURCES GridViewTest.cpp GridViewScreenshotTest.cpp
  DEPS platform_grid)
