# One static library per folder.
#
#   tuffin_module([DEPS <targets>...] [PRIVATE_DEPS <targets>...] [TEST_DEPS <targets>...])
#
# The target name and its alias come from the folder's path under the source root:
# engine/core/event builds `engine_core_event`, aliased `engine::core::event`.
# Sources are src/*.cpp, public headers live under include/, tests are tests/*_test.cpp
# and build `<target>_tests`. A folder without sources becomes an INTERFACE library.
# With TUFFIN_BUILD_FUZZ (the `clang` preset), every fuzz/*_fuzz.cpp builds a libFuzzer
# executable `<target>_<file stem>` linked with the module and FUZZ_DEPS; the target
# `tuffin_fuzz_targets` (the `fuzz` build preset) builds them all.
#
# Dependencies may only point downwards: through the layers
#   engine < framework < toolkit < shell < minigames/framework < minigames < sections < app
# and, inside a layer, to modules declared before this one (each module's rank is the order in
# which it is declared). A dependency on a module of equal or higher rank, or on a target that
# does not exist when the module is declared, stops the configure with a message naming both.
# Test and fuzz dependencies (TEST_DEPS, FUZZ_DEPS) may point anywhere: tests and fuzz targets
# sit outside the layering.
#
# With TUFFIN_PCH (on by default) every module's sources, tests and fuzz targets compile with a
# precompiled header made once per build tree: the standard library headers the code uses most
# for sources and fuzz targets, and those with GoogleTest and GoogleMock for tests. Our own
# headers stay out of it, so a change to one rebuilds only what includes it. The precompiled
# header only saves parsing: every file still includes what it uses, which a build configured
# with -DTUFFIN_PCH=OFF checks.

option(TUFFIN_PCH "Compile with precompiled headers of the standard library and GoogleTest" ON)

set(TUFFIN_PCH_STANDARD_HEADERS
  <algorithm> <any> <array> <atomic> <chrono> <cmath> <concepts> <coroutine> <cstddef>
  <cstdint> <cstdlib> <cstring> <deque> <exception> <filesystem> <functional> <limits> <map>
  <memory> <mutex> <optional> <span> <stdexcept> <string> <string_view> <thread> <type_traits>
  <typeindex> <unordered_map> <utility> <variant> <vector>)

# Gives `target` the precompiled header of its `kind` (code or tests), made by the first target
# that asks for it.
function(_tuffin_use_pch target kind)
  if(NOT TUFFIN_PCH)
    return()
  endif()
  set(maker tuffin_pch_${kind})
  if(NOT TARGET ${maker})
    set(source "${PROJECT_BINARY_DIR}/tuffin_pch/${kind}.cpp")
    if(NOT EXISTS "${source}")
      file(WRITE "${source}" "// Only the precompiled header of this target is used.\n")
    endif()
    add_library(${maker} OBJECT "${source}")
    set(headers ${TUFFIN_PCH_STANDARD_HEADERS})
    if(kind STREQUAL "tests")
      list(APPEND headers <gmock/gmock.h> <gtest/gtest.h>)
      target_link_libraries(${maker} PRIVATE GTest::gmock GTest::gtest)
    endif()
    target_link_libraries(${maker} PRIVATE tuffin_warnings)
    target_precompile_headers(${maker} PRIVATE ${headers})
    # Without the headers' times in it, a PCH that ccache hands back still matches.
    target_compile_options(${maker} PRIVATE
      $<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${maker})
  # GCC passes over a PCH made without a macro the system headers read (SDL's flags define
  # _REENTRANT) and parses the headers instead; that is no fault of the code.
  set_target_properties(${target} PROPERTIES PCH_WARN_INVALID OFF)
endfunction()

function(_tuffin_layer_rank path out_rank out_layer)
  string(REPLACE "/" ";" parts "${path}")
  list(GET parts 0 top)
  set(rank -1)
  set(layer "${top}")
  if(top STREQUAL "engine")
    set(rank 0)
  elseif(top STREQUAL "framework")
    set(rank 1)
  elseif(top STREQUAL "toolkit")
    set(rank 2)
  elseif(top STREQUAL "shell")
    set(rank 3)
  elseif(top STREQUAL "minigames")
    list(LENGTH parts n)
    if(n GREATER 1)
      list(GET parts 1 second)
    else()
      set(second "")
    endif()
    if(second STREQUAL "framework")
      set(rank 4)
      set(layer "minigames_framework")
    else()
      set(rank 5)
    endif()
  elseif(top STREQUAL "sections")
    set(rank 6)
  elseif(top STREQUAL "app" OR top STREQUAL "bench" OR top STREQUAL "tools")
    set(rank 7)
  endif()
  set(${out_rank} ${rank} PARENT_SCOPE)
  set(${out_layer} ${layer} PARENT_SCOPE)
endfunction()

function(_tuffin_check_deps target layer_rank order)
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${target} depends on ${dep}, which does not exist here: a module may "
                          "only use modules declared before it, and packages found in cmake/Deps.cmake")
    endif()
    get_target_property(real ${dep} ALIASED_TARGET)
    if(NOT real)
      set(real ${dep})
    endif()
    get_target_property(dep_layer ${real} TUFFIN_RANK)
    if(NOT dep_layer AND NOT dep_layer STREQUAL "0")
      continue()  # a package, not one of ours
    endif()
    get_target_property(dep_order ${real} TUFFIN_ORDER)
    if(dep_layer GREATER layer_rank)
      message(FATAL_ERROR "${target} may not depend on ${dep}: dependencies point downwards through the layers only")
    endif()
    if(NOT dep_order LESS order)
      message(FATAL_ERROR "${target} may not depend on ${dep}: it is not declared before ${target}")
    endif()
  endforeach()
endfunction()

# Tests and fuzz targets link as position-dependent executables: each holds a copy of the
# libraries it tests, and without the relocations a position-independent one needs it is a
# quarter smaller and links in half the time. The game itself stays position-independent.
function(_tuffin_link_as_tool target)
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

function(tuffin_module)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS;FUZZ_DEPS" ${ARGN})

  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" target "${rel}")
  string(REPLACE "/" "::" alias "${rel}")
  _tuffin_layer_rank("${rel}" rank layer)
  if(rank LESS 0)
    message(FATAL_ERROR "${rel} is not inside a known layer")
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} tuffin_warnings)
    _tuffin_use_pch(${target} code)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/include")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  add_library(${alias} ALIAS ${target})
  get_property(order GLOBAL PROPERTY TUFFIN_NEXT_ORDER)
  if(NOT order)
    set(order 1)
  endif()
  math(EXPR next_order "${order} + 1")
  set_property(GLOBAL PROPERTY TUFFIN_NEXT_ORDER ${next_order})
  set_target_properties(${target} PROPERTIES TUFFIN_RANK ${rank} TUFFIN_ORDER ${order})
  _tuffin_check_deps(${target} ${rank} ${order} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})

  if(TUFFIN_BUILD_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp")
    if(tests)
      file(GLOB test_support CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*_support.cpp")
      add_executable(${target}_tests ${tests} ${test_support})
      target_include_directories(${target}_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
      target_link_libraries(${target}_tests PRIVATE
        ${target} ${ARG_TEST_DEPS} tuffin_warnings GTest::gmock GTest::gtest_main)
      _tuffin_use_pch(${target}_tests tests)
      _tuffin_link_as_tool(${target}_tests)
      gtest_discover_tests(${target}_tests
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS "${layer}"
        DISCOVERY_TIMEOUT 60)
    endif()
  endif()

  if(TUFFIN_BUILD_FUZZ)
    file(GLOB fuzzers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzz.cpp")
    foreach(fuzzer IN LISTS fuzzers)
      get_filename_component(stem "${fuzzer}" NAME_WE)
      add_executable(${target}_${stem} "${fuzzer}")
      target_link_libraries(${target}_${stem} PRIVATE ${target} ${ARG_FUZZ_DEPS} tuffin_warnings)
      target_link_options(${target}_${stem} PRIVATE -fsanitize=fuzzer)
      _tuffin_use_pch(${target}_${stem} code)
      _tuffin_link_as_tool(${target}_${stem})
      if(NOT TARGET tuffin_fuzz_targets)
        add_custom_target(tuffin_fuzz_targets)
      endif()
      add_dependencies(tuffin_fuzz_targets ${target}_${stem})
    endforeach()
  endif()
endfunction()
