# Removes what the last install wrote: every file of its manifest, then each
# folder that install made (its record, install_made_dirs-*.txt beside the
# manifest, written before anything was installed), deepest first, once no file
# is left in it. Run by the uninstall target:
#   cmake -DMANIFEST=build/install_manifest.txt -P cmake/Uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist (run the install first).")
endif()
file(STRINGS "${MANIFEST}" files)
foreach(file IN LISTS files)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()

# The record of the prefix these files went to.
get_filename_component(build "${MANIFEST}" DIRECTORY)
file(GLOB records "${build}/install_made_dirs-*.txt")
list(GET files 0 first)
foreach(record IN LISTS records)
  file(READ "${record}" dirs)
  list(POP_FRONT dirs root)
  string(FIND "${first}" "${root}/" at)
  if(NOT at EQUAL 0)
    continue()
  endif()
  list(SORT dirs ORDER DESCENDING)  # a folder's own folders before it
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY "${dir}")
      file(GLOB_RECURSE left LIST_DIRECTORIES false "${dir}/*")
      if(NOT left)
        message(STATUS "Removing ${dir}/")
        file(REMOVE_RECURSE "${dir}")
      endif()
    endif()
  endforeach()
  file(REMOVE "${record}")
endforeach()
file(REMOVE "${MANIFEST}")
