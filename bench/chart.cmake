# The chart: filling four series and drawing, against plain vectors.
add_executable(bench_chart chart_bench.cpp)
target_link_libraries(bench_chart PRIVATE chart benchmark::benchmark)
