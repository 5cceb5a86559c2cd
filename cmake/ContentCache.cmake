# The content cache: spoken lines and pictures made from a content folder's text by the
# tuffin_content tool (tools/content), into the build tree, never into the sources.
#
#   tuffin_content_cache(<target> CONTENT <folder> CACHE <folder>)
#     A target that brings the cache of CONTENT up to date in CACHE. It runs again when the
#     language table, the voices, a picture description or the tool change; the tool itself
#     speaks again only the lines whose text or voice changed, and writes only pictures whose
#     bytes changed.
#   tuffin_use_game_content(<target>)
#     Gives a target the game's content folder and its cache (TUFFIN_GAME_CONTENT,
#     TUFFIN_GAME_CONTENT_CACHE) and makes the cache before it.
#
# TUFFIN_BUILD_CONTENT (on unless switched off) says whether this tree makes the cache: the game
# and the tests that open the game's content need it, so only a tree that builds neither may go
# without. TUFFIN_ARTIFACTS is where tests leave what a person looks at after a run (a screenshot
# of the game's pictures); it lies beside the build trees, so it outlives the trees CI removes.

option(TUFFIN_BUILD_CONTENT "Make the game's content cache (spoken lines and pictures)" ON)
set(TUFFIN_ARTIFACTS "${PROJECT_SOURCE_DIR}/build/artifacts" CACHE PATH
    "Where tests leave pictures a person looks at after a run")

set(TUFFIN_GAME_CONTENT "${PROJECT_SOURCE_DIR}/content/game")
set(TUFFIN_GAME_CONTENT_CACHE "${PROJECT_BINARY_DIR}/content_cache/game")

function(tuffin_content_cache target)
  cmake_parse_arguments(ARG "" "CONTENT;CACHE" "" ${ARGN})
  file(GLOB_RECURSE pictures CONFIGURE_DEPENDS "${ARG_CONTENT}/*.picture.json")
  set(inputs "${ARG_CONTENT}/catalog.json")
  foreach(file languages.json terms.csv voices.json)
    if(EXISTS "${ARG_CONTENT}/localization/${file}")
      list(APPEND inputs "${ARG_CONTENT}/localization/${file}")
    endif()
  endforeach()
  add_custom_command(
    OUTPUT "${ARG_CACHE}/catalog.json"
    # The synthesizer's library is not built with the sanitizers; its data lives for the run.
    COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
            "$<TARGET_FILE:tuffin_content>" --content "${ARG_CONTENT}" --cache "${ARG_CACHE}"
    DEPENDS tuffin_content ${inputs} ${pictures}
    COMMENT "Speaking the lines and drawing the pictures of ${ARG_CONTENT}"
    VERBATIM)
  add_custom_target(${target} DEPENDS "${ARG_CACHE}/catalog.json")
endfunction()

function(tuffin_use_game_content target)
  target_compile_definitions(${target} PRIVATE
    TUFFIN_GAME_CONTENT="${TUFFIN_GAME_CONTENT}"
    TUFFIN_GAME_CONTENT_CACHE="${TUFFIN_GAME_CONTENT_CACHE}")
  if(TUFFIN_BUILD_CONTENT)
    add_dependencies(${target} game_content_cache)
  endif()
endfunction()
