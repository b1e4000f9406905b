# qz_windows_manifest(target): links the programs' manifest (visual styles,
# DPI awareness) into a Windows program. The resource is compiled with
# windres into an object file, so no RC language needs enabling. Nothing
# happens in the native build.
function(qz_windows_manifest target)
  if(NOT WIN32)
    return()
  endif()
  set(QZ_MANIFEST_DIR ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(windres ${CMAKE_RC_COMPILER})
  if(NOT windres)
    find_program(windres NAMES x86_64-w64-mingw32-windres windres REQUIRED)
  endif()
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.o)
  add_custom_command(OUTPUT ${object}
                     COMMAND ${windres} -O coff -I ${QZ_MANIFEST_DIR} -i ${QZ_MANIFEST_DIR}/qz_manifest.rc -o ${object}
                     DEPENDS ${QZ_MANIFEST_DIR}/qz_manifest.rc ${QZ_MANIFEST_DIR}/qz.manifest
                     COMMENT "Manifest of ${target}")
  set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${object})
endfunction()
