# Copies the folder SOURCE to DESTINATION with every symbolic link replaced by what it names, so that the
# copy works where the links' targets do not exist. Links that name nothing are left out.
#   cmake -DSOURCE=<folder> -DDESTINATION=<folder> -P copy_dereferenced.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false FOLLOW_SYMLINKS RELATIVE "${SOURCE}" "${SOURCE}/*")
file(REMOVE_RECURSE "${DESTINATION}")
foreach(file IN LISTS files)
  if(EXISTS "${SOURCE}/${file}")
    get_filename_component(folder "${DESTINATION}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${SOURCE}/${file}" "${DESTINATION}/${file}")
  endif()
endforeach()
