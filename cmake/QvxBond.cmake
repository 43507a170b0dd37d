# Generating C++ records from schema files.
#
#   qvx_bond_generate(<target> SCHEMAS <files> [IMPORT_DIRS <dirs>])
#
# Compiles each schema at build time into `<stem>_types.h/.cpp` (and the service classes of a schema
# that declares services) below `<build folder>/<target>_bond/`, adds the sources to the target and
# that folder to its public include path, and links the target to qvx_bond. The stem is the schema's
# path below the import folder it lies in, else its file name: `import "common.bond"` finds
# "common_types.h". Imports are looked up beside the importing file, then in IMPORT_DIRS, then in the
# folder of the runtime-schema files ("bond/core/bond.bond"). A target that imports a schema compiled
# by another target links that target. A target whose schemas declare services links qvx_rpc3.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(QVX_BOND_COMPILER_DIR "${CMAKE_CURRENT_LIST_DIR}/../src/platform/bond/compiler")
set(QVX_BOND_SCHEMA_DIR "${CMAKE_CURRENT_LIST_DIR}/../src/platform/bond/schema")
cmake_path(ABSOLUTE_PATH QVX_BOND_COMPILER_DIR NORMALIZE)
cmake_path(ABSOLUTE_PATH QVX_BOND_SCHEMA_DIR NORMALIZE)

function(qvx_bond_generate target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SCHEMAS;IMPORT_DIRS")
  set(output_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_bond")
  set(compiler "${QVX_BOND_COMPILER_DIR}/bondc.py")
  # A new emitter module changes the list of outputs, so the glob is checked at every build.
  file(GLOB compiler_sources CONFIGURE_DEPENDS "${QVX_BOND_COMPILER_DIR}/*.py")

  set(import_arguments)
  foreach(folder IN LISTS ARG_IMPORT_DIRS QVX_BOND_SCHEMA_DIR)
    cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    list(APPEND import_arguments --import-dir "${folder}")
  endforeach()

  set(generated)
  foreach(schema IN LISTS ARG_SCHEMAS)
    cmake_path(ABSOLUTE_PATH schema BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    # Whether a schema declares services decides its outputs: configure again when it changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${schema}")
    execute_process(
      COMMAND "${Python3_EXECUTABLE}" "${compiler}" --list-outputs --output-dir "${output_dir}"
              ${import_arguments} "${schema}"
      OUTPUT_VARIABLE outputs ERROR_VARIABLE errors RESULT_VARIABLE result
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${errors}")
    endif()
    cmake_path(GET schema STEM stem)
    set(depfile "${output_dir}/${stem}.d")
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND "${Python3_EXECUTABLE}" "${compiler}" --output-dir "${output_dir}" ${import_arguments}
              --depfile "${depfile}" "${schema}"
      DEPENDS "${schema}" ${compiler_sources}
      DEPFILE "${depfile}"
      COMMENT "Compiling schema ${stem}.bond"
      VERBATIM)
    list(APPEND generated ${outputs})
  endforeach()

  target_sources(${target} PRIVATE ${generated})
  target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${output_dir}>")
  if(NOT target STREQUAL "qvx_bond")
    target_link_libraries(${target} PUBLIC qvx_bond)
  endif()
  # The service classes call the runtime of the RPC layer.
  list(FILTER generated INCLUDE REGEX "_services\\.cpp$")
  if(generated AND NOT target STREQUAL "qvx_rpc3")
    target_link_libraries(${target} PUBLIC qvx_rpc3)
  endif()
endfunction()
