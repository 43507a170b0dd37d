# Build settings shared by every target: the release identifiers, the language level, warnings,
# the floating-point rules of the numeric code, the tool chain and the sanitizers.

set(QVX_RELEASE_YEAR "2026" CACHE STRING "Release year: ends the server's mutex name, names the settings folder")
set(QVX_RELEASE_SERIES "26" CACHE STRING "Release series: part of every deliverable's file name")
option(QVX_WERROR "Treat compiler warnings as errors" ON)
option(QVX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QVX_FUZZ "Build the libFuzzer targets (clang and QVX_SANITIZE only), all code instrumented for them" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# The run folder: a working installation that `cmake --install` copies as it stands.
set(QVX_RUN_DIR "${CMAKE_BINARY_DIR}/bin")
set(QVX_PLUGIN_SUBDIR "model.server/plugins")
set(QVX_TEST_DIR "${CMAKE_BINARY_DIR}/test-bin")
set(QVX_BENCHMARK_DIR "${CMAKE_BINARY_DIR}/benchmark-bin")
set(QVX_FUZZ_DIR "${CMAKE_BINARY_DIR}/fuzz-bin")

add_compile_options(-Wall -Wextra)
if(QVX_WERROR)
  add_compile_options(-Werror)
endif()
# Numeric results depend on the exact order of operations: no fused multiply-add, no fast-math.
add_compile_options(-ffp-contract=off)

add_compile_definitions(
  QVX_RELEASE_YEAR=${QVX_RELEASE_YEAR}
  QVX_RELEASE_YEAR_TEXT="${QVX_RELEASE_YEAR}"
  QVX_RELEASE_SERIES_TEXT="${QVX_RELEASE_SERIES}")

find_program(QVX_CCACHE ccache)
if(QVX_CCACHE)
  # The launcher sets ccache's options for this build (see the script).
  set(_qvx_launcher "${CMAKE_CURRENT_LIST_DIR}/ccache-launcher.sh" "${CMAKE_SOURCE_DIR}" "${QVX_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${_qvx_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_qvx_launcher})
endif()

find_program(QVX_MOLD mold)
if(QVX_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

if(QVX_SANITIZE)
  # GCC's "undefined" leaves out the check of a floating value converted to an integer it does not fit.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  # The sanitizers' instrumentation makes GCC 12 report uninitialised use inside the standard library's
  # own headers (std::function in std::regex); the ordinary build keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow)
endif()

# The fuzz targets are run by hand (docs/fuzzing.md), never by the tests. Every object carries the fuzzer's
# coverage counters, so that a target sees its way through all the libraries its reader calls.
if(QVX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT QVX_SANITIZE)
    message(FATAL_ERROR "QVX_FUZZ needs clang (CC=clang-14 CXX=clang++-14) and QVX_SANITIZE=ON")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
