# Helpers shared by every folder's CMakeLists.

# qorh_library(NAME SOURCES ... [DEPS ...]): one library target for one folder; the folder's
# parent is on the include path, so code includes "base/Text.h", "db/Database.h" and so on.
function(qorh_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${name} PUBLIC ${parent})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qorh_test(NAME SOURCES ... [DEPS ...]): a GoogleTest program run by CTest. Its main() makes a
# QApplication on the offscreen platform, so widgets run without a display.
function(qorh_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qorh_test_main ${ARG_DEPS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # one value each: a list here would be split into separate properties on the way to CTest
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "QORH_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}"
               TIMEOUT 600)
endfunction()

# qorh_bench(NAME SOURCES ... [DEPS ...]): a Google Benchmark program (not run by CTest).
function(qorh_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
endfunction()
