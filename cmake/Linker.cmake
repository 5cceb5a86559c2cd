# Links with lld where the compiler can use it: several times faster than GNU ld on the
# sanitizer builds' large test executables. lld resolves symbols whatever the order of the
# libraries, so --warn-backrefs reports (as an error, warnings being errors) a library that uses
# one listed before it, which GNU ld would refuse: a dependency a module forgot to declare.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TUFFIN_LINKER_LLD)
# The debug sections are written compressed: the sanitizer builds' executables are large.
if(TUFFIN_LINKER_LLD)
  add_link_options(-fuse-ld=lld LINKER:--warn-backrefs LINKER:--fatal-warnings
                   LINKER:--compress-debug-sections=zlib)
endif()
