# orvkit_add_test(<name> SOURCES <files...> [LIBS <targets...>])
# One GoogleTest program. Natively every test case is its own ctest entry; in the Windows build
# the whole program is one entry, run under Wine by the cross-compiling emulator.
function(orvkit_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ORVKIT_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# orvkit_add_console_program(<name> <sources...>)
# A console program; on Windows it carries the manifest that has it run with the invoking
# user's rights, like every program of the suite.
function(orvkit_add_console_program name)
  add_executable(${name} ${ARGN})
  if(WIN32)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/common/ui/win32/console_program.rc)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/common/ui/win32)
  endif()
endfunction()
