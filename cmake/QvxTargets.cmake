# The functions that declare a deliverable or a test. A new library, program, plug-in, test or benchmark
# touches only its own CMakeLists.txt and one add_subdirectory.
#
#   qvx_library(<name> [SERIES_JOINED] [STATIC] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [PCH QT BOOST])
#   qvx_program(<name> SOURCES ... [LIBS ...] [PCH ...] [NO_INSTALL])
#   qvx_plugin(<name> SOURCES ... [LIBS ...] [PCH ...])
#   qvx_test(<name> SOURCES ... [LIBS ...] [PCH ...] [DISPLAY] [NO_MAIN] [OUTSIDE_LEAKS] [TIMEOUT <s>] [ARGS ...]
#            [LABELS ...])
#   Every source starts from a precompiled header (see "Precompiled headers" below): in a library, plug-in or
#   program the standard library's most used headers, with Qt's where the target compiles against Qt Widgets;
#   in a test GoogleTest's. PCH kinds (QT, BOOST, GTEST) that the shared header lacks give the target a header
#   of its own.
#   OUTSIDE_LEAKS: the leak checker is off for a test whose outside libraries (the web engine, the GL driver)
#   keep memory in modules they unload before exit, where no suppression can name them.
#   qvx_script_test(<name> COMMAND ... [DISPLAY] [TIMEOUT <s>] [LABELS ...])
#   qvx_benchmark(<name> SOURCES ... [LIBS ...] [PCH ...])
#   qvx_fuzz_target(<name> SOURCES ... [LIBS ...]), in a `fuzz/` folder added only with QVX_FUZZ
#   qvx_add_run_data(<source folder> <folder below the run folder>)
#   qvx_add_docx(<folder of DOCX parts> <file below the run folder>)
#   qvx_add_german_catalogue(<library> <catalogue name> <.ts file>)
#   Every catalogue declared so joins the test that names the texts of its library's sources it lacks.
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
  if(NOT QVX_PRECOMPILED_HEADERS)
    return()
  endif()
  foreach(kind IN LISTS ARGN)
    if(kind STREQUAL "STD")
      target_precompile_headers(${target} PRIVATE ${QVX_PCH_STD})
    elseif(kind STREQUAL "QT")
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
  _qvx_share_pch(${name} library ${ARG_PCH})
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
  _qvx_share_pch(${name} library ${ARG_PCH})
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
  _qvx_share_pch(${name} library ${ARG_PCH})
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
  # The test's time-out goes with it, so that its case watchdog speaks before the runner ends it.
  set(environment "QVX_RUN_DIR=${QVX_RUN_DIR};QVX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QVX_TEST_TIMEOUT=${timeout}")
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

# Precompiled headers. Parsing the standard library's, Qt's and GoogleTest's headers is most of the work of a
# source, so each is parsed once: an object library owns each shared header below, and every target whose
# options allow it reuses the one that fits (_qvx_assign_precompiled_headers, run once all targets are
# declared). Libraries, plug-ins and programs take the standard library's most used headers, with Qt's where
# they compile against Qt Widgets; tests take GoogleTest's and GoogleMock's. A header is taken only where it
# was made with the same compiler options: the shared ones are made as code for a library (-fPIC, as Qt asks
# of its users), the libraries' with the full debug information and the tests' with line tables, so the test
# programs all compile as code for a library rather than for a program (-fPIE). A library or program with
# options of its own (hidden symbols, a code generation option, -fPIE) or whose outside libraries define what
# the C library declares (Poco's _FILE_OFFSET_BITS) gets a header of its own, made with its options; a source
# with options of its own gets none. The definitions the users add (their folders, the libraries they link)
# are names these headers never use; should the compiler ever refuse a header, -Winvalid-pch says so, and
# -Werror stops the build.
#
# GCC 12 does not keep a header's own `#pragma GCC diagnostic` in its precompiled form. The standard library
# silences false -Warray-bounds and -Wstringop-overflow reports about its string copies that way, so a source
# where GCC 12 makes them again (a string literal joined to a string) marks itself SKIP_PRECOMPILE_HEADERS
# and keeps its warnings as they were. The sanitizers change what GCC inlines, and so where those reports
# come: the sanitized build precompiles only the kinds a target names.
#
# Every source still includes what it uses: QVX_PRECOMPILED_HEADERS=OFF builds without them, which shows a
# missing include.
option(QVX_PRECOMPILED_HEADERS "Precompile the headers most sources include" ON)
if(QVX_SANITIZE)
  set(_qvx_shared_std_headers FALSE)
else()
  set(_qvx_shared_std_headers TRUE)
endif()
set(QVX_OWN_PCH_MIN_SOURCES 4)

function(_qvx_add_pch_owner name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "LINE_TABLES" "" "LIBS;KINDS")
  add_library(${name} OBJECT "${CMAKE_CURRENT_LIST_DIR}/pch_owner.cpp")
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  _qvx_add_pch(${name} ${ARG_KINDS})
  if(ARG_LINE_TABLES)
    _qvx_lighten_debug_info(${name})
  endif()
endfunction()

if(QVX_PRECOMPILED_HEADERS)
  _qvx_add_pch_owner(qvx_gtest_pch LINE_TABLES KINDS GTEST LIBS GTest::gtest GTest::gmock)
endif()
if(QVX_PRECOMPILED_HEADERS AND _qvx_shared_std_headers)
  _qvx_add_pch_owner(qvx_std_pch KINDS STD)
  _qvx_add_pch_owner(qvx_qt_pch KINDS STD QT LIBS Qt5::Widgets)
endif()

# Which precompiled header `target` takes: `role` is "library" (libraries, plug-ins, programs) or "test", and
# `kinds` the PCH kinds it asked for.
function(_qvx_share_pch target role)
  set_property(GLOBAL APPEND PROPERTY QVX_PCH_TARGETS ${target})
  set_target_properties(${target} PROPERTIES QVX_PCH_ROLE ${role} QVX_PCH_KINDS "${ARGN}")
endfunction()

# The targets whose usage requirements `target` compiles with: those it links and, through them, those they
# pass on (not what they link only for themselves).
function(_qvx_compile_closure target out)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen)
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:" OR item MATCHES "^::@")
      continue()
    endif()
    string(REGEX REPLACE "^\\$<BUILD_INTERFACE:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    list(APPEND seen ${item})
    get_target_property(passed ${item} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(APPEND queue ${passed})
    endif()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# Whether `target` compiles with options that the shared header `shared` was not made with.
function(_qvx_has_own_options target shared out)
  set(own FALSE)
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  get_target_property(inlines_hidden ${target} VISIBILITY_INLINES_HIDDEN)
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(shared_options ${shared} COMPILE_OPTIONS)
  list(REMOVE_ITEM options -fPIC)
  if(NOT options STREQUAL shared_options OR visibility OR inlines_hidden)
    set(own TRUE)
  endif()
  _qvx_compile_closure(${target} closure)
  foreach(library IN LISTS closure)
    get_target_property(imported ${library} IMPORTED)
    get_target_property(definitions ${library} INTERFACE_COMPILE_DEFINITIONS)
    if(imported AND definitions MATCHES "(^|;)_[A-Z]")
      set(own TRUE)
    endif()
  endforeach()
  set(${out} ${own} PARENT_SCOPE)
endfunction()

# GoogleTest's shared header for a test, or one of its own with the kinds it names (a test that names kinds
# compiles as a program); in the sanitized build, the kinds a library or program names.
function(_qvx_assign_named_kinds target)
  get_target_property(role ${target} QVX_PCH_ROLE)
  get_target_property(kinds ${target} QVX_PCH_KINDS)
  if(role STREQUAL "test" AND NOT kinds)
    target_precompile_headers(${target} REUSE_FROM qvx_gtest_pch)
  elseif(role STREQUAL "test")
    list(REMOVE_ITEM kinds GTEST)
    _qvx_add_pch(${target} GTEST ${kinds})
  elseif(kinds)
    _qvx_add_pch(${target} ${kinds})
  endif()
endfunction()

function(_qvx_assign_precompiled_header target)
  get_target_property(role ${target} QVX_PCH_ROLE)
  if(role STREQUAL "test" OR NOT _qvx_shared_std_headers)
    _qvx_assign_named_kinds(${target})
    return()
  endif()
  get_target_property(kinds ${target} QVX_PCH_KINDS)
  get_target_property(type ${target} TYPE)
  _qvx_compile_closure(${target} closure)
  set(qt FALSE)
  if("Qt5::Widgets" IN_LIST closure)
    set(qt TRUE)
  endif()
  set(own FALSE)
  set(shared qvx_std_pch)
  set(own_kinds STD)
  if(qt)
    set(shared qvx_qt_pch)
    list(APPEND own_kinds QT)
  endif()
  # A program is position-independent code of its own kind (-fPIE) unless Qt asks for -fPIC.
  if(type STREQUAL "EXECUTABLE" AND NOT qt)
    set(own TRUE)
  endif()
  _qvx_has_own_options(${target} ${shared} own_options)
  if(own_options)
    set(own TRUE)
  endif()
  list(REMOVE_ITEM kinds ${own_kinds})
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  list(LENGTH sources source_count)
  if(own AND NOT kinds AND source_count LESS QVX_OWN_PCH_MIN_SOURCES)
    # A header of its own would cost a small target more than it saves.
  elseif(own OR kinds)
    list(APPEND own_kinds ${kinds})
    list(REMOVE_DUPLICATES own_kinds)
    _qvx_add_pch(${target} ${own_kinds})
  else()
    target_precompile_headers(${target} REUSE_FROM ${shared})
  endif()
  _qvx_skip_pch_for_own_options(${target})
endfunction()

# A source compiled with options of its own (another optimisation level, no warnings) parses its headers.
function(_qvx_skip_pch_for_own_options target)
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" NORMALIZE)
    get_source_file_property(options "${source}" TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(options)
      set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

function(_qvx_assign_precompiled_headers)
  if(NOT QVX_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY QVX_PCH_TARGETS)
  foreach(target IN LISTS targets)
    _qvx_assign_precompiled_header(${target})
  endforeach()
endfunction()
cmake_language(DEFER CALL _qvx_assign_precompiled_headers)

# A GoogleTest program, run by CTest in private XDG, HOME and TEMP folders (see run-test.sh).
# Each case named in SEPARATE ("Suite.Case") runs as a test of its own, `<name>.<Suite.Case>`, beside the
# others, and `<name>` runs the rest: for cases that wait out a time-out on purpose or whose work is long.
function(qvx_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "DISPLAY;NO_MAIN;OUTSIDE_LEAKS" "TIMEOUT"
                        "SOURCES;LIBS;PCH;ARGS;LABELS;SEPARATE")
  _qvx_add_check_program(${name} "${QVX_TEST_DIR}" ${ARG_SOURCES})
  # A program with a main of its own puts its cases under the case watchdog (watchdog_test_support) itself.
  if(ARG_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock watchdog_test_support ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock plain_test_main ${ARG_LIBS})
  endif()
  target_compile_definitions(${name} PRIVATE
    QVX_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}" QVX_RUN_DIR="${QVX_RUN_DIR}")
  # Compiled as code for a library, so that the shared header fits it (see "Precompiled headers").
  if(NOT ARG_PCH)
    target_compile_options(${name} PRIVATE -fPIC)
  endif()
  _qvx_share_pch(${name} test ${ARG_PCH})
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
  set_property(GLOBAL APPEND PROPERTY QVX_GERMAN_CATALOGUES
               "${CMAKE_CURRENT_SOURCE_DIR}=${CMAKE_CURRENT_SOURCE_DIR}/${source}")
endfunction()
