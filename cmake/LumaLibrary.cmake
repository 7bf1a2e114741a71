# One static library per folder of Source/, made of every source file in it,
# so that adding a unit needs no edit here.
function(luma_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${folder}/*.cpp ${folder}/*.h ${folder}/*.ui ${folder}/*.qrc)
  if(NOT sources)
    # A folder whose units are not written yet still gives a library to link.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "// no units yet\n")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/Source)
  target_compile_options(${name} PRIVATE ${LUMAVISTA_WARNINGS})
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/Resources/ui)
endfunction()

# One test program per folder of tests/.
function(luma_tests name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${LUMAVISTA_WARNINGS})
  target_link_libraries(${name} PRIVATE luma_testsupport ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/Resources/ui)
  # One CTest entry per program: a process per test case would spend most of the
  # run starting Qt. The runner's own output names the failing cases.
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LUMAVISTA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()
