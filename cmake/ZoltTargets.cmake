# zolt_library(NAME [DEPS lib...])
# One static library per code folder, built from every .cpp in the folder
# (subfolders included). Headers are included as "folder/name.h" from the root.
function(zolt_library name)
  cmake_parse_arguments(Z "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)  # headers only so far
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  if(Z_DEPS)
    target_link_libraries(${name} ${scope} ${Z_DEPS})
  endif()
endfunction()

# zolt_tests(DEPS lib...)
# Every test_*.cpp in the calling folder becomes its own GoogleTest program,
# linked with the given libraries and registered with CTest.
function(zolt_tests)
  cmake_parse_arguments(Z "" "" "DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(exe ${folder}_${stem})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${Z_DEPS} GTest::gtest GTest::gtest_main)
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    gtest_discover_tests(${exe} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                         PROPERTIES ENVIRONMENT "ZOLT_BUILD_DIR=${CMAKE_BINARY_DIR}"
                         DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# zolt_benchmarks(DEPS lib...)
# Every bench_*.cpp in the calling folder becomes a Google Benchmark program.
function(zolt_benchmarks)
  cmake_parse_arguments(Z "" "" "DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  foreach(src ${benches})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(${stem} ${src})
    target_link_libraries(${stem} PRIVATE ${Z_DEPS} benchmark::benchmark benchmark::benchmark_main)
  endforeach()
endfunction()
