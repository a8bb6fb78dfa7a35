# Dependencies are installed by scripts/setup and found here; none is kept in the tree.

find_package(ZLIB REQUIRED)

# TinyXML (2.6.2, standard-string mode). Natively Debian's library; for Windows the same
# release from Debian's source package, patched by scripts/setup and compiled here.
set(ORVKIT_TINYXML_SOURCE ${CMAKE_SOURCE_DIR}/build/deps/tinyxml/tree CACHE PATH
    "Patched TinyXML sources for the cross build")
if(CMAKE_CROSSCOMPILING)
  if(EXISTS ${ORVKIT_TINYXML_SOURCE}/tinyxml.cpp)
    add_library(tinyxml STATIC
      ${ORVKIT_TINYXML_SOURCE}/tinyxml.cpp
      ${ORVKIT_TINYXML_SOURCE}/tinyxmlerror.cpp
      ${ORVKIT_TINYXML_SOURCE}/tinyxmlparser.cpp
      ${ORVKIT_TINYXML_SOURCE}/tinystr.cpp)
    target_include_directories(tinyxml SYSTEM PUBLIC ${ORVKIT_TINYXML_SOURCE})
    target_compile_definitions(tinyxml PUBLIC TIXML_USE_STL)
    target_compile_options(tinyxml PRIVATE -w)
    add_library(orvkit::tinyxml ALIAS tinyxml)
  else()
    message(FATAL_ERROR "The Windows build compiles TinyXML from Debian's patched sources, which "
                        "are not in ${ORVKIT_TINYXML_SOURCE}: run scripts/setup first.")
  endif()
else()
  find_path(TINYXML_INCLUDE_DIR tinyxml.h)
  find_library(TINYXML_LIBRARY tinyxml)
  if(TINYXML_INCLUDE_DIR AND TINYXML_LIBRARY)
    add_library(orvkit::tinyxml INTERFACE IMPORTED)
    target_include_directories(orvkit::tinyxml INTERFACE ${TINYXML_INCLUDE_DIR})
    target_link_libraries(orvkit::tinyxml INTERFACE ${TINYXML_LIBRARY})
    target_compile_definitions(orvkit::tinyxml INTERFACE TIXML_USE_STL)
  else()
    message(FATAL_ERROR "TinyXML (libtinyxml-dev) is not installed: run scripts/setup first.")
  endif()
endif()

if(ORVKIT_TESTS)
  if(CMAKE_CROSSCOMPILING)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  else()
    find_package(GTest REQUIRED)
    include(GoogleTest)
  endif()
endif()

if(ORVKIT_BENCHMARKS AND NOT CMAKE_CROSSCOMPILING)
  find_package(benchmark REQUIRED)
endif()

# The native build makes preview textures itself: TGA images are decoded by stb_image and DXT
# blocks coded by squish. The Windows build leaves both to the graphics library.
if(NOT WIN32)
  find_path(STB_INCLUDE_DIR stb/stb_image.h)
  find_library(STB_LIBRARY stb)
  find_path(SQUISH_INCLUDE_DIR squish.h)
  find_library(SQUISH_LIBRARY squish)
  if(NOT STB_INCLUDE_DIR OR NOT STB_LIBRARY OR NOT SQUISH_INCLUDE_DIR OR NOT SQUISH_LIBRARY)
    message(FATAL_ERROR "stb (libstb-dev) and squish (libsquish-dev) are not installed: run "
                        "scripts/setup first.")
  endif()
  add_library(orvkit::stb INTERFACE IMPORTED)
  target_include_directories(orvkit::stb INTERFACE ${STB_INCLUDE_DIR})
  target_link_libraries(orvkit::stb INTERFACE ${STB_LIBRARY})
  add_library(orvkit::squish INTERFACE IMPORTED)
  target_include_directories(orvkit::squish INTERFACE ${SQUISH_INCLUDE_DIR})
  target_link_libraries(orvkit::squish INTERFACE ${SQUISH_LIBRARY})
endif()
