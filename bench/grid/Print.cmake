# Pagination and PDF rendering of a 100,000-row sheet against plain QPainter/QPdfWriter drawing
# of the same texts at the same places (the floor of the work).
qorh_bench(grid_print_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintBench.cpp DEPS platform_grid)
