# Writes small trees of tuffin_module folders and checks that the include circle check finds the
# rings in them, naming every file that closes one, and passes a tree whose includes run one way.
#   cmake -DTUFFIN_SOURCE=<root> -DWORK=<scratch dir> -P include_circles_test.cmake
cmake_minimum_required(VERSION 3.25)

include("${TUFFIN_SOURCE}/cmake/IncludeCircles.cmake")
file(REMOVE_RECURSE "${WORK}")

# One tree: `files` is a list of "<path>=<quoted includes separated by commas>". Every folder
# named in a "<folder>/CMakeLists.txt" entry is a module.
function(make_tree name files)
  set(root "${WORK}/${name}")
  foreach(entry IN LISTS files)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 path)
    list(LENGTH parts n)
    set(text "")
    if(path MATCHES "CMakeLists.txt$")
      set(text "tuffin_module()\n")
    elseif(n GREATER 1)
      list(GET parts 1 includes)
      string(REPLACE "," ";" includes "${includes}")
      foreach(include IN LISTS includes)
        string(APPEND text "#include \"${include}\"\n")
      endforeach()
    endif()
    file(WRITE "${root}/${path}" "${text}")
  endforeach()
  # A top-level folder is a layer when it has a CMakeLists.txt.
  file(GLOB tops LIST_DIRECTORIES true "${root}/*")
  foreach(top IN LISTS tops)
    if(IS_DIRECTORY "${top}" AND NOT EXISTS "${top}/CMakeLists.txt")
      file(WRITE "${top}/CMakeLists.txt" "")
    endif()
  endforeach()
endfunction()

function(expect_none name files)
  make_tree(${name} "${files}")
  tuffin_find_include_circles("${WORK}/${name}" found)
  if(found)
    list(JOIN found "\n" text)
    message(FATAL_ERROR "${name}: no circle should be found, got:\n${text}")
  endif()
endfunction()

# Every pattern must match one circle found, and there must be as many circles as patterns.
function(expect_circles name files)
  make_tree(${name} "${files}")
  tuffin_find_include_circles("${WORK}/${name}" found)
  list(JOIN found "\n" text)
  list(LENGTH found count)
  list(LENGTH ARGN expected)
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "${name}: expected ${expected} circles, got ${count}:\n${text}")
  endif()
  foreach(pattern IN LISTS ARGN)
    set(matched FALSE)
    foreach(circle IN LISTS found)
      string(REGEX REPLACE "[ \t\r\n]+" " " flat "${circle}")
      if(flat MATCHES "${pattern}")
        set(matched TRUE)
      endif()
    endforeach()
    if(NOT matched)
      message(FATAL_ERROR "${name}: expected a circle matching '${pattern}', got:\n${text}")
    endif()
  endforeach()
endfunction()

set(core "engine/core/CMakeLists.txt")
set(math "engine/math/CMakeLists.txt")
set(event "engine/core/event/CMakeLists.txt")

# Downwards only: a source may include a header that includes its own header (a class's source
# using a type built on the class), tests may include anything, and what is not ours is skipped.
set(files
  ${math} ${core} ${event}
  "engine/math/include/engine/math/vec.h=cmath,engine/math/near.h"
  "engine/math/include/engine/math/near.h"
  "engine/core/event/include/engine/core/event/event.h=engine/math/vec.h"
  "engine/core/include/engine/core/object.h=engine/core/event/event.h,engine/math/vec.h"
  "engine/core/include/engine/core/behaviour.h=engine/core/object.h"
  "engine/core/src/object.cpp=engine/core/behaviour.h,state.h"
  "engine/core/src/state.h=engine/core/object.h"
  "engine/math/tests/vec_test.cpp=engine/core/object.h,gtest/gtest.h")
expect_none(one_way "${files}")

# Two modules, the nested one included by its parent and including it back from its source.
set(files
  ${core} ${event}
  "engine/core/include/engine/core/object.h=engine/core/event/event.h"
  "engine/core/event/include/engine/core/event/event.h"
  "engine/core/event/src/event.cpp=engine/core/event/event.h,engine/core/object.h")
expect_circles(two_modules "${files}"
  "module include circle: engine/core/event -> engine/core -> engine/core/event .*engine/core/event/src/event.cpp includes \"engine/core/object.h\" .*engine/core/include/engine/core/object.h includes \"engine/core/event/event.h\"")

# A ring of three modules across two layers.
set(files
  ${core} ${math} "framework/async/CMakeLists.txt"
  "engine/math/include/engine/math/vec.h=engine/core/object.h"
  "engine/core/include/engine/core/object.h=framework/async/promise.h"
  "framework/async/include/framework/async/promise.h=engine/math/vec.h")
expect_circles(three_modules "${files}"
  "module include circle: [a-z/]+ -> [a-z/]+ -> [a-z/]+ -> [a-z/]+ ")

# Headers of one module: two that include each other (one at its bottom), and a private header in
# a ring with two public ones.
set(files
  ${core}
  "engine/core/include/engine/core/task.h=engine/core/task_source.h"
  "engine/core/include/engine/core/task_source.h=engine/core/task.h"
  "engine/core/include/engine/core/world.h=engine/core/object.h"
  "engine/core/include/engine/core/object.h=../../../src/world_state.h"
  "engine/core/src/world_state.h=engine/core/world.h")
expect_circles(headers "${files}"
  "header include circle: engine/core/include/engine/core/task.h -> engine/core/include/engine/core/task_source.h -> engine/core/include/engine/core/task.h"
  "header include circle: [^ ]+ -> [^ ]+ -> [^ ]+ -> [^ ]+ .*engine/core/include/engine/core/object.h includes \"../../../src/world_state.h\"")

message(STATUS "include circle checks hold")
