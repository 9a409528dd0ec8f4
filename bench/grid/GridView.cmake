# Paint time of one screenful of the grid window at row 1 and at row 1,000,000.
qorh_bench(grid_view_paint_bench SOURCES GridViewPaintBench.cpp DEPS platform_grid Qt6::Widgets)
