# vornix_test(NAME SOURCES a_test.cpp ... LIBS lib ...)
# One GoogleTest executable per call, its cases registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

function(vornix_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 60 PROPERTIES ${T_PROPERTIES})
endfunction()

# vornix_benchmark(NAME SOURCES ... LIBS ...): a Google Benchmark program, never a test.
function(vornix_benchmark name)
  if(NOT VORNIX_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# vornix_window_test(NAME SOURCES ... LIBS ...): a window test program. testmain.cpp makes the
# QApplication before the first test, and every case runs on Qt's offscreen platform.
function(vornix_window_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/foundation/win/testmain.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} vornix_testkit vornix_win GTest::gtest
                                        Qt6::Test)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
