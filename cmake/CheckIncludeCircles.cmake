# Stops with the circles it finds when modules, or headers of one module, include each other.
#   cmake -DTUFFIN_SOURCE=<root> -P CheckIncludeCircles.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/IncludeCircles.cmake")
tuffin_find_include_circles("${TUFFIN_SOURCE}" circles)
if(circles)
  list(JOIN circles "\n" text)
  message(FATAL_ERROR "Includes must run one way: a module includes only modules below it, and "
                      "the headers of one module do not include each other around a ring. "
                      "Found:\n${text}")
endif()
message(STATUS "no include circles")
