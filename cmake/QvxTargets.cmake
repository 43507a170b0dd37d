# The functions that declare a deliverable or a test. A new library, program, plug-in, test or benchmark
# touches only its own CMakeLists.txt and one add_subdirectory.
#
#   qvx_library(<name> [SERIES_JOINED] [STATIC] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [PCH QT BOOST])
#   qvx_program(<name> SOURCES ... [LIBS ...] [PCH ...] [NO_INSTALL])
#   qvx_plugin(<name> SOURCES ... [LIBS ...] [PCH ...])
#   qvx_test(<name> SOURCES ... [LIBS ...] [PCH ...] [DISPLAY] [NO_MAIN] [OUTSIDE_LEAKS] [TIMEOUT <s>] [ARGS ...]
#            [LABELS ...])
#   A test program's sources start from GoogleTest's and GoogleMock's headers, precompiled once for them all
#   (qvx_gtest_pch). A test that asks for PCH kinds gets them with GoogleTest's in a header of its own; PCH GTEST
#   alone gives it GoogleTest's, for a test whose libraries define what the C library declares (Poco's
#   _FILE_OFFSET_BITS and _XOPEN_SOURCE), which the shared header was made without.
#   OUTSIDE_LEAKS: the leak checker is off for a test whose outside libraries (the web engine, the GL driver)
#   keep memory in modules they unload before exit, where no suppression can name them.
#   qvx_script_test(<name> COMMAND ... [DISPLAY] [TIMEOUT <s>] [LABELS ...])
#   qvx_benchmark(<name> SOURCES ... [LIBS ...] [PCH ...])
#   qvx_fuzz_target(<name> SOURCES ... [LIBS ...]), in a `fuzz/` folder added only with QVX_FUZZ
#   qvx_add_run_data(<source folder> <folder below the run folder>)
#   qvx_add_docx(<folder of DOCX parts> <file below the run folder>)
#   qvx_add_german_catalogue(<library> <catalogue name> <.ts file>)
#
# A library's public headers are in `include/` beside its CMakeLists.txt, its private sources and headers
# anywhere else in that folder. File names in the run folder carry the release series:
# `lib<name>_26_x64.so`, or `lib<name>26_x64.so` for the older libraries (SERIES_JOINED).

set(QVX_TEST_WRAPPER "${CMAKE_CURRENT_LIST_DIR}/run-test.sh")

# Every library, program and plug-in carries its file version in an ELF note (see docs/desktop.md).
set(QVX_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
string(LENGTH "${QVX_FILE_VERSION}" _qvx_version_length)
math(EXPR QVX_VERSION_NOTE_SIZE "(${_qvx_version_length} + 4) / 4 * 4")
set(QVX_VERSION_NOTE_SOURCE "${CMAKE_BINARY_DIR}/generated/version_note.cpp")
configure_file("${CMAKE_CURRENT_LIST_DIR}/version_note.cpp.in" "${QVX_VERSION_NOTE_SOURCE}" @ONLY)

function(_qvx_add_pch target)
  foreach(kind IN LISTS ARGN)
    if(kind STREQUAL "QT")
      target_precompile_headers(${target} PRIVATE ${QVX_PCH_QT})
    elseif(kind STREQUAL "BOOST")
      target_precompile_headers(${target} PRIVATE ${QVX_PCH_BOOST})
    elseif(kind STREQUAL "GTEST")
      target_precompile_headers(${target} PRIVATE ${QVX_PCH_GTEST})
    else()
      message(FATAL_ERROR "${target}: unknown PCH kind '${kind}'")
    endif()
  endforeach()
endfunction()

# The test and benchmark programs are most of the build. Their objects keep line tables (for backtraces,
# sanitizer reports and gdb's stepping) but not the full debug information, which takes a fifth to a third
# of their compile time; QVX_FULL_TEST_DEBUG_INFO keeps it.
option(QVX_FULL_TEST_DEBUG_INFO "Full debug information in test and benchmark programs" OFF)

function(_qvx_lighten_debug_info target)
  if(NOT QVX_FULL_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
  endif()
endfunction()

# Everything that the build copies or makes into the run folder's data/ (qvx_add_run_data, qvx_add_docx).
add_custom_target(qvx_run_data)

# A test, benchmark or fuzz program in `folder`, built from the sources that follow: they see the folder of
# the CMakeLists.txt that declares it, and keep line tables rather than the full debug information. Built
# alone, it brings the run folder's data; started by hand, it keeps to folders of its own for settings, caches,
# the home folder and temporary files (tests/support/home), as CTest's wrapper gives it.
function(_qvx_add_check_program name folder)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${folder}")
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE private_folders_test_support)
  add_dependencies(${name} qvx_run_data)
  _qvx_lighten_debug_info(${name})
endfunction()

function(_qvx_add_include_dirs target scope)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/include")
    target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>")
  endif()
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

function(qvx_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "SERIES_JOINED;STATIC" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;PCH")
  if(ARG_STATIC)
    add_library(${name} STATIC ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
  else()
    add_library(${name} SHARED ${ARG_SOURCES} "${QVX_VERSION_NOTE_SOURCE}")
    if(ARG_SERIES_JOINED)
      set(output_name "${name}${QVX_RELEASE_SERIES}_x64")
    else()
      set(output_name "${name}_${QVX_RELEASE_SERIES}_x64")
    endif()
    set_target_properties(${name} PROPERTIES
      OUTPUT_NAME "${output_name}"
      LIBRARY_OUTPUT_DIRECTORY "${QVX_RUN_DIR}"
      BUILD_WITH_INSTALL_RPATH ON
      INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${name} LIBRARY DESTINATION .)
  endif()
  _qvx_add_include_dirs(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  _qvx_add_pch(${name} ${ARG_PCH})
endfunction()

function(qvx_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "NO_INSTALL" "" "SOURCES;LIBS;PCH")
  add_executable(${name} ${ARG_SOURCES} "${QVX_VERSION_NOTE_SOURCE}")
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME "${name}_${QVX_RELEASE_SERIES}_x64"
    RUNTIME_OUTPUT_DIRECTORY "${QVX_RUN_DIR}"
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN"
    ENABLE_EXPORTS ON)
  _qvx_add_include_dirs(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  _qvx_add_pch(${name} ${ARG_PCH})
  if(NOT ARG_NO_INSTALL)
    install(TARGETS ${name} RUNTIME DESTINATION .)
  endif()
endfunction()

# A model-server service plug-in. Never stripped: the loader finds its factory in the "modsvc" section.
function(qvx_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBS;PCH")
  add_library(${name} MODULE ${ARG_SOURCES} "${QVX_VERSION_NOTE_SOURCE}")
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${name}_${QVX_RELEASE_SERIES}_x64"
    LIBRARY_OUTPUT_DIRECTORY "${QVX_RUN_DIR}/${QVX_PLUGIN_SUBDIR}"
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/../..")
  _qvx_add_include_dirs(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  _qvx_add_pch(${name} ${ARG_PCH})
  install(TARGETS ${name} LIBRARY DESTINATION "${QVX_PLUGIN_SUBDIR}")
endfunction()

function(_qvx_register_test name display outside_leaks timeout labels)
  set(kind "console")
  if(display)
    set(kind "display")
    list(APPEND labels display)
  endif()
  add_test(NAME ${name} COMMAND "${QVX_TEST_WRAPPER}" ${kind} ${ARGN})
  if(NOT timeout)
    set(timeout 300)
  endif()
  set(environment "QVX_RUN_DIR=${QVX_RUN_DIR};QVX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(outside_leaks)
    list(APPEND environment "QVX_NO_LEAK_CHECK=1")
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${timeout}
    LABELS "${labels}"
    ENVIRONMENT "${environment}")
  if(display)
    # The display tests share one X server; run at once, their windows would take each other's focus and
    # input. Console tests still run beside them.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK qvx_shared_display)
  endif()
endfunction()

# GoogleTest's and GoogleMock's headers are the largest part of a test source. This object library owns their
# precompiled header, and every test program reuses it. A header is taken only where it was made with the same
# compiler options, so the test programs all compile as code for a library (-fPIC), as those that link Qt
# must, rather than for a program (-fPIE); the definitions they add (their folders, the libraries they link)
# are names the two headers never use. Should the compiler ever refuse the header, -Winvalid-pch says so.
add_library(qvx_gtest_pch OBJECT "${CMAKE_CURRENT_LIST_DIR}/gtest_pch.cpp")
target_link_libraries(qvx_gtest_pch PRIVATE GTest::gtest GTest::gmock)
target_precompile_headers(qvx_gtest_pch PRIVATE ${QVX_PCH_GTEST})
_qvx_lighten_debug_info(qvx_gtest_pch)

# A GoogleTest program, run by CTest in private XDG, HOME and TEMP folders (see run-test.sh).
# Each case named in SEPARATE ("Suite.Case") runs as a test of its own, `<name>.<Suite.Case>`, beside the
# others, and `<name>` runs the rest: for cases that wait out a time-out on purpose or whose work is long.
function(qvx_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "DISPLAY;NO_MAIN;OUTSIDE_LEAKS" "TIMEOUT"
                        "SOURCES;LIBS;PCH;ARGS;LABELS;SEPARATE")
  _qvx_add_check_program(${name} "${QVX_TEST_DIR}" ${ARG_SOURCES})
  if(ARG_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gmock_main ${ARG_LIBS})
  endif()
  target_compile_definitions(${name} PRIVATE
    QVX_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}" QVX_RUN_DIR="${QVX_RUN_DIR}")
  if(ARG_PCH)
    list(REMOVE_ITEM ARG_PCH GTEST)
    _qvx_add_pch(${name} GTEST ${ARG_PCH})
  else()
    target_precompile_headers(${name} REUSE_FROM qvx_gtest_pch)
    target_compile_options(${name} PRIVATE -fPIC)
  endif()
  foreach(case ${ARG_SEPARATE})
    _qvx_register_test(${name}.${case} "${ARG_DISPLAY}" "${ARG_OUTSIDE_LEAKS}" "${ARG_TIMEOUT}" "${ARG_LABELS}"
                       "$<TARGET_FILE:${name}>" ${ARG_ARGS} --gtest_filter=${case})
  endforeach()
  set(rest "")
  if(ARG_SEPARATE)
    list(JOIN ARG_SEPARATE ":" separate)
    set(rest --gtest_filter=-${separate})
  endif()
  _qvx_register_test(${name} "${ARG_DISPLAY}" "${ARG_OUTSIDE_LEAKS}" "${ARG_TIMEOUT}" "${ARG_LABELS}"
                     "$<TARGET_FILE:${name}>" ${ARG_ARGS} ${rest})
endfunction()

# A test that is a command, such as a Python script checking a program's output from outside.
function(qvx_script_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "DISPLAY" "TIMEOUT" "COMMAND;LABELS")
  _qvx_register_test(${name} "${ARG_DISPLAY}" "" "${ARG_TIMEOUT}" "${ARG_LABELS}" ${ARG_COMMAND})
endfunction()

# Lets the Python script of test `name` load our libraries in a sanitized build: Python is not built with
# the sanitizers, so their runtime has to be loaded first, and the interpreter's own allocations are not ours
# to check for leaks.
function(qvx_python_loads_our_libraries name)
  if(QVX_SANITIZE)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libasan.so
                    OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    # The C++ runtime goes in with it: the sanitizer finds the exception functions it wraps only in libraries
    # loaded before it starts, and Python loads ours later.
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libstdc++.so
                    OUTPUT_VARIABLE cxx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
                 "LD_PRELOAD=${asan_runtime}:${cxx_runtime}" "ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()

# Lets the tests named set the locale de_DE.UTF-8, which writes a decimal comma, to show that their files do
# not depend on the locale. The locale is made once for the build where the system has none installed; where
# it cannot be made, the tests skip those checks.
function(qvx_test_german_locale)
  set(folder "${CMAKE_BINARY_DIR}/locales")
  get_property(declared GLOBAL PROPERTY QVX_GERMAN_LOCALE_DECLARED)
  if(NOT declared)
    add_test(NAME qvx_german_locale
      COMMAND sh -c "mkdir -p '${folder}' && localedef -i de_DE -f UTF-8 '${folder}/de_DE.UTF-8' || echo 'de_DE.UTF-8 could not be made; the locale checks are skipped'")
    set_tests_properties(qvx_german_locale PROPERTIES FIXTURES_SETUP qvx_german_locale)
    set_property(GLOBAL PROPERTY QVX_GERMAN_LOCALE_DECLARED TRUE)
  endif()
  foreach(test ${ARGN})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "LOCPATH=${folder}")
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED qvx_german_locale)
  endforeach()
endfunction()

# A benchmark program for scripts/bench. It measures its subject beside its reference in one run
# (benchmarks/support/side_by_side.h) and prints one line for each comparison.
function(qvx_benchmark name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBS;PCH")
  _qvx_add_check_program(${name} "${QVX_BENCHMARK_DIR}" ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qvx_side_by_side ${ARG_LIBS})
  _qvx_add_pch(${name} ${ARG_PCH})
endfunction()

# A libFuzzer program in fuzz-bin/, run by hand (docs/fuzzing.md). Its seed files are kept in `corpus/<name>`
# beside its sources, a dictionary of the format's keywords, where it has one, as `<name>.dict`.
function(qvx_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBS")
  _qvx_add_check_program(${name} "${QVX_FUZZ_DIR}" ${ARG_SOURCES})
  target_compile_definitions(${name} PRIVATE QVX_RUN_DIR="${QVX_RUN_DIR}")
  target_link_libraries(${name} PRIVATE qvx_fuzz_support ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# Copies a folder of the source tree into the run folder at every build, and installs it there.
function(qvx_add_run_data source destination)
  string(MAKE_C_IDENTIFIER "run_data_${destination}" target)
  add_custom_target(${target} ALL
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${source}" "${QVX_RUN_DIR}/${destination}"
    COMMENT "Copying ${destination} into the run folder")
  add_dependencies(qvx_run_data ${target})
  install(DIRECTORY "${source}/" DESTINATION "${destination}")
endfunction()

# Packs a folder of DOCX parts (XML) into a .docx file below the run folder at build time, and installs it.
function(qvx_add_docx source destination)
  file(GLOB_RECURSE parts RELATIVE "${source}" CONFIGURE_DEPENDS "${source}/*")
  list(REMOVE_ITEM parts "[Content_Types].xml")
  list(PREPEND parts "[Content_Types].xml")
  list(TRANSFORM parts PREPEND "${source}/" OUTPUT_VARIABLE inputs)
  set(output "${QVX_RUN_DIR}/${destination}")
  get_filename_component(output_folder "${output}" DIRECTORY)
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_folder}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${output}"
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${output}" --format=zip -- ${parts}
    WORKING_DIRECTORY "${source}"
    DEPENDS ${inputs}
    COMMENT "Packing ${destination}")
  string(MAKE_C_IDENTIFIER "docx_${destination}" target)
  add_custom_target(${target} ALL DEPENDS "${output}")
  add_dependencies(qvx_run_data ${target})
  get_filename_component(install_folder "${destination}" DIRECTORY)
  install(FILES "${output}" DESTINATION "${install_folder}")
endfunction()

# Compiles a library's German catalogue (.ts) with lrelease into the run folder's languages/de/<name>.qm before
# the library is built, and installs it.
function(qvx_add_german_catalogue library name source)
  set(catalogue "${QVX_RUN_DIR}/languages/de/${name}.qm")
  add_custom_command(OUTPUT "${catalogue}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QVX_RUN_DIR}/languages/de"
    COMMAND Qt5::lrelease -silent "${CMAKE_CURRENT_SOURCE_DIR}/${source}" -qm "${catalogue}"
    DEPENDS "${source}"
    COMMENT "Compiling the German catalogue of ${library}")
  add_custom_target(${library}_catalogues DEPENDS "${catalogue}")
  add_dependencies(${library} ${library}_catalogues)
  install(FILES "${catalogue}" DESTINATION languages/de)
endfunction()
