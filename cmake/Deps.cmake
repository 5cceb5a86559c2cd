# Every dependency is a Debian package installed by scripts/install-deps.sh.
# Imported targets are SYSTEM by default, so their headers never trip -Werror.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)          # Guid
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)      # DES-CBC, Base64
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
find_package(nlohmann_json 3.11 REQUIRED)                      # JSON records and content
find_package(CURL REQUIRED)                                    # web requests, SMTP
find_package(pugixml REQUIRED)                                 # SOAP bodies
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)                                    # CRC-32
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)          # the sound device and the window
find_package(ICU 72 REQUIRED COMPONENTS uc)                    # case mapping, UTF-16, bidi
find_package(Freetype REQUIRED)                                # glyphs

if(TUFFIN_BUILD_TESTS)
  find_package(GTest REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)  # loopback servers in tests
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)  # closing the game's window as a window manager does
endif()

if(TUFFIN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
