# Configures small projects made of tuffin_module folders and checks that the build stops on a
# dependency that points the wrong way or at nothing, naming both modules, and accepts one that
# points at a module declared before it.
#   cmake -DTUFFIN_SOURCE=<root> -DWORK=<scratch dir> -P module_order_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")

# One project: `modules` is a list of "<folder>=<deps separated by commas>", in declaration order.
function(configure_project name modules out_result out_output)
  set(root "${WORK}/${name}")
  set(lists "cmake_minimum_required(VERSION 3.25)\nproject(${name} LANGUAGES NONE)\n")
  string(APPEND lists "include(\"${TUFFIN_SOURCE}/cmake/TuffinModule.cmake\")\n")
  foreach(module IN LISTS modules)
    string(REPLACE "=" ";" parts "${module}")
    list(GET parts 0 folder)
    list(LENGTH parts n)
    set(deps "")
    if(n GREATER 1)
      list(GET parts 1 deps)
      string(REPLACE "," " " deps "${deps}")
    endif()
    file(MAKE_DIRECTORY "${root}/${folder}/include")
    file(WRITE "${root}/${folder}/CMakeLists.txt" "tuffin_module(DEPS ${deps})\n")
    string(APPEND lists "add_subdirectory(${folder})\n")
  endforeach()
  file(WRITE "${root}/CMakeLists.txt" "${lists}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${root}" -B "${root}/build"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

function(expect_success name modules)
  configure_project(${name} "${modules}" result output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: the configure should pass:\n${output}")
  endif()
endfunction()

function(expect_failure name modules pattern)
  configure_project(${name} "${modules}" result output)
  if(result EQUAL 0)
    message(FATAL_ERROR "${name}: the configure should stop")
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
  if(NOT flat MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: expected a message matching '${pattern}', got:\n${output}")
  endif()
endfunction()

expect_success(downwards "engine/math;engine/core=engine::math;framework/async=engine::core")
expect_failure(later_in_layer "engine/core=engine::tween;engine/tween"
               "engine_core depends on engine::tween, which does not exist")
expect_failure(missing_target "engine/math;engine/core=engine::math,engine::nothing"
               "engine_core depends on engine::nothing, which does not exist")
expect_failure(itself "engine/core=engine_core" "engine_core may not depend on engine_core")
expect_failure(upwards_layer "framework/async;engine/core=framework::async"
               "engine_core may not depend on framework::async: dependencies point downwards")
message(STATUS "module order checks hold")
