# Every file of the patterns under the folders, less the EXCLUDEd subfolders or files.
function(luma_glob out folders excludes)
  set(sources)
  foreach(folder IN LISTS folders)
    list(TRANSFORM ARGN PREPEND ${folder}/ OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
    list(APPEND sources ${found})
  endforeach()
  foreach(path IN LISTS excludes)
    cmake_path(ABSOLUTE_PATH path NORMALIZE OUTPUT_VARIABLE excluded)
    foreach(source IN LISTS sources)
      cmake_path(IS_PREFIX excluded "${source}" NORMALIZE inside)
      if(inside)
        list(REMOVE_ITEM sources "${source}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# One static library per folder of Source/, made of every source file in it,
# so that adding a unit needs no edit here.
#   luma_library(name folder... [EXCLUDE path...])
# A library may take several folders; EXCLUDE leaves out the subfolders that
# another library is built from.
function(luma_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE")
  luma_glob(sources "${arg_UNPARSED_ARGUMENTS}" "${arg_EXCLUDE}" *.cpp *.h *.ui *.qrc)
  if(NOT sources)
    # A folder whose units are not written yet still gives a library to link.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "// no units yet\n")
  endif()
  add_library(${name} STATIC ${sources})
  set_property(GLOBAL APPEND PROPERTY LUMA_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/Source)
  target_compile_options(${name} PRIVATE ${LUMAVISTA_WARNINGS})
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/Resources/ui)
endfunction()

# One test program per folder of tests/, or per list of folders ("a;b").
#   luma_tests(name folders [EXCLUDE "path;..."] library...)
function(luma_tests name folders)
  luma_test_program(${name} "${folders}" luma_testsupport ${ARGN})
endfunction()

# A test program of the pixel core: no widgets and no fakes of the desktop seams.
# Its main makes a QGuiApplication where the units draw text (main "text"), else
# a QCoreApplication (main "pixel").
function(luma_pixel_tests name folder main)
  luma_test_program(${name} "${folder}" luma_pixeltestsupport luma_pixel ${ARGN})
  target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/${main}main.cpp)
endfunction()

function(luma_test_program name folders)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "")
  luma_glob(sources "${folders}" "${arg_EXCLUDE}" *.cpp *.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${LUMAVISTA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/Resources/ui)
  luma_sanitizer_exit(${name})
  # One CTest entry per program: a process per test case would spend most of the
  # run starting Qt. The runner's own output names the failing cases.
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LUMAVISTA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()

# Under the sanitizers a finding ends a test program with status 86, which no
# test expects of a child (tests/support/sanitizerexit.cpp), and test code is
# built at -O0: it is not what is measured or fuzzed, and optimising it under
# the sanitizers doubles its build time.
function(luma_sanitizer_exit name)
  if(LUMAVISTA_SANITIZE)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/sanitizerexit.cpp)
    target_compile_options(${name} PRIVATE -O0)
  endif()
endfunction()

# Writes what scripts/check-layers reads: each of our libraries, what it links
# and its sources, one tab-separated record a line.
function(luma_write_layers path)
  get_property(libraries GLOBAL PROPERTY LUMA_LIBRARIES)
  set(records "")
  foreach(library IN LISTS libraries)
    string(APPEND records "library\t${library}\n")
    get_target_property(links ${library} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link)
        string(APPEND records "links\t${library}\t${link}\n")
      endif()
    endforeach()
    get_target_property(sources ${library} SOURCES)
    foreach(source IN LISTS sources)
      string(APPEND records "source\t${library}\t${source}\n")
    endforeach()
  endforeach()
  file(WRITE ${path} "${records}")
endfunction()
