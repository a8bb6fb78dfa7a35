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

# orvkit_add_program(<name> CONSOLE|WINDOW SOURCES <files...> [RESOURCES <file.rc>]
#                    [LIBS <targets...>])
# One program of the suite. A window program gets the dialog layer's entry point and, on
# Windows, its resource script (which includes the program's resource.h beside it, and the
# layer's icon and manifest); a console program gets the manifest alone. Every program is
# recorded in the global property ORVKIT_PROGRAMS (and window programs with their resource
# script in ORVKIT_WINDOW_PROGRAMS), which the checks over all programs walk.
function(orvkit_add_program name)
  cmake_parse_arguments(P "CONSOLE;WINDOW" "RESOURCES" "SOURCES;LIBS" ${ARGN})
  if(P_CONSOLE STREQUAL P_WINDOW)
    message(FATAL_ERROR "orvkit_add_program(${name}): say CONSOLE or WINDOW")
  endif()
  if(P_WINDOW AND NOT P_RESOURCES)
    message(FATAL_ERROR "orvkit_add_program(${name}): a window program needs RESOURCES")
  endif()
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  if(P_WINDOW)
    target_link_libraries(${name} PRIVATE orvkit_ui_entry orvkit_ui)
    get_filename_component(resources ${P_RESOURCES} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY ORVKIT_WINDOW_PROGRAMS ${name})
    set_property(GLOBAL PROPERTY ORVKIT_RESOURCES_${name} ${resources})
  endif()
  if(WIN32)
    if(P_WINDOW)
      target_sources(${name} PRIVATE ${resources})
      set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
    else()
      target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/libs/ui/win32/console_program.rc)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/libs/ui/win32)
  endif()
  set_property(GLOBAL APPEND PROPERTY ORVKIT_PROGRAMS ${name})
endfunction()
