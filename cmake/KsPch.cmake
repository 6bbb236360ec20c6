# Precompiled headers: parsing the standard library, Qt Widgets and GoogleTest headers is most of
# what a compile costs here, so each is parsed once per build instead of once per source file.
#
# A precompiled header is only valid with the flags it was made with (position-independent code
# for libraries, position-independent executables, the same sanitizers), and a header set must
# not make headers visible that a target does not link (model code sees no Qt). So there are a
# few shared sets, each made once by a small host target, and every target reuses the one that
# matches what it links: the standard library; plus Qt Widgets; plus GoogleTest; or all three.
# GCC only: clang refuses a precompiled header whose command line macros differ at all.

option(KS_PCH "Use precompiled headers (GCC)" ON)
if(KS_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(KS_PCH_ACTIVE ON)
else()
  set(KS_PCH_ACTIVE OFF)
endif()

set(_ks_pch_std
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <cstdio>
  <cstdlib> <cstring> <deque> <filesystem> <fstream> <functional> <iterator> <limits> <map>
  <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view>
  <system_error> <thread> <utility> <vector>)
set(_ks_pch_qt
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFileDialog> <QHBoxLayout>
  <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QMessageBox>
  <QPointer> <QProgressBar> <QPushButton> <QScrollArea> <QStackedWidget> <QStyle>
  <QTabWidget> <QTimer> <QToolBar> <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>)
# QtTest stays out: its headers test QT_TESTCASE_BUILDDIR, which differs per test folder.
set(_ks_pch_test <gtest/gtest.h>)

# The host of set `kind` for position-independent code (pic) or executables (pie).
function(_ks_pch_host out kind pie)
  set(host ks_pch_${kind}_${pie})
  if(NOT TARGET ${host})
    set(src ${CMAKE_BINARY_DIR}/ks_pch/host.cpp)
    if(NOT EXISTS ${src})
      file(WRITE ${src} "int main() { return 0; }\n")
    endif()
    if(pie STREQUAL "pie")
      add_executable(${host} EXCLUDE_FROM_ALL ${src})
    else()
      add_library(${host} OBJECT EXCLUDE_FROM_ALL ${src})
    endif()
    set(headers ${_ks_pch_std})
    if(kind MATCHES "qt")
      list(APPEND headers ${_ks_pch_qt})
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
    elseif(kind MATCHES "core")
      # Qt Core brings no headers into the set, only its compile flags (-fPIC).
      target_link_libraries(${host} PRIVATE Qt6::Core)
    endif()
    if(kind MATCHES "test")
      list(APPEND headers ${_ks_pch_test})
      target_link_libraries(${host} PRIVATE GTest::gtest)
    endif()
    set(header ${CMAKE_BINARY_DIR}/ks_pch/${kind}.h)
    list(TRANSFORM headers PREPEND "#include ")
    list(JOIN headers "\n" text)
    file(CONFIGURE OUTPUT ${header} CONTENT "${text}\n")
    target_precompile_headers(${host} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

# Every target whose usage requirements (include folders, definitions, options) reach `target`:
# what it links, and their interfaces; link-only dependencies give none.
function(_ks_link_closure target out)
  set(seen "")
  get_target_property(todo ${target} LINK_LIBRARIES)
  if(NOT todo)
    set(todo "")
  endif()
  while(todo)
    list(POP_FRONT todo t)
    if(t MATCHES "^\\$<" OR NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
      continue()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND todo ${iface})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_ks_pch_assign target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
     OR target MATCHES "^ks_pch_")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(has_cxx OFF)
  foreach(s ${sources})
    if(s MATCHES "\\.(cpp|cc|cxx)$")
      set(has_cxx ON)
    endif()
  endforeach()
  if(NOT has_cxx)
    return()
  endif()
  _ks_link_closure(${target} closure)
  set(kind "std")
  if("Qt6::Widgets" IN_LIST closure)
    set(kind "qt")
  endif()
  if("GTest::gtest" IN_LIST closure OR "GTest::GTest" IN_LIST closure)
    string(APPEND kind "test")
  endif()
  if(kind MATCHES "^std" AND "Qt6::Core" IN_LIST closure)
    string(APPEND kind "core")
  endif()
  set(pie "pic")
  if(type STREQUAL "EXECUTABLE")
    set(pie "pie")
  endif()
  _ks_pch_host(host ${kind} ${pie})
  target_precompile_headers(${target} REUSE_FROM ${host})
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 drops the diagnostic pragmas of a precompiled header, so the standard library's own
    # silencing of its false -Warray-bounds and -Wstringop-* reports (in char_traits.h) is lost in
    # optimised builds. The sanitizer build still catches real out-of-bounds accesses at run time.
    target_compile_options(${target} PRIVATE
      "$<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread>")
  endif()
  # Most targets have nothing for moc: loading the header set for their empty moc file would
  # cost more than the few real ones gain.
  get_target_property(bindir ${target} BINARY_DIR)
  set_source_files_properties(${bindir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(_ks_pch_assign_dir dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    _ks_pch_assign(${t})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    _ks_pch_assign_dir(${d})
  endforeach()
endfunction()

# Called once, after every target is declared.
function(ks_use_precompiled_headers)
  if(NOT KS_PCH_ACTIVE)
    return()
  endif()
  _ks_pch_assign_dir(${CMAKE_SOURCE_DIR})
endfunction()
