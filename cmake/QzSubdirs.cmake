# qz_add_subdirs(): adds every direct subfolder that has a CMakeLists.txt.
macro(qz_add_subdirs)
  file(GLOB _qz_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_qz_dir IN LISTS _qz_dirs)
    if(IS_DIRECTORY ${_qz_dir} AND EXISTS ${_qz_dir}/CMakeLists.txt)
      add_subdirectory(${_qz_dir})
    endif()
  endforeach()
endmacro()
