# qz_add_gtest(NAME SOURCES... [LIBS libs...] [LABELS labels...])
# Builds one GoogleTest program and registers it with CTest. Natively each test
# case is its own CTest entry; in the Windows build the whole program is one
# entry run under Wine (one Wine start per program instead of one per case).
if(QZ_BUILD_TESTS AND NOT TARGET GTest::gtest_main)
  if(WIN32)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  else()
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
endif()

# The shared corpus of ZIP archives made by other tools: beside the checkout
# (../shared/corpus/external) or where the cache variable QZ_CORPUS_DIR says.
# QZ_CORPUS_FOUND is its absolute path, or empty where it is absent; the tests
# that read it are then skipped, the benchmarks and fuzz seeds go without.
set(QZ_CORPUS_DIR "" CACHE PATH "Directory of the external ZIP corpus (default: ../shared/corpus/external beside the checkout)")
if(QZ_CORPUS_DIR)
  set(_qz_corpus_candidate ${QZ_CORPUS_DIR})
else()
  set(_qz_corpus_candidate ${PROJECT_SOURCE_DIR}/../shared/corpus/external)
endif()
if(EXISTS ${_qz_corpus_candidate}/expected.tsv)
  get_filename_component(QZ_CORPUS_FOUND ${_qz_corpus_candidate} ABSOLUTE)
  message(STATUS "ZIP corpus: ${QZ_CORPUS_FOUND}")
else()
  set(QZ_CORPUS_FOUND "")
  message(STATUS "ZIP corpus not found at ${_qz_corpus_candidate}: the tests that read it are skipped")
endif()

# qz_host_path(OUT path): a host path as the test programs see it; under Wine
# the host's root is drive Z:.
function(qz_host_path out path)
  if(WIN32)
    string(REPLACE "/" "\\\\" path "${path}")
    set(path "Z:${path}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# qz_add_gtest(NAME SOURCES... LIBS ... LABELS ... [SERIAL])
# Every test program links the test support library (tests/support), which
# also gives it QZ_CORPUS_DIR.
# SERIAL: the program's cases share files (e.g. beside the program), so none
# of them runs while another of the same program does.
function(qz_add_gtest name)
  cmake_parse_arguments(ARG "SERIAL" "" "LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qz_test_support GTest::gtest_main GTest::gtest)
  qz_host_path(source_dir "${PROJECT_SOURCE_DIR}")
  qz_host_path(binary_dir "${CMAKE_CURRENT_BINARY_DIR}")
  target_compile_definitions(${name} PRIVATE QZ_SOURCE_DIR="${source_dir}" QZ_TEST_BINARY_DIR="${binary_dir}")
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 600)
  else()
    set(lock)
    if(ARG_SERIAL)
      set(lock RESOURCE_LOCK ${name})
    endif()
    gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" ${lock} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
