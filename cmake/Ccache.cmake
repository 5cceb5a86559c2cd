# Every preset compiles through ccache when the machine has it; the build does not depend on it.
#
# The cache is the one CCACHE_DIR names when it is set (as ccache itself has it); otherwise one
# folder beside the presets' build trees, `build/ccache`, shared by all of them, so a second run
# of the presets in the same checkout is warm. The presets' flags differ, so they never share an
# object; what each needs is that its compiles stay cacheable with precompiled headers, which
# ccache allows only with the sloppiness below (the headers' macros are in the PCH, out of its
# sight, and the PCH is newer than the compile that reads it). The launcher, a small script in
# the build tree, reads the environment at build time, so a CCACHE_DIR exported later counts.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  get_filename_component(TUFFIN_CCACHE_DEFAULT_DIR "${CMAKE_BINARY_DIR}/../ccache" ABSOLUTE)
  set(TUFFIN_CCACHE_SLOPPINESS "pch_defines,time_macros,include_file_mtime,include_file_ctime")
  configure_file("${CMAKE_CURRENT_LIST_DIR}/ccache-launcher.sh.in"
                 "${CMAKE_BINARY_DIR}/ccache-launcher" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_BINARY_DIR}/ccache-launcher")
endif()
