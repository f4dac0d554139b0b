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
function(sorvel_test_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(test_${name} ${_src})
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
