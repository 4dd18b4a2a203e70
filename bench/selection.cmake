# A selection in the main window, from the handler to the chart's first
# picture, against the same passes into plain vectors.
add_executable(bench_selection selection_bench.cpp)
target_link_libraries(bench_selection PRIVATE app benchmark::benchmark)
