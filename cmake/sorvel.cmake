# One library per source folder (static unless BUILD_SHARED_LIBS is on). Every *.cpp in the folder belongs to
# it, except Motif code (gui*/Gui* files), which goes into <name>_gui. With
# SUBFOLDERS, the named subfolders belong to the same library and each is an
# include directory of it.
function(sorvel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;GUI_DEPS;SUBFOLDERS" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(_sub ${ARG_SUBFOLDERS})
    file(GLOB _subsrc CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_sub}/*.cpp)
    list(APPEND _all ${_subsrc})
    list(APPEND _dirs ${CMAKE_CURRENT_SOURCE_DIR}/${_sub})
  endforeach()
  set(_plain)
  set(_gui)
  foreach(f ${_all})
    get_filename_component(_n ${f} NAME)
    if(_n MATCHES "^[Gg]ui")
      list(APPEND _gui ${f})
    elseif(NOT _n STREQUAL "main.cpp")
      list(APPEND _plain ${f})
    endif()
  endforeach()
  if(_plain)
    add_library(${name} ${_plain})
    target_include_directories(${name} PUBLIC ${_dirs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${_dirs})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(_gui)
    add_library(${name}_gui ${_gui})
    target_include_directories(${name}_gui PUBLIC ${_dirs})
    target_link_libraries(${name}_gui PUBLIC ${name} ${ARG_GUI_DEPS})
  endif()
endfunction()

# One GoogleTest binary per test folder.
#
# A folder's program is a unity build: its files are compiled in batches of
# SORVEL_TEST_UNITY_BATCH_SIZE (0: the whole folder in one), each batch one
# translation unit, so that gtest and the standard headers are parsed once a
# batch instead of once a file. They took most of the test code's compile
# time: the folder programs' objects of the plain build compiled in 772 s of
# processor time one file at a time, in 258 s in batches of 8. Hence the
# files of a folder, and the shared test files a folder adds to its program,
# must not define a file-local name (anonymous namespace, static, #define,
# using namespace) that another file of the folder defines too: a helper
# shared by several files goes once into the folder's support header as an
# inline function, a file's own helper gets a name of its own, and a macro is
# undefined at the end of the file that defines it. Each file still includes
# what it uses, as if compiled alone. A folder that cannot follow this turns
# the unity build off after the call:
#   set_target_properties(test_<folder> PROPERTIES UNITY_BUILD OFF)
set(SORVEL_TEST_UNITY_BATCH_SIZE 8 CACHE STRING
    "Files of a test folder compiled as one translation unit (0: all)")
function(sorvel_test_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(test_${name} ${_src})
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON
    UNITY_BUILD_BATCH_SIZE ${SORVEL_TEST_UNITY_BATCH_SIZE})
  # gcc takes every file of a batch for a header and warns of each fixture
  # of an anonymous namespace that a test derives from
  target_compile_options(test_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    SORVEL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    SORVEL_REALDATA="${PROJECT_SOURCE_DIR}/tests/data/realdata"
    SORVEL_BINARY="$<TARGET_FILE:sorvel>")
  add_dependencies(test_${name} sorvel)
  # listing the tests of a binary that links the whole program takes a while
  # under the sanitizers on a busy machine
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "SORVEL_BINARY=$<TARGET_FILE:sorvel>")
endfunction()
