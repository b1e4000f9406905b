# qz_warnings_as_errors(DIR): adds -Werror to every target that compiles code
# in DIR and the folders below it that belong to the project (folders added
# from outside the source tree, such as googletest's, keep their warnings).
function(qz_warnings_as_errors dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${subdir})
    if(NOT relative MATCHES "^\\.\\./" AND NOT IS_ABSOLUTE "${relative}")
      qz_warnings_as_errors(${subdir})
    endif()
  endforeach()
endfunction()
