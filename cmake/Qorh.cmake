# Helpers shared by every folder's CMakeLists.

# Precompiled headers: nearly every file parses the same Qt and standard headers, and the tests
# GoogleTest and Qt Test on top; parsing them once a target is most of a cold build's time. Loading
# a set still takes seconds a file (a test's set is over 200 MB), so a header few files include
# stays out (GoogleMock: TestMain.cpp alone).
option(QORH_PCH "Precompile the Qt, standard and test headers of every target" ON)
set(QORH_PCH_CORE
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QString>
  <QStringList> <QVariant>
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional> <string>
  <utility> <vector>)
set(QORH_PCH_WIDGETS
  <QApplication> <QColor> <QDialog> <QFont> <QKeyEvent> <QLabel> <QLineEdit> <QPainter> <QPixmap>
  <QWidget>)
set(QORH_PCH_TESTS <QTest> <gtest/gtest.h>)

# Whether TARGET reaches Qt6::Widgets through its link libraries.
function(qorh_links_widgets target out)
  set(seen)
  set(todo ${target})
  set(found FALSE)
  while(todo)
    list(POP_FRONT todo t)
    if(t STREQUAL "Qt6::Widgets")
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND todo ${deps})
    endif()
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${t} LINK_LIBRARIES)
      if(deps)
        list(APPEND todo ${deps})
      endif()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# qorh_precompile(TARGET [TESTS]): TARGET reuses the precompiled headers of its kind (Qt Core,
# Qt Widgets, tests). One set per kind, made by a small target of its own: a set made per target
# costs more than the parsing it saves. GCC takes a set only where the -D flags are the ones it
# was made with, so every target of a kind links the same Qt modules (each module adds its
# QT_*_LIB). A file whose flags still differ compiles all the same, parsing the headers itself
# (-Winvalid-pch says so).
function(qorh_precompile target)
  if(NOT QORH_PCH)
    return()
  endif()
  qorh_links_widgets(${target} widgets)
  if("TESTS" IN_LIST ARGN)
    set(kind tests)
    set(headers ${QORH_PCH_CORE} ${QORH_PCH_WIDGETS} ${QORH_PCH_TESTS})
    set(links qorh_test_main)
  elseif(widgets)
    set(kind widgets)
    set(headers ${QORH_PCH_CORE} ${QORH_PCH_WIDGETS})
    set(links Qt6::Widgets Qt6::PrintSupport Qt6::Multimedia)
  else()
    set(kind core)
    set(headers ${QORH_PCH_CORE})
    set(links Qt6::Core)
  endif()
  set(owner qorh_pch_${kind})
  if(NOT TARGET ${owner})
    set(empty ${CMAKE_BINARY_DIR}/qorh_pch/${kind}.cpp)
    file(WRITE ${empty} "")
    add_library(${owner} STATIC ${empty})
    target_link_libraries(${owner} PRIVATE ${links})
    if(kind STREQUAL "tests")
      target_compile_options(${owner} PRIVATE ${QORH_TEST_OPTIONS})
    endif()
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  target_link_libraries(${target} PRIVATE ${links})
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# The tests' own code keeps line tables only, optimised at -O1: GoogleTest's and Qt Test's
# templates make full debug information half of a test file's compile time and -O2 a fifth of
# the rest, and a failing test's report and backtrace need no more than file and line; the code
# under test keeps the build's own options. The tests' precompiled headers are made the same
# way, as GCC takes them only under the options they were made with.
set(QORH_TEST_OPTIONS "$<$<CONFIG:RelWithDebInfo>:-g1;-O1>")

# The moc output of a test program's classes goes into their own files, which leaves AUTOMOC's
# mocs_compilation.cpp empty: without the precompiled headers it compiles in a tenth of a second
# instead of the seconds that loading them takes.
function(qorh_empty_mocs target)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# qorh_batches(TARGET): TARGET's own .cpp files compile in batches of eight (QORH_UNITY), each
# batch a file of the build that includes its files by paths relative to itself. CMake's own
# unity build names them by absolute paths, so a clone in another folder writes other batches and
# the compiler cache finds none of them. The files stay in the target, not compiled, for AUTOMOC
# to scan; files the build generates are compiled apart.
function(qorh_batches target)
  if(NOT QORH_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batched)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
    if(source MATCHES "\\.cpp$" AND NOT generated)
      list(APPEND batched ${path})
    endif()
  endforeach()
  list(LENGTH batched n)
  if(n EQUAL 0)
    return()
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(batches)
  math(EXPR last "${n} - 1")
  foreach(first RANGE 0 ${last} 8)
    list(SUBLIST batched ${first} 8 files)
    set(text)
    foreach(path IN LISTS files)
      file(RELATIVE_PATH relative ${folder} ${path})
      string(APPEND text "#include \"${relative}\"\n")
    endforeach()
    math(EXPR b "${first} / 8")
    # Written only when it changes: a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${folder}/batch_${b}.cpp CONTENT "${text}" @ONLY)
    list(APPEND batches ${folder}/batch_${b}.cpp)
  endforeach()
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batches})
endfunction()

# qorh_library(NAME SOURCES ... [DEPS ...]): one library target for one folder; the folder's
# parent is on the include path, so code includes "base/Text.h", "db/Database.h" and so on.
function(qorh_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${name} PUBLIC ${parent})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  qorh_precompile(${name})
  qorh_batches(${name})
endfunction()

# qorh_test(NAME SOURCES ... [DEPS ...] [ALSO_UNDER_C] [LONG]): a GoogleTest program run by CTest.
# Its main() makes a QApplication on the offscreen platform, so widgets run without a display,
# under the Brazilian system locale. ALSO_UNDER_C runs its tests once more under C.UTF-8, each named
# with "@C.UTF-8" after it: for the windows, which show and read numbers by the programs' rules
# whatever the system's. LONG marks a program whose tests take minutes under the sanitizers: CTest
# starts them first, so that on a fresh clone (which has no timings of its own yet) the suite does
# not end waiting on one of them alone while the other cores idle.
function(qorh_test name)
  cmake_parse_arguments(ARG "ALSO_UNDER_C;LONG" "" "SOURCES;DEPS" ${ARGN})
  set(cost 0)
  if(ARG_LONG)
    set(cost 1000)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qorh_test_main ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${QORH_TEST_OPTIONS})
  qorh_precompile(${name} TESTS)
  qorh_empty_mocs(${name})
  qorh_batches(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # one value each: a list here would be split into separate properties on the way to CTest
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "QORH_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}"
               TIMEOUT 600
               COST ${cost})
  if(ARG_ALSO_UNDER_C)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_SUFFIX "@C.UTF-8"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 ENVIRONMENT_MODIFICATION "QORH_TEST_LOCALE=set:C.UTF-8"
                 TIMEOUT 600)
  endif()
endfunction()

# qorh_bench(NAME SOURCES ... [DEPS ...]): a Google Benchmark program (not run by CTest).
function(qorh_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
endfunction()
