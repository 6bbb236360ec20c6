# Build helpers shared by every folder.

macro(ks_apply_warnings_and_sanitizers)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  # GCC marks a library that defines C++ inline variables (any <map>, <ranges>, ...) as one
  # that dlclose never unloads; plug-ins, interface and protocol libraries must really unload.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  # GCC 12 reports false -Wrestrict warnings for "literal" + std::string in optimised builds.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  if(KS_WERROR)
    add_compile_options(-Werror)
  endif()
  if(KS_SANITIZE)
    string(REPLACE ";" "," _ks_san "${KS_SANITIZE}")
    add_compile_options(-fsanitize=${_ks_san} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=${_ks_san})
  endif()
  if(KS_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endmacro()

# Model code shared by several deliverables: a static, position-independent library.
function(ks_static_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Every deliverable carries its file version (platform/Version.h).
function(ks_mark_version name)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/KsModuleVersion.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src/platform ${PROJECT_BINARY_DIR}/src/platform/generated)
endfunction()

# A library that is loaded at run time (plug-in, protocol or interface library):
# no "lib" prefix, placed in its sub-folder of the installation.
# The libraries of the installation's root are found relative to the module's own folder, so
# a copied or installed tree never loads the build tree's.
function(ks_module name subdir)
  add_library(${name} MODULE ${ARGN})
  ks_mark_version(${name})
  file(RELATIVE_PATH _root ${KS_DIST_DIR}/${subdir} ${KS_DIST_DIR})
  if(_root STREQUAL "")
    set(_root ".")
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${KS_DIST_DIR}/${subdir}
    BUILD_RPATH "$ORIGIN;$ORIGIN/${_root}")
  target_compile_definitions(${name} PRIVATE KS_MODULE_NAME="${name}")
endfunction()

# A library that others link at load time (PortHub, DriveSetup).
function(ks_shared_library name)
  add_library(${name} SHARED ${ARGN})
  ks_mark_version(${name})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${KS_DIST_DIR}
    BUILD_RPATH "$ORIGIN")
  target_compile_definitions(${name} PRIVATE KS_MODULE_NAME="${name}")
endfunction()

# A GoogleTest executable; each test case becomes a CTest test. Its main (tests/support)
# gives every test process a home of its own below the build tree.
# Usage: ks_test(name [TSAN] SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2])
# TSAN: the test also runs in the ThreadSanitizer build (threaded code).
# The program is also a CTest test of its own, "<name>_whole" with the label "whole": all its
# tests in one process, as a developer runs it, so that what one test leaves behind for the next
# shows. The test-case run leaves those out (ctest -LE whole), the whole-program run takes only
# them (ctest -L whole).
function(ks_test name)
  cmake_parse_arguments(T "TSAN" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(KS_TSAN_ONLY AND NOT T_TSAN)
    # Declared but never built or run here, so that a folder may still set the test's options.
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} ks_test_main)
    return()
  endif()
  if(T_TSAN)
    list(APPEND T_LABELS tsan)
  endif()
  add_executable(${name} ${T_SOURCES})
  add_dependencies(ks_tsan_tests ${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ks_test_main)
  if(NOT "thread" IN_LIST KS_SANITIZE)
    # Every test case is a process of its own. Linked position-dependent, a test program starts
    # without first relocating its tens of megabytes of sanitizer data (ThreadSanitizer wants PIE).
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH "${KS_DIST_DIR}")
  target_compile_definitions(${name} PRIVATE
    KS_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    KS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KS_DIST_DIR="${KS_DIST_DIR}")
  set(_props TIMEOUT 120)
  if(T_LABELS)
    list(APPEND _props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${_props})
  add_test(NAME ${name}_whole COMMAND ${name})
  set_tests_properties(${name}_whole PROPERTIES LABELS whole TIMEOUT 900)
endfunction()

# A Google Benchmark executable.
function(ks_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_compile_definitions(${name} PRIVATE KS_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# A libFuzzer target; CI runs it over its seed corpus for a fixed number of inputs.
# Usage: ks_fuzz(name SOURCES f.cpp LIBS lib CORPUS dir [dir...] [RUNS n])
function(ks_fuzz name)
  cmake_parse_arguments(F "" "RUNS" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_executable(${name} ${F_SOURCES})
  add_dependencies(ks_fuzz_all ${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  # libFuzzer writes new inputs into the first corpus folder: keep that one in the build tree.
  set(_work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${_work})
  add_test(NAME fuzz_${name}
    COMMAND ${name} -runs=${F_RUNS} -max_total_time=300 -seed=1 ${_work} ${F_CORPUS})
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 400)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order.
macro(ks_add_subdirectories)
  file(GLOB _ks_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _ks_children)
  foreach(_ks_child ${_ks_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_ks_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_ks_child}/CMakeLists.txt)
      add_subdirectory(${_ks_child})
    endif()
  endforeach()
endmacro()
