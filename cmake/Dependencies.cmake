# Third-party libraries, all from Debian's packages (scripts/deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
# Readers of outside pictures, sounds and fonts: hardened and fuzzed upstream.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_library(fw_thirdparty INTERFACE)
target_include_directories(fw_thirdparty SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(fw_thirdparty INTERFACE
  SQLite::SQLite3 CURL::libcurl nlohmann_json::nlohmann_json glm::glm
  PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::BULLET PkgConfig::GLES
  PkgConfig::PNG PkgConfig::JPEG PkgConfig::VORBISFILE PkgConfig::FREETYPE
  OpenSSL::SSL OpenSSL::Crypto Threads::Threads ${CMAKE_DL_LIBS})
target_compile_definitions(fw_thirdparty INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)
