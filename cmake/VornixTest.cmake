# vornix_test(NAME SOURCES a_test.cpp ... LIBS lib ...)
# One GoogleTest executable per call, its cases registered with CTest.
# With VORNIX_TESTS off GoogleTest is not looked for: each test program is only declared, left
# out of every build and of CTest, so that the settings its folder adds to it still apply.
if(VORNIX_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

function(vornix_test_declare_only name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
endfunction()

function(vornix_test name)
  if(NOT VORNIX_TESTS)
    vornix_test_declare_only(${name} ${ARGN})
    return()
  endif()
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
  if(NOT VORNIX_TESTS)
    vornix_test_declare_only(${name} ${ARGN})
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/foundation/win/testmain.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} vornix_testkit vornix_win GTest::gtest
                                        Qt6::Test)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
